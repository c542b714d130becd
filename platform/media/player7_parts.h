#pragma once
// The sub-objects of the version 7 and later player control. Each holds a reference to its
// control (so the control lives as long as any of them) and answers for the control's player.

#include "platform/media/player7_control.h"
#include "platform/ole/com_ptr.h"

namespace kavo::media {

// What every sub-object has: its control, and the values put to properties it does not list,
// which the control keeps for the sub-object's kind (`Kind` is the sub-object's dispatch
// identifier on the control).
class Player7Part {
public:
    Player7Part(Player7Control& control, DISPID kind)
        : m_control(control), m_kind(kind),
          m_hold(ole::ComPtr<IDispatch>::retain(control.primary())) {}

    RememberedProperties& memory() { return m_control.partMemory(m_kind); }

protected:
    Player& player() { return m_control.player(); }

private:
    Player7Control& m_control;
    DISPID m_kind;
    ole::ComPtr<IDispatch> m_hold;
};

// `controls`: the transport and the position.
class Player7Controls
    : public ole::ComObject<Player7Controls, RememberingDispatch<Player7Controls>>,
      Player7Part {
public:
    explicit Player7Controls(Player7Control& control) : Player7Part(control, player7::kControls) {}
    static const ole::DispatchTable<Player7Controls>& dispatchTable();
    using Player7Part::memory;
    void play() { player().play(); }
    void stop() { player().stop(); }
    void pause() { player().pause(); }
    void scanForward() { player().scanForward(); }
    void scanBack() { player().scanReverse(); }
    double position() { return player().position(); }
    void setPosition(double seconds) { player().setPosition(seconds); }
    std::string positionText() { return player().positionText(); }
};

// `settings`: mute, rate and volume.
class Player7Settings
    : public ole::ComObject<Player7Settings, RememberingDispatch<Player7Settings>>,
      Player7Part {
public:
    explicit Player7Settings(Player7Control& control) : Player7Part(control, player7::kSettings) {}
    static const ole::DispatchTable<Player7Settings>& dispatchTable();
    using Player7Part::memory;
    bool mute() { return player().mute(); }
    void setMute(bool on) { player().setMute(on); }
    double rate() { return player().rate(); }
    void setRate(double rate) { player().setRate(rate); }
    int volume() { return player().volume(); }
    void setVolume(int volume) { player().setVolume(volume); }
};

// `currentMedia`: the picture size and the duration.
class Player7Media : public ole::ComObject<Player7Media, RememberingDispatch<Player7Media>>,
                     Player7Part {
public:
    explicit Player7Media(Player7Control& control) : Player7Part(control, player7::kCurrentMedia) {}
    static const ole::DispatchTable<Player7Media>& dispatchTable();
    using Player7Part::memory;
    int pictureWidth() { return player().pictureWidth(); }
    int pictureHeight() { return player().pictureHeight(); }
    double duration() { return player().duration(); }
    std::string durationText() { return player().durationText(); }
};

// `network`: bandwidth and buffering.
class Player7Network : public ole::ComObject<Player7Network, RememberingDispatch<Player7Network>>,
                       Player7Part {
public:
    explicit Player7Network(Player7Control& control) : Player7Part(control, player7::kNetwork) {}
    static const ole::DispatchTable<Player7Network>& dispatchTable();
    using Player7Part::memory;
    int bandwidth() { return player().bandwidth(); }
    int buffering() { return player().bufferingProgress(); }
};

} // namespace kavo::media
