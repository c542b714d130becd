/*
 * Declares the wrapper that CKavoPlayerVer20Ctrl falls back to when its first choice of player
 * cannot be created; the control then works through the PlayerWrapper interface, whichever player
 * it got.
 */
#pragma once
// The media player of version 6.4, called on its own dispatch identifiers.

#include "control/player_wrapper.h"

class CMediaPlayer2 : public kavo::control::PlayerWrapper {
public:
    // The nine start-up settings, in order.
    void configure() override;
    void open(const char* url) override;
    void play() override;
    void pause() override;
    void stop() override;
    void fastForward() override;
    void fastReverse() override;
    double position() override;
    void setPosition(double seconds) override;
    double duration() override;
    std::string positionClock() override;
    std::string durationClock() override;
    SIZE pictureSize() override;
    LONG playState() override;
    LONG buffering() override;
    LONG bandwidth() override;
    void setVolume(LONG volume) override;
    void setMute(BOOL mute) override;
    void setRate(double rate) override;
    // restoreMode matters only when `on` is false.
    void setFullScreen(BOOL on, short restoreMode) override;
    BOOL isFullScreen() override;
    void beforeLayout(short mode) override;
    void afterLayout(short mode) override;
    // Takes a state already read with playState(), so one reading can serve several tests.
    bool isPlaying(LONG state) const override;
    bool allowsFullScreen(LONG state) const override;

private:
    // Writes the property that also holds full screen, so a call with an ordinary size ends
    // full-screen display.
    void setDisplaySize(LONG size);
};
