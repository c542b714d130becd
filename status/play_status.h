#pragma once
// The control's status codes (the meaning of the 7+ player's play states), the 6.4 player's
// play states mapped onto them, the status word shown for each and the status line.
// Texts are code-page-949 bytes.

#include <string>
#include <string_view>

namespace kavo::status {

constexpr int kStatusStopped = 1;
constexpr int kStatusPaused = 2;
constexpr int kStatusPlaying = 3;
constexpr int kStatusScanForward = 4;
constexpr int kStatusScanBackward = 5;
constexpr int kStatusBuffering = 6;
constexpr int kStatusWaiting = 7;
constexpr int kStatusConnecting = 9;
constexpr int kStatusReady = 10;
constexpr int kStatusReconnecting = 11;

// The 6.4 player's play states that are renumbered; every other state passes unchanged.
constexpr long kPlayer64Stopped = 0;
constexpr long kPlayer64Paused = 1;
constexpr long kPlayer64Playing = 2;
constexpr long kPlayer64Waiting = 3;
constexpr long kPlayer64Ready = 8;

int statusOfPlayer64(long playState);

// Playing or scanning: the picture is running.
bool isRunning(int status);

// The word for a status code; buffering carries its percentage.
std::string statusWord(int status, long bufferingPercent);

// "[재생시간 : current/total] word".
std::string statusLine(std::string_view currentClock, std::string_view totalClock,
                       std::string_view word);

} // namespace kavo::status
