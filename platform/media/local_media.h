#pragma once
// What a local media address may name. GStreamer's file source opens its file on the
// user-interface thread and blocks there on a FIFO, and reads whatever a device or a file of
// the process (its standard input, its open files) gives, so a local path is played only when
// it names a regular file, and none of the steps of its resolution (each link followed in
// turn) lies in /dev or /proc. The file is opened without blocking to be looked at.
//
// Any thread.

#include <string>

namespace kavo::media {

// Empty when the file at `path` (absolute, UTF-8) may be played, else the reason.
std::string refusalOfLocalMedia(const std::string& path);

// The local path of a file: URI, or empty when `uri` is not a file: URI of this machine.
std::string localPathOfUri(const std::string& uri);

} // namespace kavo::media
