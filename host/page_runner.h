#pragma once
// One run of a page: the display and the clock, the trace, the registry of the project's
// modules, the page's objects and scripts, timed input, modal UI answered as the options
// say, and the close at the end. Also the report-sink-only run.

#include "host/options.h"

namespace kavo::host {

// The exit status: 0 when the page ran to its end, 1 when it could not be run or a script
// failed while the page loaded.
int runPage(const Options& options);
// Serves the report sink alone until a signal or --run-for (real seconds).
int runReportSink(const Options& options);

} // namespace kavo::host
