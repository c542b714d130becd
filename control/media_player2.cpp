/*
 * Drives the older media player by translating each wrapper call into a property access or method
 * call on a dispatch identifier. Nothing is cached, so each query asks the player afresh. Full
 * screen is just one value of the display-size property, which ties setFullScreen, isFullScreen
 * and beforeLayout together: they all read or write that same property.
 */
#include "control/media_player2.h"

#include "control/clock_text.h"

#include "player64_interface.h"

namespace {

namespace Player = kavo::idl::Player64Lib::Player;

constexpr LONG kStartupColorValue = 0x707476;
struct StartupFlag {
    DISPID id;
    BOOL value;
};
// Applied from first to last by configure(), after the colour value.
constexpr StartupFlag kStartupFlags[] = {
    {Player::Setting23, FALSE},   {Player::Setting1017, FALSE}, {Player::Setting1021, FALSE},
    {Player::Setting1045, FALSE}, {Player::Setting1025, FALSE}, {Player::Setting1013, TRUE},
    {Player::Setting1014, TRUE},  {Player::Setting1108, FALSE}};

constexpr LONG kDisplayOwnSize = 0;
constexpr LONG kDisplayFullScreen = 3;
constexpr LONG kDisplayFit = 4;

// Play states are compared as numbers; allowsFullScreen uses the first and last of these as the
// ends of a range.
constexpr LONG kStatePaused = 1;
constexpr LONG kStatePlaying = 2;
constexpr LONG kStateScanningBack = 5;

} // namespace

void CMediaPlayer2::configure() {
    putLong(Player::Setting37, kStartupColorValue);
    for (const StartupFlag& flag : kStartupFlags)
        putBool(flag.id, flag.value);
}

void CMediaPlayer2::open(const char* url) {
    putText(Player::Address, url);
}
void CMediaPlayer2::play() {
    callMethod(Player::Play);
}
void CMediaPlayer2::pause() {
    callMethod(Player::Pause);
}
void CMediaPlayer2::stop() {
    callMethod(Player::Stop);
}
void CMediaPlayer2::fastForward() {
    callMethod(Player::ScanForward);
}
void CMediaPlayer2::fastReverse() {
    callMethod(Player::ScanBack);
}

double CMediaPlayer2::position() {
    return getDouble(Player::Position);
}

void CMediaPlayer2::setPosition(double seconds) {
    putDouble(Player::Position, seconds);
}

double CMediaPlayer2::duration() {
    return getDouble(Player::Duration);
}

// Reads the position again, so during playback the text can differ slightly from an earlier
// position() result.
std::string CMediaPlayer2::positionClock() {
    return kavo::control::clockText(position());
}
std::string CMediaPlayer2::durationClock() {
    return kavo::control::clockText(duration());
}
SIZE CMediaPlayer2::pictureSize() {
    return SIZE{getLong(Player::PictureWidth), getLong(Player::PictureHeight)};
}
LONG CMediaPlayer2::playState() {
    return getLong(Player::PlayState);
}
LONG CMediaPlayer2::buffering() {
    return getLong(Player::Buffering);
}
LONG CMediaPlayer2::bandwidth() {
    return getLong(Player::Bandwidth);
}
void CMediaPlayer2::setVolume(LONG volume) {
    putLong(Player::Volume, volume);
}
void CMediaPlayer2::setMute(BOOL mute) {
    putBool(Player::Mute, mute);
}
void CMediaPlayer2::setRate(double rate) {
    putDouble(Player::Rate, rate);
}

void CMediaPlayer2::setDisplaySize(LONG size) {
    putLong(Player::DisplaySize, size);
}

// Leaving full screen means writing some other size, so the caller supplies the mode to return to.
// It is passed on unchanged as a display size and is ignored when turning full screen on.
void CMediaPlayer2::setFullScreen(BOOL on, short restoreMode) {
    setDisplaySize(on ? kDisplayFullScreen : restoreMode);
}

BOOL CMediaPlayer2::isFullScreen() {
    return getLong(Player::DisplaySize) == kDisplayFullScreen;
}

// Mode 2 asks for fit, not for a doubled picture, because playerRect already doubles the window's
// rectangle. Modes other than 0, 2 and 4 leave the size as it is.
void CMediaPlayer2::beforeLayout(short mode) {
    if (mode == 0)
        setDisplaySize(kDisplayOwnSize);
    else if (mode == 2 || mode == 4)
        setDisplaySize(kDisplayFit);
}

// Empty because this player's size is set before the window is moved.
void CMediaPlayer2::afterLayout(short) {}

bool CMediaPlayer2::isPlaying(LONG state) const {
    return state == kStatePlaying;
}
// Accepts states 1 to 5 inclusive, so paused and scanning count as well as playing, while 0 and 6
// are refused.
bool CMediaPlayer2::allowsFullScreen(LONG state) const {
    return state >= kStatePaused && state <= kStateScanningBack;
}
