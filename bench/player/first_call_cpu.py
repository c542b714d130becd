#!/usr/bin/env python3
"""first_call_cpu.py RUNS KAVO-HOST PAGE [OPTIONS...]: the CPU time kavo-host takes from its exec
to the page's first control call, one line a run:
  startup CALL_MS WHOLE_MS
CALL_MS is the process's CPU time (user + system, every thread, from its CPU-time clock) read
when the trace line of the first call arrives on the trace pipe ("--trace -"; the line is
written once the call has returned, and the reading lags it by a few microseconds); WHOLE_MS
is the whole run's, teardown included (wait4). Runs whose page made no call print nothing and
count as failures (exit status 1)."""
import os
import subprocess
import sys
import time

CPUCLOCK_SCHED = 2  # the kernel's CPU-time clock of a whole process: ((~pid) << 3) | 2


def process_clock(pid):
    return ((~pid) << 3) | CPUCLOCK_SCHED


def one_run(command):
    child = subprocess.Popen(command + ["--trace", "-"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    at_call = None
    for line in child.stdout:
        if at_call is None and b" call " in line:
            try:
                at_call = time.clock_gettime(process_clock(child.pid))
            except OSError:
                at_call = None
    child.stdout.close()
    _, _, usage = os.wait4(child.pid, 0)
    return at_call, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    failed = 0
    for _ in range(runs):
        at_call, whole = one_run(sys.argv[2:])
        if at_call is None:
            failed += 1
            continue
        print("startup %.2f %.2f" % (at_call * 1000, whole * 1000), flush=True)
    if failed:
        print("first_call_cpu.py: %d of %d runs made no control call" % (failed, runs),
              file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
