#include "platform/media/player7_control.h"

#include "platform/media/player7_parts.h"

namespace kavo::media {

using namespace player7;
using ole::dispatchMethod;
using ole::dispatchProperty;

const ole::DispatchTable<Player7Control>& Player7Control::dispatchTable()
{
    using C = Player7Control;
    static const ole::DispatchTable<C> table{
        dispatchProperty<&C::url, &C::setUrl>(kUrl, "URL"),
        dispatchProperty<&C::controls>(kControls, "controls"),
        dispatchProperty<&C::settings>(kSettings, "settings"),
        dispatchProperty<&C::currentMedia>(kCurrentMedia, "currentMedia"),
        dispatchProperty<&C::network>(kNetwork, "network"),
        dispatchProperty<&C::playState>(kPlayState, "playState"),
        dispatchProperty<&C::fullScreen, &C::setFullScreen>(kFullScreen, "fullScreen"),
        dispatchProperty<&C::enableContextMenu, &C::setEnableContextMenu>(kEnableContextMenu,
                                                                          "enableContextMenu"),
        dispatchProperty<&C::uiMode, &C::setUiMode>(kUiMode, "uiMode"),
        dispatchProperty<&C::stretchToFit, &C::setStretchToFit>(kStretchToFit, "stretchToFit"),
    };
    return table;
}

const ole::DispatchTable<Player7Controls>& Player7Controls::dispatchTable()
{
    using C = Player7Controls;
    static const ole::DispatchTable<C> table{
        dispatchMethod<&C::play>(kPlay, "play"),
        dispatchMethod<&C::stop>(kStop, "stop"),
        dispatchMethod<&C::pause>(kPause, "pause"),
        dispatchMethod<&C::scanForward>(kScanForward, "scanForward"),
        dispatchMethod<&C::scanBack>(kScanBack, "scanBack"),
        dispatchProperty<&C::position, &C::setPosition>(kPosition, "position"),
        dispatchProperty<&C::positionText>(kPositionText, "positionText"),
    };
    return table;
}

const ole::DispatchTable<Player7Settings>& Player7Settings::dispatchTable()
{
    using C = Player7Settings;
    static const ole::DispatchTable<C> table{
        dispatchProperty<&C::mute, &C::setMute>(kMute, "mute"),
        dispatchProperty<&C::rate, &C::setRate>(kRate, "rate"),
        dispatchProperty<&C::volume, &C::setVolume>(kVolume, "volume"),
    };
    return table;
}

const ole::DispatchTable<Player7Media>& Player7Media::dispatchTable()
{
    using C = Player7Media;
    static const ole::DispatchTable<C> table{
        dispatchProperty<&C::pictureWidth>(kPictureWidth, "pictureWidth"),
        dispatchProperty<&C::pictureHeight>(kPictureHeight, "pictureHeight"),
        dispatchProperty<&C::duration>(kDuration, "duration"),
        dispatchProperty<&C::durationText>(kDurationText, "durationText"),
    };
    return table;
}

const ole::DispatchTable<Player7Network>& Player7Network::dispatchTable()
{
    using C = Player7Network;
    static const ole::DispatchTable<C> table{
        dispatchProperty<&C::bandwidth>(kBandwidth, "bandwidth"),
        dispatchProperty<&C::buffering>(kBuffering, "buffering"),
    };
    return table;
}

void Player7Control::setUrl(const std::string& url)
{
    m_url = url;
    player().open(url);
}

// Each get hands out a new sub-object; the caller owns the one reference it comes with.
IDispatch* Player7Control::controls()
{
    return (new Player7Controls(*this))->primary();
}
IDispatch* Player7Control::settings()
{
    return (new Player7Settings(*this))->primary();
}
IDispatch* Player7Control::currentMedia()
{
    return (new Player7Media(*this))->primary();
}
IDispatch* Player7Control::network()
{
    return (new Player7Network(*this))->primary();
}

} // namespace kavo::media
