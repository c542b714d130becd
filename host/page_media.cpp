#include "host/page_media.h"

#include "platform/base/media_hooks.h"

namespace kavo::host {

PageMedia::PageMedia(Trace& trace, const Address& page) {
    MediaHooks hooks;
    hooks.resolve = [page](const std::string& reference) { return resolve(page, reference); };
    hooks.error = [&trace](const std::string& address, const std::string& reason) {
        trace.line("media error " + address + ": " + reason);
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
