#pragma once
// The media player of version 7 and later: its sub-objects (controls, settings,
// currentMedia, network) are fetched for each call and released after it.

#include "control/player_wrapper.h"

class CWMPPlayer4 : public kavo::control::PlayerWrapper {
public:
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
    void setFullScreen(BOOL on, short restoreMode) override;
    BOOL isFullScreen() override;
    void beforeLayout(short mode) override;
    void afterLayout(short mode) override;
    bool isPlaying(LONG state) const override;
    bool allowsFullScreen(LONG state) const override;

private:
    // Calls member `id` of the sub-object `object`, released after the call.
    void invokeOn(DISPID object, DISPID id, WORD flags, VARTYPE vtRet, void* result,
                  const BYTE* params, ...);
    void setStretchToFit();
};
