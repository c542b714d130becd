/*
 * Installs hooks that resolve clip references against the page's address and trace media errors
 * and shown pictures, and takes them out again on destruction, as they hold the trace by
 * reference.
 */
#include "host/page_media.h"

#include "platform/base/media_hooks.h"

#include <cstdio>

namespace kavo::host {

PageMedia::PageMedia(Trace& trace, const Address& page)
    : PageMedia(trace, [page] { return page; }) {}

PageMedia::PageMedia(Trace& trace, std::function<Address()> base) {
    MediaHooks hooks;
    // base is called on each lookup, so a clip resolves against the page it names at that moment.
    hooks.resolve = [base = std::move(base)](const std::string& reference) {
        return resolve(base(), reference);
    };
    hooks.error = [&trace](const std::string& address, const std::string& reason) {
        trace.line("media error " + address + ": " + reason);
    };
    hooks.pictureShown = [&trace](const std::string& address, double seconds) {
        char at[32];
        // 1.5 seconds is traced as "1.500".
        std::snprintf(at, sizeof at, "%.3f", seconds);
        trace.line("media picture " + address + " at " + at);
    };
    setMediaHooks(std::move(hooks));
}

PageMedia::~PageMedia() {
    setMediaHooks({});
}

std::string PageMedia::resolve(const Address& page, const std::string& reference) {
    Address resolved;
    std::string error;
    if (!resolveAddress(page, reference, resolved, error))
        return reference;
    return resolved.isFile() ? resolved.filePath() : resolved.href();
}

} // namespace kavo::host
