// kavo-collect: takes the control's viewing reports over HTTP and stores each one exactly once;
// writes them out again as CSV or JSON; shows the viewing figures under /kavo/ and in the
// terminal.

#include "collector/collect_options.h"
#include "collector/collector.h"
#include "collector/dashboard_hook.h"
#include "collector/figure_tables.h"
#include "collector/stats_print.h"
#include "collector/stop_signals.h"

#include <cstdio>
#include <functional>

namespace {

using namespace kavo::collector;

// Connections a collector commits reports on when the database is PostgreSQL.
constexpr unsigned kPostgresWriters = 4;

// Sets the collector up completely (writers, delay, pages) before start(), then blocks until a
// stop signal. Returns 1 when the dashboard or the server cannot be set up and 0 after an orderly
// stop.
int serve(const CollectOptions& options) {
    const StopSignals stopSignals;

    // The first store counts as writer 0, so the loop below starts at 1 and adds three more for
    // PostgreSQL. Other databases keep this one.
    Collector collector(makeReportStore(options.database));
    // PostgreSQL commits on several connections at once: its own group commit then joins them.
    if (isPostgresAddress(options.database))
        for (unsigned writer = 1; writer < kPostgresWriters; ++writer)
            collector.addWriter(makeReportStore(options.database));
    collector.setAnswerDelay(options.answerDelay);
    std::string error;
    const std::optional<PageHandler> dashboard = DashboardHook::make(options, error);
    if (!dashboard) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    collector.setPages(*dashboard);
    if (!collector.start(options.server, error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    std::printf("kavo-collect: listening on %s:%d, storing in %s\n", options.server.address.c_str(),
                collector.port(),
                isPostgresAddress(options.database) ? "PostgreSQL" : options.database.c_str());
    std::printf("kavo-collect: dashboard at http://%s:%d/kavo/\n",
                options.server.address.find(':') != std::string::npos
                    ? ("[" + options.server.address + "]").c_str()
                    : options.server.address.c_str(),
                collector.port());
    // Output to a pipe or a file is buffered in blocks; without the flush these lines would not
    // appear while the collector waits.
    std::fflush(stdout);
    stopSignals.wait();
    collector.stop();
    std::printf("kavo-collect: stopped\n");
    return 0;
}

// The figures are read through a reader of their own; the store is opened first so that the
// schema is brought up to date.
int withFigures(const CollectOptions& options,
                const std::function<bool(ViewingFigures&, std::string&)>& work) {
    // Returns 1 with the reason on stderr when opening or the work fails, and 0 otherwise.
    std::unique_ptr<ReportStore> store = makeReportStore(options.database);
    std::unique_ptr<SqlReader> reader = makeSqlReader(options.database);
    std::string error;
    // The order matters: || opens the reader only after the store has succeeded, so the reader
    // meets the current schema and error holds the first failure.
    if (!store->open(error) || !reader->open(error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    ViewingFigures figures(*reader);
    if (!work(figures, error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The text is built in full before anything is printed, so a failure halfway leaves stdout empty.
int printStats(const CollectOptions& options) {
    return withFigures(options, [](ViewingFigures& figures, std::string& error) {
        std::string out;
        if (!StatsPrint::everything(figures, out, error))
            return false;
        std::fwrite(out.data(), 1, out.size(), stdout);
        return true;
    });
}

// Needs options.table to be set, which exportReports checks before it calls.
int exportTable(const CollectOptions& options) {
    return withFigures(options, [&options](ViewingFigures& figures, std::string& error) {
        FigureTable table;
        if (!FigureTables::make(figures, *options.table, {}, table, error))
            return false;
        // Written by length, so the text goes out byte for byte and no format string is involved.
        const std::string out = FigureTables::csv(table);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return true;
    });
}

// With a table named it writes those figures as CSV; without one it writes the stored reports in
// the chosen format, straight from the store and with no reader.
int exportReports(const CollectOptions& options) {
    if (options.table)
        return exportTable(options);
    std::unique_ptr<ReportStore> store = makeReportStore(options.database);
    std::string error;
    if (!store->open(error) || !ReportExport::write(*store, options.format, stdout, error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 for work that failed, 2 for arguments that could not be understood.
// Usage goes to stderr after a mistake but to stdout when asked for.
int main(int argc, char** argv) {
    std::string error;
    const std::optional<CollectOptions> options = CollectArguments::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "kavo-collect: %s\n%s", error.c_str(), CollectArguments::usage());
        return 2;
    }
    switch (options->command) {
    case CollectOptions::Command::Serve:
        return serve(*options);
    case CollectOptions::Command::Export:
        return exportReports(*options);
    case CollectOptions::Command::Stats:
        return printStats(*options);
    case CollectOptions::Command::Help:
        std::fputs(CollectArguments::usage(), stdout);
        return 0;
    }
    // Reached only if command holds none of the four values; without a default label, compilers
    // can warn when a new command has no case.
    return 2;
}
