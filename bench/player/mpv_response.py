#!/usr/bin/env python3
"""mpv_response.py CLIP RUNS SECONDS [MPV OPTIONS...]: mpv's answers, as response_probe measures the
engine's, in wall-clock milliseconds, one line a run:
  open MS   from starting mpv to the start of playback (its first frame shown)
  seek MS   from a seek while playing to playback restarting at the new position
mpv is driven over its JSON IPC socket; "playback-restart" marks both ends."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time


def wait_for(sock, buffer, event, deadline):
    while time.monotonic() < deadline:
        while b"\n" in buffer[0]:
            line, buffer[0] = buffer[0].split(b"\n", 1)
            if line and json.loads(line).get("event") == event:
                return True
        sock.settimeout(max(deadline - time.monotonic(), 0.01))
        try:
            data = sock.recv(65536)
        except socket.timeout:
            return False
        if not data:
            return False
        buffer[0] += data
    return False


def start(clip, options, path):
    began = time.monotonic()
    process = subprocess.Popen(["mpv", "--no-config", "--really-quiet", "--ao=null", "--no-osc",
                                "--input-ipc-server=" + path, *options, clip],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sock = socket.socket(socket.AF_UNIX)
    while True:
        try:
            sock.connect(path)
            break
        except OSError:
            if time.monotonic() - began > 20:
                raise SystemExit("mpv_response: mpv's socket did not appear")
            time.sleep(0.001)
    return began, process, sock


def main():
    clip, runs, duration, options = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "mpv.socket")
        for _ in range(runs):
            began, process, sock = start(clip, options, path)
            buffer = [b""]
            if not wait_for(sock, buffer, "playback-restart", time.monotonic() + 20):
                raise SystemExit("mpv_response: no playback")
            print("open %.1f" % ((time.monotonic() - began) * 1000), flush=True)
            process.kill()
            process.wait()
            sock.close()
        began, process, sock = start(clip, options, path)
        buffer = [b""]
        wait_for(sock, buffer, "playback-restart", time.monotonic() + 20)
        for i in range(runs):
            target = 0.5 + (i * 3.7) % max(duration - 1.5, 1.0)
            before = time.monotonic()
            command = {"command": ["seek", target, "absolute+exact"]}
            sock.sendall((json.dumps(command) + "\n").encode())
            if not wait_for(sock, buffer, "playback-restart", before + 20):
                raise SystemExit("mpv_response: no restart after the seek")
            print("seek %.1f" % ((time.monotonic() - before) * 1000), flush=True)
        process.kill()
        process.wait()


main()
