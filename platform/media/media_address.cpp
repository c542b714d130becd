/*
 * Turns an address in code page 949 into the URI GStreamer is given. The text becomes UTF-8 first,
 * so the resolver, the scheme test and the encoding all work on the same form. Addresses without a
 * scheme end in fileUri(), the others in percent-encoding, and a refusal leaves its reason in
 * `error`.
 */
#include "platform/media/media_address.h"

#include "platform/base/codepage.h"
#include "platform/base/media_hooks.h"
#include "platform/base/percent_encoding.h"
#include "platform/media/gst_ptr.h"

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace kavo::media {

namespace {

constexpr std::array<std::string_view, 5> kPlayedSchemes = {"file", "http", "https", "rtsp", "mms"};

// The scheme before the first ':' in lower case, or nullopt when the address has none.
std::optional<std::string> schemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    // In "C:\a.avi" the colon is at 1, so the text has no scheme and goes on as a path.
    if (colon == std::string_view::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(address[0])))
        return std::nullopt;
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
        // Lower case lets "HTTP:" match kPlayedSchemes.
        scheme += static_cast<char>(std::tolower(u));
    }
    return scheme;
}

std::optional<std::string> fileUri(const std::string& path, std::string& error) {
    GError* failure = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &failure);
    std::optional<std::string> result;
    if (uri)
        result = uri;
    else
        error = "cannot make an address of " + path +
                (failure ? std::string(": ") + failure->message : "");
    if (failure)
        g_error_free(failure);
    // `result` holds its own copy by now; g_free accepts the null of a failed conversion.
    g_free(uri);
    return result;
}

} // namespace

std::optional<std::string> mediaUri(std::string_view address, std::string& error) {
    std::string text = cp949ToUtf8(address);
    if (!schemeOf(text) && !text.empty() && text[0] != '/' && mediaHooks().resolve)
        text = mediaHooks().resolve(text);
    // Read again because the resolver may have turned a relative address into one with a scheme.
    const auto scheme = schemeOf(text);
    if (scheme &&
        std::find(kPlayedSchemes.begin(), kPlayedSchemes.end(), *scheme) == kPlayedSchemes.end()) {
        error = "addresses of the " + *scheme + ": scheme are not played";
        return std::nullopt;
    }
    ensureGstreamer();
    if (!scheme)
        return fileUri(text, error);
    // A scheme on the list can still lack a source element among the installed plugins.
    if (!gst_uri_protocol_is_supported(GST_URI_SRC, scheme->c_str())) {
        error = "GStreamer has no source for " + *scheme + ": addresses";
        return std::nullopt;
    }
    return percentEncodeUnsafe(text);
}

} // namespace kavo::media
