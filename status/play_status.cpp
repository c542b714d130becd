/*
 * Maps the 6.4 player's states onto the control's status codes and builds the status text in code
 * page 949. The word table and the line format are converted from UTF-8 on first use and kept in
 * function-local statics.
 */
#include "status/play_status.h"

#include "platform/base/codepage.h"
#include "status/text_format.h"

#include <vector>

namespace kavo::status {

namespace {

struct Word {
    int status;
    const char* utf8;
};

// The words by status code, converted to code page 949 once; index 0 is the error word.
constexpr Word kWords[] = {
    {0, "오류"},
    {kStatusStopped, "정지"},
    {kStatusPaused, "일시정지"},
    {kStatusPlaying, "재생중"},
    {kStatusScanForward, "앞으로 감기"},
    {kStatusScanBackward, "뒤로 감기"},
    {kStatusBuffering, "버퍼링중 %d%%"},
    {kStatusWaiting, "대기"},
    {kStatusConnecting, "접속중"},
    {kStatusReady, "준비"},
    {kStatusReconnecting, "재접속중"},
};

const std::string& wordOf(int status) {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> converted;
        for (const Word& word : kWords)
            converted.push_back(utf8ToCp949(word.utf8));
        return converted;
    }();
    // The converted words keep the table's order, so one index serves both. The search skips index
    // 0, which is left for codes without an entry, such as 8.
    for (size_t i = 1; i < std::size(kWords); ++i)
        if (kWords[i].status == status)
            return words[i];
    return words[0];
}

} // namespace

int statusOfPlayer64(long playState) {
    switch (playState) {
    case kPlayer64Stopped:
        return kStatusStopped;
    case kPlayer64Paused:
        return kStatusPaused;
    case kPlayer64Playing:
        return kStatusPlaying;
    case kPlayer64Waiting:
        return kStatusWaiting;
    case kPlayer64Ready:
        return kStatusReady;
    default:
        // A state without a case keeps its number: 6 stays 6, which is kStatusBuffering.
        return int(playState);
    }
}

bool isRunning(int status) {
    return status == kStatusPlaying || status == kStatusScanForward ||
           status == kStatusScanBackward;
}

std::string statusWord(int status, long bufferingPercent) {
    // Only the buffering word is a format: 40 gives "버퍼링중 40%".
    if (status == kStatusBuffering)
        return formatText(wordOf(status).c_str(), int(bufferingPercent));
    return wordOf(status);
}

std::string statusLine(std::string_view currentClock, std::string_view totalClock,
                       std::string_view word) {
    static const std::string format = utf8ToCp949("[재생시간 : %s/%s] %s");
    // The views are copied into strings because %s needs a terminating zero, which a string_view
    // does not promise.
    return formatText(format.c_str(), std::string(currentClock).c_str(),
                      std::string(totalClock).c_str(), std::string(word).c_str());
}

} // namespace kavo::status
