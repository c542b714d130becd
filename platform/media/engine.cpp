/*
 * Holds the engine parts common to all implementations: time texts and volume state. The setters
 * store first, because applyVolume() takes no arguments and implementations read the values back.
 */
#include "platform/media/engine.h"

#include "platform/media/time_text.h"

#include <algorithm>

namespace kavo::media {

std::string Engine::durationText() {
    double d = duration();
    return d > 0 ? timeText(d) : std::string();
}

std::string Engine::positionText() {
    return timeText(position());
}

void Engine::setVolume(int volume) {
    m_volume = std::clamp(volume, 0, kMaxVolume);
    applyVolume();
}

void Engine::setMute(bool mute) {
    m_mute = mute;
    applyVolume();
}

} // namespace kavo::media
