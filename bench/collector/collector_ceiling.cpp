// collector_ceiling PORT: kavo-collect's own server and group commit on 127.0.0.1:PORT with a
// store that keeps nothing and answers every report as new at once, for bench/collector/run to
// measure what the collector's path costs without a database. Prints "listening" once it
// accepts connections and serves until SIGINT or SIGTERM.

#include "collector/collector.h"
#include "collector/stop_signals.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace kavo::collector;

// Every report is new; nothing is kept.
class NothingStore : public ReportStore {
public:
    bool open(std::string&) override { return true; }
    bool commit(std::span<const Arrival> arrivals, std::span<const Rejection>,
                std::vector<Stored>& outcomes, std::string&) override {
        outcomes.assign(arrivals.size(), Stored::Added);
        return true;
    }
    bool forEachReport(const std::function<void(const StoredReport&)>&, std::string&) override {
        return true;
    }
    bool forEachRejection(const std::function<void(const Rejection&)>&, std::string&) override {
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    const long port = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: collector_ceiling PORT\n");
        return 2;
    }
    const StopSignals stopSignals;
    Collector collector(std::make_unique<NothingStore>());
    ServerOptions options;
    options.port = int(port);
    std::string error;
    if (!collector.start(options, error)) {
        std::fprintf(stderr, "collector_ceiling: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    stopSignals.wait();
    collector.stop();
    return 0;
}
