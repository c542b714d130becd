#include "control/wmp_player4.h"

#include "platform/ole/dispatch_driver.h"

#include <cstdarg>

namespace {

constexpr BYTE kNone[] = VTS_NONE;
constexpr BYTE kLong[] = VTS_I4;
constexpr BYTE kBool[] = VTS_BOOL;
constexpr BYTE kDouble[] = VTS_R8;

// The player and its sub-objects.
constexpr DISPID kUrl = 1;
constexpr DISPID kControls = 4;
constexpr DISPID kSettings = 5;
constexpr DISPID kCurrentMedia = 6;
constexpr DISPID kNetwork = 7;
constexpr DISPID kPlayState = 10;
constexpr DISPID kFullScreen = 21;
constexpr DISPID kEnableContextMenu = 22;
constexpr DISPID kUiMode = 23;
constexpr DISPID kStretchToFit = 24;
// controls
constexpr DISPID kPlay = 51;
constexpr DISPID kStop = 52;
constexpr DISPID kPause = 53;
constexpr DISPID kFastForward = 54;
constexpr DISPID kFastReverse = 55;
constexpr DISPID kCurrentPosition = 56;
constexpr DISPID kCurrentPositionString = 57;
// settings
constexpr DISPID kMute = 104;
constexpr DISPID kRate = 106;
constexpr DISPID kVolume = 107;
// currentMedia
constexpr DISPID kImageWidth = 752;
constexpr DISPID kImageHeight = 753;
constexpr DISPID kDuration = 757;
constexpr DISPID kDurationString = 758;
// network
constexpr DISPID kBandWidth = 801;
constexpr DISPID kBufferingProgress = 808;

constexpr LONG kPaused = 2;
constexpr LONG kPlaying = 3;
constexpr LONG kScanningBack = 5;

} // namespace

void CWMPPlayer4::invokeOn(DISPID object, DISPID id, WORD flags, VARTYPE vtRet, void* result,
                           const BYTE* params, ...) {
    LPDISPATCH sub = nullptr;
    InvokeHelper(object, DISPATCH_PROPERTYGET, VT_DISPATCH, &sub, kNone);
    COleDispatchDriver driver(sub);
    if (!sub)
        return;
    va_list args;
    va_start(args, params);
    kavo::ole::invokeHelperV(sub, id, flags, vtRet, result, params, args);
    va_end(args);
}

void CWMPPlayer4::configure() {
    putText(kUiMode, "none");
    putBool(kEnableContextMenu, FALSE);
}

void CWMPPlayer4::open(const char* url) {
    putText(kUrl, url);
}
void CWMPPlayer4::play() {
    invokeOn(kControls, kPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::pause() {
    invokeOn(kControls, kPause, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::stop() {
    invokeOn(kControls, kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::fastForward() {
    invokeOn(kControls, kFastForward, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::fastReverse() {
    invokeOn(kControls, kFastReverse, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}

double CWMPPlayer4::position() {
    double seconds = 0;
    invokeOn(kControls, kCurrentPosition, DISPATCH_PROPERTYGET, VT_R8, &seconds, kNone);
    return seconds;
}

void CWMPPlayer4::setPosition(double seconds) {
    invokeOn(kControls, kCurrentPosition, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kDouble,
             seconds);
}

double CWMPPlayer4::duration() {
    double seconds = 0;
    invokeOn(kCurrentMedia, kDuration, DISPATCH_PROPERTYGET, VT_R8, &seconds, kNone);
    return seconds;
}

std::string CWMPPlayer4::positionClock() {
    std::string text;
    invokeOn(kControls, kCurrentPositionString, DISPATCH_PROPERTYGET, VT_BSTR, &text, kNone);
    return text;
}

std::string CWMPPlayer4::durationClock() {
    std::string text;
    invokeOn(kCurrentMedia, kDurationString, DISPATCH_PROPERTYGET, VT_BSTR, &text, kNone);
    return text;
}

SIZE CWMPPlayer4::pictureSize() {
    LONG width = 0;
    LONG height = 0;
    invokeOn(kCurrentMedia, kImageWidth, DISPATCH_PROPERTYGET, VT_I4, &width, kNone);
    invokeOn(kCurrentMedia, kImageHeight, DISPATCH_PROPERTYGET, VT_I4, &height, kNone);
    return SIZE{width, height};
}

LONG CWMPPlayer4::playState() {
    return getLong(kPlayState);
}

LONG CWMPPlayer4::buffering() {
    LONG percent = 0;
    invokeOn(kNetwork, kBufferingProgress, DISPATCH_PROPERTYGET, VT_I4, &percent, kNone);
    return percent;
}

LONG CWMPPlayer4::bandwidth() {
    LONG figure = 0;
    invokeOn(kNetwork, kBandWidth, DISPATCH_PROPERTYGET, VT_I4, &figure, kNone);
    return figure;
}

void CWMPPlayer4::setVolume(LONG volume) {
    invokeOn(kSettings, kVolume, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong, volume);
}

void CWMPPlayer4::setMute(BOOL mute) {
    invokeOn(kSettings, kMute, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kBool, mute);
}

void CWMPPlayer4::setRate(double rate) {
    invokeOn(kSettings, kRate, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kDouble, rate);
}

void CWMPPlayer4::setFullScreen(BOOL on, short) {
    putBool(kFullScreen, on);
}

BOOL CWMPPlayer4::isFullScreen() {
    return getBool(kFullScreen);
}

void CWMPPlayer4::setStretchToFit() {
    putBool(kStretchToFit, TRUE);
}

void CWMPPlayer4::beforeLayout(short mode) {
    if (mode == 2 || mode == 4)
        setStretchToFit();
}

void CWMPPlayer4::afterLayout(short mode) {
    if (mode == 0)
        setStretchToFit();
}

bool CWMPPlayer4::isPlaying(LONG state) const {
    return state == kPlaying;
}
bool CWMPPlayer4::allowsFullScreen(LONG state) const {
    return state >= kPaused && state <= kScanningBack;
}
