/*
 * Translates the engine's state numbers with one switch. Several states share a result, so the
 * mapping cannot be reversed: kBuffering (6) and kReconnecting (11) both give 3.
 */
#include "platform/media/play_state.h"

namespace kavo::media {

int playState64(int s) {
    switch (s) {
    case state::kStopped:
    case state::kMediaEnded:
        return state64::kStopped;
    case state::kPaused:
        return state64::kPaused;
    case state::kPlaying:
        return state64::kPlaying;
    case state::kScanForward:
        return state64::kScanForward;
    case state::kScanReverse:
        return state64::kScanReverse;
    case state::kBuffering:
    case state::kWaiting:
    case state::kConnecting:
    case state::kReconnecting:
        return state64::kWaiting;
    case state::kReady:
        return state64::kReady;
    // kUndefined ends here too, so a player without an address reads as 12.
    default:
        return state64::kError;
    }
}

} // namespace kavo::media
