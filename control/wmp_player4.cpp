/*
 * Drives a media player whose features are spread over sub-objects. The transport, media, network
 * and sound operations go through invokeOn, which gets the sub-object by a property of the player,
 * calls one member on it and lets it go; nothing is cached, so a change of media needs no refresh
 * here. What sits on the player itself (URL, play state, full screen, stretching) uses the typed
 * helpers of PlayerWrapper.
 */
#include "control/wmp_player4.h"

#include "platform/ole/dispatch_driver.h"

#include "player7_interface.h"

#include <cstdarg>

namespace {

constexpr BYTE kNone[] = VTS_NONE;
constexpr BYTE kLong[] = VTS_I4;
constexpr BYTE kBool[] = VTS_BOOL;
constexpr BYTE kDouble[] = VTS_R8;

// The player and its sub-objects.
namespace Player = kavo::idl::Player7Lib::Player;
namespace Controls = kavo::idl::Player7Lib::Controls;
namespace Settings = kavo::idl::Player7Lib::Settings;
namespace Media = kavo::idl::Player7Lib::CurrentMedia;
namespace Network = kavo::idl::Player7Lib::Network;

// Play states of the player; 4, scanning forward, lies between kPlaying and kScanningBack and
// needs no name because allowsFullScreen tests a range.
constexpr LONG kPaused = 2;
constexpr LONG kPlaying = 3;
constexpr LONG kScanningBack = 5;

} // namespace

void CWMPPlayer4::invokeOn(DISPID object, DISPID id, WORD flags, VARTYPE vtRet, void* result,
                           const BYTE* params, ...) {
    LPDISPATCH sub = nullptr;
    InvokeHelper(object, DISPATCH_PROPERTYGET, VT_DISPATCH, &sub, kNone);
    // The driver takes over the reference the get returned and releases it on leaving, also on the
    // early return.
    COleDispatchDriver driver(sub);
    // Leaves `result` untouched, which is why the callers start their results at 0 or an empty
    // string.
    if (!sub)
        return;
    va_list args;
    // The variable arguments cannot be passed on as they are, so they go as a va_list; their types
    // must match `params`, as in kDouble with a double.
    va_start(args, params);
    kavo::ole::invokeHelperV(sub, id, flags, vtRet, result, params, args);
    va_end(args);
}

void CWMPPlayer4::configure() {
    putText(Player::uiMode, "none");
    putBool(Player::enableContextMenu, FALSE);
}

void CWMPPlayer4::open(const char* url) {
    putText(Player::URL, url);
}
void CWMPPlayer4::play() {
    invokeOn(Player::controls, Controls::play, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::pause() {
    invokeOn(Player::controls, Controls::pause, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::stop() {
    invokeOn(Player::controls, Controls::stop, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::fastForward() {
    invokeOn(Player::controls, Controls::scanForward, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}
void CWMPPlayer4::fastReverse() {
    invokeOn(Player::controls, Controls::scanBack, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
}

double CWMPPlayer4::position() {
    double seconds = 0;
    invokeOn(Player::controls, Controls::position, DISPATCH_PROPERTYGET, VT_R8, &seconds, kNone);
    return seconds;
}

void CWMPPlayer4::setPosition(double seconds) {
    invokeOn(Player::controls, Controls::position, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kDouble,
             seconds);
}

double CWMPPlayer4::duration() {
    double seconds = 0;
    invokeOn(Player::currentMedia, Media::duration, DISPATCH_PROPERTYGET, VT_R8, &seconds, kNone);
    return seconds;
}

std::string CWMPPlayer4::positionClock() {
    std::string text;
    invokeOn(Player::controls, Controls::positionText, DISPATCH_PROPERTYGET, VT_BSTR, &text, kNone);
    return text;
}

std::string CWMPPlayer4::durationClock() {
    std::string text;
    invokeOn(Player::currentMedia, Media::durationText, DISPATCH_PROPERTYGET, VT_BSTR, &text,
             kNone);
    return text;
}

SIZE CWMPPlayer4::pictureSize() {
    LONG width = 0;
    LONG height = 0;
    // Each call fetches currentMedia anew; when there is none, both figures stay 0 and the size is
    // 0 by 0.
    invokeOn(Player::currentMedia, Media::pictureWidth, DISPATCH_PROPERTYGET, VT_I4, &width, kNone);
    invokeOn(Player::currentMedia, Media::pictureHeight, DISPATCH_PROPERTYGET, VT_I4, &height,
             kNone);
    return SIZE{width, height};
}

LONG CWMPPlayer4::playState() {
    return getLong(Player::playState);
}

LONG CWMPPlayer4::buffering() {
    LONG percent = 0;
    invokeOn(Player::network, Network::buffering, DISPATCH_PROPERTYGET, VT_I4, &percent, kNone);
    return percent;
}

LONG CWMPPlayer4::bandwidth() {
    LONG figure = 0;
    invokeOn(Player::network, Network::bandwidth, DISPATCH_PROPERTYGET, VT_I4, &figure, kNone);
    return figure;
}

void CWMPPlayer4::setVolume(LONG volume) {
    invokeOn(Player::settings, Settings::volume, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kLong,
             volume);
}

void CWMPPlayer4::setMute(BOOL mute) {
    invokeOn(Player::settings, Settings::mute, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kBool,
             mute);
}

void CWMPPlayer4::setRate(double rate) {
    invokeOn(Player::settings, Settings::rate, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kDouble,
             rate);
}

// The mode to restore is ignored; only the player's property is switched.
void CWMPPlayer4::setFullScreen(BOOL on, short) {
    putBool(Player::fullScreen, on);
}

BOOL CWMPPlayer4::isFullScreen() {
    return getBool(Player::fullScreen);
}

void CWMPPlayer4::setStretchToFit() {
    putBool(Player::stretchToFit, TRUE);
}

void CWMPPlayer4::beforeLayout(short mode) {
    if (mode == 2 || mode == 4)
        setStretchToFit();
}

void CWMPPlayer4::afterLayout(short mode) {
    // Modes 2 and 4 set stretching before the window moves, mode 0 only after the move; other
    // modes leave it as it is.
    if (mode == 0)
        setStretchToFit();
}

bool CWMPPlayer4::isPlaying(LONG state) const {
    return state == kPlaying;
}
bool CWMPPlayer4::allowsFullScreen(LONG state) const {
    // States 2 to 5 pass: paused, playing and both scans; stopped (1) does not.
    return state >= kPaused && state <= kScanningBack;
}
