// http_ceiling mhd|beast PORT THREADS: a server on 127.0.0.1:PORT answering every request with
// kavo-collect's fixed 200 through libmicrohttpd (configured as the collector configures it) or
// through Boost.Beast, for bench/collector/run to measure what each library can serve here.
// Prints "listening" once it accepts connections and serves until it is stopped.
#include "ceiling_reply.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

void ceiling::announceListening() {
    std::printf("listening\n");
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: http_ceiling mhd|beast PORT THREADS\n");
        return 2;
    }
    const std::string_view library = argv[1];
    const long port = std::strtol(argv[2], nullptr, 10);
    const long threads = std::strtol(argv[3], nullptr, 10);
    if ((library != "mhd" && library != "beast") || port <= 0 || port > 65535 || threads <= 0 ||
        threads > 64) {
        std::fprintf(stderr, "http_ceiling: bad arguments\n");
        return 2;
    }
    const bool served =
        library == "mhd" ? ceiling::serveMhd(port, threads) : ceiling::serveBeast(port, threads);
    if (!served)
        std::fprintf(stderr, "http_ceiling: cannot serve on port %ld\n", port);
    return served ? 0 : 1;
}
