#pragma once
// What a container tells the media players it hosts, and hears from them: a browser's media
// player resolves a clip's relative address against the page it is on, and the container
// learns why a clip could not be opened. One process-wide set, so that the players' modules
// and the container share it; the user-interface thread sets and calls it. Texts are UTF-8.

#include <functional>
#include <string>

namespace kavo {

struct MediaHooks {
    // The address (one with no scheme that is not an absolute path) resolved against the
    // container's document: a local path or a URL.
    std::function<std::string(const std::string& address)> resolve;
    // A clip could not be opened, or failed while it played.
    std::function<void(const std::string& address, const std::string& reason)> error;
    // A player's window has drawn the first picture of a clip just opened, or the first one at
    // or after a position just set, into the screen (the display shows it at the present
    // that ends the same pass of the message loop); `seconds` is where the picture lies in
    // the stream. Media whose pictures are lent (real media) only.
    std::function<void(const std::string& address, double seconds)> pictureShown;
};

// Replaces the hooks (empty ones leave addresses as given and errors unheard).
void setMediaHooks(MediaHooks hooks);
const MediaHooks& mediaHooks();

} // namespace kavo
