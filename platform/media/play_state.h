#pragma once
// Play states as the two player controls number them. The engine speaks the numbering of the
// version 7 and later control; the 6.4 control reports its own numbers through playState64().

namespace kavo::media {

// The version 7 and later numbering, the one the engine reports.
namespace state {
// No media could be opened (a bad address, a missing file, a stream that cannot be decoded).
// The player has no number for a failed open of its own; "undefined" is the one it reports
// when it knows of no media, and the lecture control shows it as an error.
constexpr int kUndefined = 0;
constexpr int kStopped = 1;
constexpr int kPaused = 2;
constexpr int kPlaying = 3;
constexpr int kScanForward = 4;
constexpr int kScanReverse = 5;
constexpr int kBuffering = 6;
constexpr int kWaiting = 7;
constexpr int kMediaEnded = 8;
constexpr int kConnecting = 9;
constexpr int kReady = 10;
constexpr int kReconnecting = 11;
} // namespace state

// The 6.4 control's numbering.
namespace state64 {
constexpr int kStopped = 0;
constexpr int kPaused = 1;
constexpr int kPlaying = 2;
constexpr int kWaiting = 3;
constexpr int kScanForward = 4;
constexpr int kScanReverse = 5;
constexpr int kReady = 8;
// Outside the 6.4 control's own numbers, so that a caller that passes unknown numbers on
// unchanged shows it as an error.
constexpr int kError = 12;
} // namespace state64

// Maps a state of the version 7 numbering onto the 6.4 numbering: connecting, buffering and
// waiting all read as waiting, the end of the media as stopped.
int playState64(int state);

} // namespace kavo::media
