// kavo-collect: takes the control's viewing reports over HTTP and stores each one exactly once;
// writes them out again as CSV or JSON.

#include "collector/collect_options.h"
#include "collector/collector.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

using namespace kavo::collector;

int serve(const CollectOptions& options) {
    // SIGINT and SIGTERM end the serving; every thread started below inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Collector collector(makeReportStore(options.database));
    collector.setAnswerDelay(options.answerDelay);
    std::string error;
    if (!collector.start(options.server, error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    std::printf("kavo-collect: listening on %s:%d, storing in %s\n", options.server.address.c_str(),
                collector.port(),
                isPostgresAddress(options.database) ? "PostgreSQL" : options.database.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    collector.stop();
    std::printf("kavo-collect: stopped\n");
    return 0;
}

int exportReports(const CollectOptions& options) {
    std::unique_ptr<ReportStore> store = makeReportStore(options.database);
    std::string error;
    if (!store->open(error) || !ReportExport::write(*store, options.format, stdout, error)) {
        std::fprintf(stderr, "kavo-collect: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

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
    case CollectOptions::Command::Help:
        std::fputs(CollectArguments::usage(), stdout);
        return 0;
    }
    return 2;
}
