// kavo-host: the container program. Opens a lecture page, hosts its controls, runs its script
// and delivers the controls' events to it (see host/README.md).
#include "host/options.h"
#include "host/page_runner.h"
#include "platform/base/malloc_policy.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // Before any thread starts (the report collector's, the display's, GStreamer's).
    kavo::applyMallocPolicy();
    // A file-size limit makes a write fail with EFBIG, which every writer checks (as it checks
    // a full disk), instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    kavo::host::Options options;
    std::string error;
    if (!kavo::host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kavo-host: %s\n%s", error.c_str(), kavo::host::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(kavo::host::usageText(), stdout);
        return 0;
    }
    if (options.page.empty())
        return kavo::host::runReportSink(options);
    return kavo::host::runPage(options);
}
