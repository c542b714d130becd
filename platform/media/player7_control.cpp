/*
 * Connects dispatch identifiers to member functions for the control and its four kinds of
 * sub-object, and creates those sub-objects on request. A script first gets `controls` or
 * `settings` from the control's table; that object's own table then leads to a method that
 * forwards to the control's player. The tables are function-local statics, built on the first call
 * and shared by the instances of a class, so they hold member pointers and no per-object state.
 * What differs between instances, such as the address and remembered values, stays in the control.
 */
#include "platform/media/player7_control.h"

#include "platform/media/player7_parts.h"

namespace kavo::media {

using namespace player7;
using ole::dispatchMethod;
using ole::dispatchProperty;

const ole::DispatchTable<Player7Control>& Player7Control::dispatchTable() {
    using C = Player7Control;
    namespace I = described::Player;
    static const ole::DispatchTable<C> table{
        dispatchProperty<I::URL, &C::url, &C::setUrl>(),
        dispatchProperty<I::controls, &C::controls>(),
        dispatchProperty<I::settings, &C::settings>(),
        dispatchProperty<I::currentMedia, &C::currentMedia>(),
        dispatchProperty<I::network, &C::network>(),
        dispatchProperty<I::playState, &C::playState>(),
        dispatchProperty<I::fullScreen, &C::fullScreen, &C::setFullScreen>(),
        dispatchProperty<I::enableContextMenu, &C::enableContextMenu, &C::setEnableContextMenu>(),
        dispatchProperty<I::uiMode, &C::uiMode, &C::setUiMode>(),
        dispatchProperty<I::stretchToFit, &C::stretchToFit, &C::setStretchToFit>(),
    };
    return table;
}

const ole::DispatchTable<Player7Controls>& Player7Controls::dispatchTable() {
    using C = Player7Controls;
    namespace I = described::Controls;
    static const ole::DispatchTable<C> table{
        dispatchMethod<I::play, &C::play>(),
        dispatchMethod<I::stop, &C::stop>(),
        dispatchMethod<I::pause, &C::pause>(),
        dispatchMethod<I::scanForward, &C::scanForward>(),
        dispatchMethod<I::scanBack, &C::scanBack>(),
        dispatchProperty<I::position, &C::position, &C::setPosition>(),
        dispatchProperty<I::positionText, &C::positionText>(),
    };
    return table;
}

const ole::DispatchTable<Player7Settings>& Player7Settings::dispatchTable() {
    using C = Player7Settings;
    namespace I = described::Settings;
    static const ole::DispatchTable<C> table{
        dispatchProperty<I::mute, &C::mute, &C::setMute>(),
        dispatchProperty<I::rate, &C::rate, &C::setRate>(),
        dispatchProperty<I::volume, &C::volume, &C::setVolume>(),
    };
    return table;
}

const ole::DispatchTable<Player7Media>& Player7Media::dispatchTable() {
    using C = Player7Media;
    namespace I = described::CurrentMedia;
    static const ole::DispatchTable<C> table{
        dispatchProperty<I::pictureWidth, &C::pictureWidth>(),
        dispatchProperty<I::pictureHeight, &C::pictureHeight>(),
        dispatchProperty<I::duration, &C::duration>(),
        dispatchProperty<I::durationText, &C::durationText>(),
    };
    return table;
}

const ole::DispatchTable<Player7Network>& Player7Network::dispatchTable() {
    using C = Player7Network;
    namespace I = described::Network;
    static const ole::DispatchTable<C> table{
        dispatchProperty<I::bandwidth, &C::bandwidth>(),
        dispatchProperty<I::buffering, &C::buffering>(),
    };
    return table;
}

// The address is stored before the player opens it and whatever comes of that, so url() gives back
// the string that was put, not the player's view of it.
void Player7Control::setUrl(const std::string& url) {
    m_url = url;
    player().open(url);
}

// Each get hands out a new sub-object; the caller owns the one reference it comes with.
IDispatch* Player7Control::controls() {
    // The sub-object's constructor takes a reference to the control, so a caller may release the
    // control and go on using the sub-object.
    return (new Player7Controls(*this))->primary();
}
IDispatch* Player7Control::settings() {
    // Two gets give two different objects, but both find their remembered values in the control
    // under kSettings, so a value put to an unlisted property through one can be read through the
    // other.
    return (new Player7Settings(*this))->primary();
}
IDispatch* Player7Control::currentMedia() {
    return (new Player7Media(*this))->primary();
}
IDispatch* Player7Control::network() {
    return (new Player7Network(*this))->primary();
}

} // namespace kavo::media
