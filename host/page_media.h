#pragma once
// The page's side of the media its controls play: a clip address that names no scheme and is
// not an absolute path is resolved against the page's address, as a browser's media player
// resolves it (a local page's folder, or its URL), and a clip that cannot be opened is traced
// as `media error ADDRESS: reason`. A player's first picture after an open, and after each
// seek, is traced as `media picture ADDRESS at SECONDS` when its window has drawn it (the
// stream position of the picture). Lives while the page is open.
//
// User-interface thread.

#include "host/address.h"
#include "host/trace.h"

#include <functional>

namespace kavo::host {

class PageMedia {
public:
    PageMedia(Trace& trace, const Address& page);
    // Clip addresses resolve against what `base` gives when they are opened (the page of the
    // frame whose script opens the clip).
    PageMedia(Trace& trace, std::function<Address()> base);
    ~PageMedia();
    PageMedia(const PageMedia&) = delete;
    PageMedia& operator=(const PageMedia&) = delete;

    // The address of `reference` relative to `page`: a path for a local page, a URL for a
    // page over HTTP; `reference` itself when it cannot be resolved.
    static std::string resolve(const Address& page, const std::string& reference);
};

} // namespace kavo::host
