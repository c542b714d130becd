#include "platform/media/player64_control.h"

#include "platform/media/play_state.h"

namespace kavo::media {

using namespace player64;
using ole::dispatchMethod;
using ole::dispatchProperty;

namespace {

PictureSize pictureSizeOf(int displaySize)
{
    switch (displaySize) {
    case kOwnSize:
        return PictureSize::Own;
    case kHalfSize:
        return PictureSize::Half;
    case kDoubleSize:
        return PictureSize::Double;
    default:
        return PictureSize::Fill;
    }
}

} // namespace

const ole::DispatchTable<Player64Control>& Player64Control::dispatchTable()
{
    using C = Player64Control;
    static const ole::DispatchTable<C> table{
        dispatchProperty<&C::volume, &C::setVolume>(kVolume, "Volume"),
        dispatchProperty<&C::flag<kSetting23>, &C::setFlag<kSetting23>>(kSetting23, "Setting23"),
        dispatchProperty<&C::setting37, &C::setSetting37>(kSetting37, "Setting37"),
        dispatchProperty<&C::pictureWidth>(kPictureWidth, "PictureWidth"),
        dispatchProperty<&C::pictureHeight>(kPictureHeight, "PictureHeight"),
        dispatchProperty<&C::duration>(kDuration, "Duration"),
        dispatchProperty<&C::flag<kSetting1013>, &C::setFlag<kSetting1013>>(kSetting1013,
                                                                            "Setting1013"),
        dispatchProperty<&C::flag<kSetting1014>, &C::setFlag<kSetting1014>>(kSetting1014,
                                                                            "Setting1014"),
        dispatchProperty<&C::flag<kSetting1017>, &C::setFlag<kSetting1017>>(kSetting1017,
                                                                            "Setting1017"),
        dispatchProperty<&C::flag<kSetting1021>, &C::setFlag<kSetting1021>>(kSetting1021,
                                                                            "Setting1021"),
        dispatchProperty<&C::flag<kSetting1025>, &C::setFlag<kSetting1025>>(kSetting1025,
                                                                            "Setting1025"),
        dispatchProperty<&C::address, &C::setAddress>(kAddress, "Address"),
        dispatchProperty<&C::position, &C::setPosition>(kPosition, "Position"),
        dispatchProperty<&C::rate, &C::setRate>(kRate, "Rate"),
        dispatchProperty<&C::displaySize, &C::setDisplaySize>(kDisplaySize, "DisplaySize"),
        dispatchProperty<&C::bandwidth>(kBandwidth, "Bandwidth"),
        dispatchProperty<&C::flag<kSetting1045>, &C::setFlag<kSetting1045>>(kSetting1045,
                                                                            "Setting1045"),
        dispatchProperty<&C::playState>(kPlayState, "PlayState"),
        dispatchProperty<&C::buffering>(kBuffering, "Buffering"),
        dispatchProperty<&C::mute, &C::setMute>(kMute, "Mute"),
        dispatchProperty<&C::flag<kSetting1108>, &C::setFlag<kSetting1108>>(kSetting1108,
                                                                            "Setting1108"),
        dispatchMethod<&C::play>(kPlay, "Play"),
        dispatchMethod<&C::pause>(kPause, "Pause"),
        dispatchMethod<&C::stop>(kStop, "Stop"),
        dispatchMethod<&C::scanForward>(kScanForward, "ScanForward"),
        dispatchMethod<&C::scanBack>(kScanBack, "ScanBack"),
    };
    return table;
}

void Player64Control::setAddress(const std::string& address)
{
    m_address = address;
    player().open(address);
}

int Player64Control::playState()
{
    return playState64(player().playState());
}

int Player64Control::displaySize()
{
    if (m_displaySize == kFullScreen && !playerWindow().fullScreen())
        m_displaySize = m_windowedSize; // the viewer left full screen in the player
    return m_displaySize;
}

void Player64Control::setDisplaySize(int size)
{
    m_displaySize = size;
    PlayerWindow& window = playerWindow();
    if (size == kFullScreen) {
        window.setFullScreen(true);
        return;
    }
    m_windowedSize = size;
    window.setFullScreen(false);
    window.setPictureSize(pictureSizeOf(size));
}

} // namespace kavo::media
