#pragma once
// The addresses GStreamer plays and the URI it gets for each. Addresses arrive as code page
// 949 text, as the control holds them; GStreamer gets UTF-8, the file system's encoding.
//   - a relative one (no scheme, not an absolute path): first resolved against the
//     container's document when the container gives a resolver (media_hooks.h);
//   - a local path (no scheme): made absolute and turned into a file: URI;
//   - a file:, http:, https:, rtsp: or mms: URI, when GStreamer has a source for the scheme:
//     its bytes outside printable ASCII percent-encoded;
//   - every other scheme (fd:, data:, ...) is refused.
// "sim:" addresses never come here (sim_address.h). A scheme has at least two characters, so
// that "C:\..." reads as a path.

#include <optional>
#include <string>
#include <string_view>

namespace kavo::media {

// The URI for `address`, or nullopt with the reason in `error`.
std::optional<std::string> mediaUri(std::string_view address, std::string& error);

} // namespace kavo::media
