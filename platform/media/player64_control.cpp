#include "platform/media/player64_control.h"

#include "platform/media/play_state.h"

namespace kavo::media {

using namespace player64;
using ole::dispatchMethod;
using ole::dispatchProperty;

namespace {

// The display sizes as this player documents them without automatic sizing: its own, half
// and double size centred (shrunk with their proportions kept where they do not fit), and
// "fit to size" the size of the control itself, stretched. The sizes relative to the screen
// (5 to 7) are not modelled and stretch as well.
PictureSize pictureSizeOf(int displaySize) {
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

const ole::DispatchTable<Player64Control>& Player64Control::dispatchTable() {
    using C = Player64Control;
    namespace I = described;
    // Built on the first call and shared by every instance, which works because the entries hold
    // member functions and not objects. An entry with one accessor, such as PlayState or Duration,
    // has no setter. In the flag entries the getter and setter must name the same setting, or a
    // value written would not be the one read back.
    static const ole::DispatchTable<C> table{
        dispatchProperty<I::Volume, &C::volume, &C::setVolume>(),
        dispatchProperty<I::Setting23, &C::flag<kSetting23>, &C::setFlag<kSetting23>>(),
        dispatchProperty<I::Setting37, &C::setting37, &C::setSetting37>(),
        dispatchProperty<I::PictureWidth, &C::pictureWidth>(),
        dispatchProperty<I::PictureHeight, &C::pictureHeight>(),
        dispatchProperty<I::Duration, &C::duration>(),
        dispatchProperty<I::Setting1013, &C::flag<kSetting1013>, &C::setFlag<kSetting1013>>(),
        dispatchProperty<I::Setting1014, &C::flag<kSetting1014>, &C::setFlag<kSetting1014>>(),
        dispatchProperty<I::Setting1017, &C::flag<kSetting1017>, &C::setFlag<kSetting1017>>(),
        dispatchProperty<I::Setting1021, &C::flag<kSetting1021>, &C::setFlag<kSetting1021>>(),
        dispatchProperty<I::Setting1025, &C::flag<kSetting1025>, &C::setFlag<kSetting1025>>(),
        dispatchProperty<I::Address, &C::address, &C::setAddress>(),
        dispatchProperty<I::Position, &C::position, &C::setPosition>(),
        dispatchProperty<I::Rate, &C::rate, &C::setRate>(),
        dispatchProperty<I::DisplaySize, &C::displaySize, &C::setDisplaySize>(),
        dispatchProperty<I::Bandwidth, &C::bandwidth>(),
        dispatchProperty<I::Setting1045, &C::flag<kSetting1045>, &C::setFlag<kSetting1045>>(),
        dispatchProperty<I::PlayState, &C::playState>(),
        dispatchProperty<I::Buffering, &C::buffering>(),
        dispatchProperty<I::Mute, &C::mute, &C::setMute>(),
        dispatchProperty<I::Setting1108, &C::flag<kSetting1108>, &C::setFlag<kSetting1108>>(),
        dispatchMethod<I::Play, &C::play>(),
        dispatchMethod<I::Pause, &C::pause>(),
        dispatchMethod<I::Stop, &C::stop>(),
        dispatchMethod<I::ScanForward, &C::scanForward>(),
        dispatchMethod<I::ScanBack, &C::scanBack>(),
    };
    return table;
}

void Player64Control::setAddress(const std::string& address) {
    // Already set when open() runs, since open() ends by calling the player's change observer.
    m_address = address;
    player().open(address);
}

int Player64Control::playState() {
    return playState64(player().playState());
}

int Player64Control::displaySize() {
    // Full screen can end without a call to setDisplaySize(), so the stored value is corrected
    // when it is read. After kOwnSize, then kFullScreen, then leaving full screen in the window,
    // this returns kOwnSize.
    if (m_displaySize == kFullScreen && !playerWindow().fullScreen())
        m_displaySize = m_windowedSize; // the viewer left full screen in the player
    return m_displaySize;
}

void Player64Control::setDisplaySize(int size) {
    m_displaySize = size;
    PlayerWindow& window = playerWindow();
    if (size == kFullScreen) {
        // This branch leaves m_windowedSize and the window's picture size as they were, which is
        // what displaySize() falls back on.
        window.setFullScreen(true);
        return;
    }
    // The number is stored as given, so an unlisted one reads back unchanged even though the
    // picture is shown as Fill.
    m_windowedSize = size;
    window.setFullScreen(false);
    window.setPictureSize(pictureSizeOf(size));
}

} // namespace kavo::media
