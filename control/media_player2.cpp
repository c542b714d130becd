#include "control/media_player2.h"

#include "control/clock_text.h"

namespace {

constexpr DISPID kImageWidth = 1001;
constexpr DISPID kImageHeight = 1002;
constexpr DISPID kDuration = 1003;
constexpr DISPID kFileName = 1026;
constexpr DISPID kCurrentPosition = 1027;
constexpr DISPID kRate = 1028;
constexpr DISPID kDisplaySize = 1032;
constexpr DISPID kBandwidth = 1037;
constexpr DISPID kPlayState = 1068;
constexpr DISPID kBufferingProgress = 1080;
constexpr DISPID kMute = 1089;
constexpr DISPID kVolume = 19;
constexpr DISPID kPlay = 2001;
constexpr DISPID kPause = 2002;
constexpr DISPID kStop = 2003;
constexpr DISPID kFastForward = 2024;
constexpr DISPID kFastReverse = 2025;

constexpr DISPID kStartupColor = 37;
constexpr LONG kStartupColorValue = 0x707476;
struct StartupFlag {
    DISPID id;
    BOOL value;
};
constexpr StartupFlag kStartupFlags[] = {{23, FALSE},   {1017, FALSE}, {1021, FALSE},
                                         {1045, FALSE}, {1025, FALSE}, {1013, TRUE},
                                         {1014, TRUE},  {1108, FALSE}};

constexpr LONG kDisplayOwnSize = 0;
constexpr LONG kDisplayFullScreen = 3;
constexpr LONG kDisplayFit = 4;

constexpr LONG kStatePaused = 1;
constexpr LONG kStatePlaying = 2;
constexpr LONG kStateScanningBack = 5;

} // namespace

void CMediaPlayer2::configure() {
    putLong(kStartupColor, kStartupColorValue);
    for (const StartupFlag& flag : kStartupFlags)
        putBool(flag.id, flag.value);
}

void CMediaPlayer2::open(const char* url) {
    putText(kFileName, url);
}
void CMediaPlayer2::play() {
    callMethod(kPlay);
}
void CMediaPlayer2::pause() {
    callMethod(kPause);
}
void CMediaPlayer2::stop() {
    callMethod(kStop);
}
void CMediaPlayer2::fastForward() {
    callMethod(kFastForward);
}
void CMediaPlayer2::fastReverse() {
    callMethod(kFastReverse);
}

double CMediaPlayer2::position() {
    return getDouble(kCurrentPosition);
}

void CMediaPlayer2::setPosition(double seconds) {
    putDouble(kCurrentPosition, seconds);
}

double CMediaPlayer2::duration() {
    return getDouble(kDuration);
}

std::string CMediaPlayer2::positionClock() {
    return kavo::control::clockText(position());
}
std::string CMediaPlayer2::durationClock() {
    return kavo::control::clockText(duration());
}
SIZE CMediaPlayer2::pictureSize() {
    return SIZE{getLong(kImageWidth), getLong(kImageHeight)};
}
LONG CMediaPlayer2::playState() {
    return getLong(kPlayState);
}
LONG CMediaPlayer2::buffering() {
    return getLong(kBufferingProgress);
}
LONG CMediaPlayer2::bandwidth() {
    return getLong(kBandwidth);
}
void CMediaPlayer2::setVolume(LONG volume) {
    putLong(kVolume, volume);
}
void CMediaPlayer2::setMute(BOOL mute) {
    putBool(kMute, mute);
}
void CMediaPlayer2::setRate(double rate) {
    putDouble(kRate, rate);
}

void CMediaPlayer2::setDisplaySize(LONG size) {
    putLong(kDisplaySize, size);
}

void CMediaPlayer2::setFullScreen(BOOL on, short restoreMode) {
    setDisplaySize(on ? kDisplayFullScreen : restoreMode);
}

BOOL CMediaPlayer2::isFullScreen() { return getLong(kDisplaySize) == kDisplayFullScreen; }

void CMediaPlayer2::beforeLayout(short mode) {
    if (mode == 0)
        setDisplaySize(kDisplayOwnSize);
    else if (mode == 2 || mode == 4)
        setDisplaySize(kDisplayFit);
}

void CMediaPlayer2::afterLayout(short) {}

bool CMediaPlayer2::isPlaying(LONG state) const {
    return state == kStatePlaying;
}
bool CMediaPlayer2::allowsFullScreen(LONG state) const {
    return state >= kStatePaused && state <= kStateScanningBack;
}
