#pragma once
// A wrapper window of a hosted media-player control, called through its dispatch interface.
// The two players (CWMPPlayer4, CMediaPlayer2) answer the same operations with their own
// dispatch calls. The wrapper owns the hosted control: destroying the window (or the
// wrapper) releases it. User-interface thread only.

#include "platform/afx.h"

#include <string>

namespace kavo::control {

class PlayerWrapper : public CWnd {
public:
    // Hosts the player of `clsid` as a child of `parent` (style WS_CHILD | WS_VISIBLE,
    // rectangle 0,0,0,0); FALSE with the reason in the thread's last error when it cannot.
    BOOL Create(REFCLSID clsid, CWnd* parent, UINT id);

    virtual void configure() = 0;
    virtual void open(const char* url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void fastForward() = 0;
    virtual void fastReverse() = 0;
    virtual double position() = 0;
    virtual void setPosition(double seconds) = 0;
    virtual double duration() = 0;
    // Position and duration as the player's clock texts (before the hours are added).
    virtual std::string positionClock() = 0;
    virtual std::string durationClock() = 0;
    virtual SIZE pictureSize() = 0;
    virtual LONG playState() = 0;
    virtual LONG buffering() = 0;
    virtual LONG bandwidth() = 0;
    virtual void setVolume(LONG volume) = 0;
    virtual void setMute(BOOL mute) = 0;
    virtual void setRate(double rate) = 0;
    // Full screen on, or off back to the display-size mode `restoreMode`.
    virtual void setFullScreen(BOOL on, short restoreMode) = 0;
    // Whether the player shows its picture full screen now (the viewer may leave it inside
    // the player).
    virtual BOOL isFullScreen() = 0;
    // The player's picture settings around a move of its window for a display-size mode.
    virtual void beforeLayout(short mode) = 0;
    virtual void afterLayout(short mode) = 0;
    // Whether the play state counts as playing, and whether it lets full screen begin.
    virtual bool isPlaying(LONG state) const = 0;
    virtual bool allowsFullScreen(LONG state) const = 0;

protected:
    // Typed calls of the hosted player's own dispatch members. A get answers 0 (FALSE)
    // when the call brings back nothing.
    void callMethod(DISPID id);
    LONG getLong(DISPID id);
    double getDouble(DISPID id);
    BOOL getBool(DISPID id);
    void putLong(DISPID id, LONG value);
    void putBool(DISPID id, BOOL value);
    void putDouble(DISPID id, double value);
    void putText(DISPID id, const char* text);
};

} // namespace kavo::control
