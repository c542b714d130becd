#pragma once
// The 6.4 player control: a window showing the picture and one flat dispatch interface,
// with its own play-state numbering (play_state.h) and display sizes: 0 the picture's own
// size, 1 half, 2 double, 3 full screen, 4 fit to the window (other values are remembered and
// fill the window). The nine start-up settings are kept as given.
//
// Opening an address leaves the media ready; play starts it. Puts of properties that are not
// listed are accepted and given back by later gets.
//
// Threading: the user-interface thread (the platform's one).

#include "platform/media/hosted_player.h"
#include "platform/media/remembered_properties.h"
#include "platform/ole/com_object.h"
#include "platform/ole/guid.h"

#include "player64_interface.h"

#include <string>

namespace kavo::media {

constexpr CLSID kPlayer64Clsid = idl::Player64Lib::Player64::kClsid;

// Short names of the dispatch members (player64.idl) and the display sizes.
namespace player64 {
namespace described = idl::Player64Lib::Player;
constexpr DISPID kVolume = described::Volume;
constexpr DISPID kSetting23 = described::Setting23;
constexpr DISPID kSetting37 = described::Setting37;
constexpr DISPID kPictureWidth = described::PictureWidth;
constexpr DISPID kPictureHeight = described::PictureHeight;
constexpr DISPID kDuration = described::Duration;
constexpr DISPID kSetting1013 = described::Setting1013;
constexpr DISPID kSetting1014 = described::Setting1014;
constexpr DISPID kSetting1017 = described::Setting1017;
constexpr DISPID kSetting1021 = described::Setting1021;
constexpr DISPID kSetting1025 = described::Setting1025;
constexpr DISPID kAddress = described::Address;
constexpr DISPID kPosition = described::Position;
constexpr DISPID kRate = described::Rate;
constexpr DISPID kDisplaySize = described::DisplaySize;
constexpr DISPID kBandwidth = described::Bandwidth;
constexpr DISPID kSetting1045 = described::Setting1045;
constexpr DISPID kPlayState = described::PlayState;
constexpr DISPID kBuffering = described::Buffering;
constexpr DISPID kMute = described::Mute;
constexpr DISPID kSetting1108 = described::Setting1108;
constexpr DISPID kPlay = described::Play;
constexpr DISPID kPause = described::Pause;
constexpr DISPID kStop = described::Stop;
constexpr DISPID kScanForward = described::ScanForward;
constexpr DISPID kScanBack = described::ScanBack;

constexpr int kOwnSize = 0;
constexpr int kHalfSize = 1;
constexpr int kDoubleSize = 2;
constexpr int kFullScreen = 3;
constexpr int kFitToSize = 4;
} // namespace player64

class Player64Control
    : public ole::ComObject<Player64Control, RememberingDispatch<Player64Control>, HostedPlayer> {
public:
    Player64Control() { setDisplaySize(player64::kOwnSize); }
    static const ole::DispatchTable<Player64Control>& dispatchTable();

    std::string address() const { return m_address; }
    void setAddress(const std::string& address);
    void play() { player().play(); }
    void pause() { player().pause(); }
    void stop() { player().stop(); }
    void scanForward() { player().scanForward(); }
    void scanBack() { player().scanReverse(); }
    double position() { return player().position(); }
    void setPosition(double seconds) { player().setPosition(seconds); }
    double duration() { return player().duration(); }
    int pictureWidth() { return player().pictureWidth(); }
    int pictureHeight() { return player().pictureHeight(); }
    int playState();
    int buffering() { return player().bufferingProgress(); }
    int bandwidth() { return player().bandwidth(); }
    int volume() { return player().volume(); }
    void setVolume(int volume) { player().setVolume(volume); }
    bool mute() { return player().mute(); }
    void setMute(bool on) { player().setMute(on); }
    double rate() { return player().rate(); }
    void setRate(double rate) { player().setRate(rate); }
    // Reads 3 while full screen is on; once the viewer has left it, the size from before.
    int displaySize();
    void setDisplaySize(int size);

    // The start-up settings, kept as given.
    template <DISPID Id> bool flag() const { return m_flags[flagIndex(Id)]; }
    template <DISPID Id> void setFlag(bool on) { m_flags[flagIndex(Id)] = on; }
    int setting37() const { return m_setting37; }
    void setSetting37(int value) { m_setting37 = value; }

private:
    static constexpr DISPID kFlagIds[] = {player64::kSetting23,   player64::kSetting1013,
                                          player64::kSetting1014, player64::kSetting1017,
                                          player64::kSetting1021, player64::kSetting1025,
                                          player64::kSetting1045, player64::kSetting1108};
    static constexpr int flagIndex(DISPID id) {
        for (int i = 0; i < int(std::size(kFlagIds)); ++i)
            if (kFlagIds[i] == id)
                return i;
        return 0;
    }

    std::string m_address;
    int m_displaySize = player64::kOwnSize;
    int m_windowedSize = player64::kOwnSize; // the last size other than full screen
    bool m_flags[std::size(kFlagIds)] = {};
    int m_setting37 = 0;
};

} // namespace kavo::media
