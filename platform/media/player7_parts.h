#pragma once
// The sub-objects of the version 7 and later player control. Each holds a reference to its
// control (so the control lives as long as any of them) and answers for the control's player.

#include "platform/media/player7_control.h"
#include "platform/ole/com_ptr.h"

namespace kavo::media {

// What every sub-object has: its control.
class Player7Part {
public:
    explicit Player7Part(Player7Control& control) : m_control(control), m_hold(ole::ComPtr<IDispatch>::retain(control.primary())) {}

protected:
    Player& player() { return m_control.player(); }

private:
    Player7Control& m_control;
    ole::ComPtr<IDispatch> m_hold;
};

// `controls`: the transport and the position.
class Player7Controls : public ole::ComObject<Player7Controls, RememberingDispatch<Player7Controls>>, Player7Part {
public:
    using Player7Part::Player7Part;
    static const ole::DispatchTable<Player7Controls>& dispatchTable();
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
class Player7Settings : public ole::ComObject<Player7Settings, RememberingDispatch<Player7Settings>>, Player7Part {
public:
    using Player7Part::Player7Part;
    static const ole::DispatchTable<Player7Settings>& dispatchTable();
    bool mute() { return player().mute(); }
    void setMute(bool on) { player().setMute(on); }
    double rate() { return player().rate(); }
    void setRate(double rate) { player().setRate(rate); }
    int volume() { return player().volume(); }
    void setVolume(int volume) { player().setVolume(volume); }
};

// `currentMedia`: the picture size and the duration.
class Player7Media : public ole::ComObject<Player7Media, RememberingDispatch<Player7Media>>, Player7Part {
public:
    using Player7Part::Player7Part;
    static const ole::DispatchTable<Player7Media>& dispatchTable();
    int pictureWidth() { return player().pictureWidth(); }
    int pictureHeight() { return player().pictureHeight(); }
    double duration() { return player().duration(); }
    std::string durationText() { return player().durationText(); }
};

// `network`: bandwidth and buffering.
class Player7Network : public ole::ComObject<Player7Network, RememberingDispatch<Player7Network>>, Player7Part {
public:
    using Player7Part::Player7Part;
    static const ole::DispatchTable<Player7Network>& dispatchTable();
    int bandwidth() { return player().bandwidth(); }
    int buffering() { return player().bufferingProgress(); }
};

} // namespace kavo::media
