#pragma once
// What both player controls share: the address last given, the engine that plays it, and the
// settings that outlive one address (volume, mute, rate, output size). Each new address gets
// a new engine with those settings applied; without an address every query answers with a
// neutral value (0, empty text, the undefined state).
//
// Threading: as the engine (engine.h): the user-interface thread only; `wake` is handed to
// each engine and may be called from any thread.

#include "platform/media/engine.h"

#include <memory>
#include <optional>
#include <string>

namespace kavo::media {

class Player {
public:
    explicit Player(Engine::Wake wake = {}) : m_wake(std::move(wake)) {}

    // Opens `address` (closing what was open); an empty address only closes.
    void open(const std::string& address);
    const std::string& address() const { return m_address; }
    // The engine of the open address; null without one.
    Engine* engine() const { return m_engine.get(); }

    void play();
    void pause();
    void stop();
    void scanForward();
    void scanReverse();
    // Remembered for later addresses too; 0 and non-finite rates are ignored.
    void setRate(double rate);
    double rate() const;

    double position();
    void setPosition(double seconds);
    std::string positionText();
    double duration();
    std::string durationText();
    int pictureWidth();
    int pictureHeight();
    // The version 7 numbering (play_state.h); undefined without an address.
    int playState();
    int bufferingProgress();
    int bandwidth();

    void setVolume(int volume);
    int volume() const { return m_volume; }
    void setMute(bool mute);
    bool mute() const { return m_mute; }

    void setOutputSize(int width, int height);
    // Black when nothing is open.
    bool paintFrame(gdi::Surface& target);
    // As Engine::lendFrame; false when nothing is open.
    bool lendFrame(const Engine::ShowFrame& show);
    // Called by the window that shows the player once it has drawn a lent frame: the first
    // picture after an open, and the first at or after a position set, is told to the
    // media hooks (pictureShown).
    void onPictureShown(const FrameView& frame);
    std::uint64_t frameSerial();
    void processEvents();
    // As Engine::needsPolling; false when nothing is open.
    bool needsPolling();
    // Called on the user-interface thread after each open and transport call (the picture
    // or its polling may change); empty to stop.
    void setChangeObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    void changed();

    Engine::Wake m_wake;
    std::function<void()> m_observer;
    std::string m_address;
    std::unique_ptr<Engine> m_engine;
    int m_volume = kMaxVolume;
    bool m_mute = false;
    double m_rate = 1;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::uint64_t m_serialBase = 0;         // keeps frameSerial() moving across engines
    std::optional<double> m_awaitedPicture; // the position the next picture to tell reaches
};

} // namespace kavo::media
