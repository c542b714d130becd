#pragma once
// The dashboard as `kavo-collect serve` runs it: a page handler for the server, reading the
// server's own database, behind the admin token of the options (or the loopback listener).

#include "collector/collect_options.h"

namespace kavo::collector {

class DashboardHook {
public:
    // The handler, or nothing with `error` when the admin token file cannot be read.
    static std::optional<PageHandler> make(const CollectOptions& options, std::string& error);
    // Every stored report as CSV (ReportExport), read through a store of its own.
    static bool reportsCsv(const std::string& database, std::string& out, std::string& error);
};

} // namespace kavo::collector
