/*
 * Sorts an address in stages, simulated media first, then conversion to a URI, then a check of
 * local files; a refusal reaches both the error hook and the returned engine with the same reason.
 */
#include "platform/media/engine.h"

#include "platform/base/codepage.h"
#include "platform/base/media_hooks.h"
#include "platform/media/gst_engine.h"
#include "platform/media/local_media.h"
#include "platform/media/media_address.h"
#include "platform/media/sim_address.h"
#include "platform/media/sim_engine.h"

#include <glib.h>

namespace kavo::media {

std::unique_ptr<Engine> openEngine(std::string_view address, Engine::Wake wake,
                                   EngineOptions options) {
    std::string error;
    if (isSimAddress(address)) {
        auto media = parseSimAddress(address, error);
        // Must come before the return, which moves `error` away. `wake` goes unused here, since
        // the owner polls simulated media.
        if (!error.empty() && mediaHooks().error)
            mediaHooks().error(cp949ToUtf8(address), error);
        return std::make_unique<SimEngine>(std::move(media), std::move(error));
    }
    auto uri = mediaUri(address, error);
    std::string failed = cp949ToUtf8(address);
    if (uri && g_ascii_strncasecmp(uri->c_str(), "file:", 5) == 0) {
        const std::string path = localPathOfUri(*uri);
        error = path.empty() ? "not a file of this machine" : refusalOfLocalMedia(path);
        if (!error.empty()) {
            failed = *uri; // named as GStreamer would name it
            // Sends a refused file down the same path as an address without a URI.
            uri.reset();
        }
    }
    if (!uri) { // an engine that failed to open, in the error state with the reason
        if (mediaHooks().error)
            mediaHooks().error(failed, error);
        return std::make_unique<SimEngine>(std::nullopt, std::move(error));
    }
    return std::make_unique<GstEngine>(*uri, std::move(wake), options);
}

} // namespace kavo::media
