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

#include <string>

namespace kavo::media {

constexpr CLSID kPlayer64Clsid = ole::guid("{22D6F312-B0F6-11D0-94AB-0080C74C7E95}");

namespace player64 {
constexpr DISPID kVolume = 19;
constexpr DISPID kSetting23 = 23;
constexpr DISPID kSetting37 = 37;
constexpr DISPID kPictureWidth = 1001;
constexpr DISPID kPictureHeight = 1002;
constexpr DISPID kDuration = 1003;
constexpr DISPID kSetting1013 = 1013;
constexpr DISPID kSetting1014 = 1014;
constexpr DISPID kSetting1017 = 1017;
constexpr DISPID kSetting1021 = 1021;
constexpr DISPID kSetting1025 = 1025;
constexpr DISPID kAddress = 1026;
constexpr DISPID kPosition = 1027;
constexpr DISPID kRate = 1028;
constexpr DISPID kDisplaySize = 1032;
constexpr DISPID kBandwidth = 1037;
constexpr DISPID kSetting1045 = 1045;
constexpr DISPID kPlayState = 1068;
constexpr DISPID kBuffering = 1080;
constexpr DISPID kMute = 1089;
constexpr DISPID kSetting1108 = 1108;
constexpr DISPID kPlay = 2001;
constexpr DISPID kPause = 2002;
constexpr DISPID kStop = 2003;
constexpr DISPID kScanForward = 2024;
constexpr DISPID kScanBack = 2025;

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
    template <DISPID Id>
    bool flag() const
    {
        return m_flags[flagIndex(Id)];
    }
    template <DISPID Id>
    void setFlag(bool on)
    {
        m_flags[flagIndex(Id)] = on;
    }
    int setting37() const { return m_setting37; }
    void setSetting37(int value) { m_setting37 = value; }

private:
    static constexpr DISPID kFlagIds[] = {player64::kSetting23,   player64::kSetting1013,
                                          player64::kSetting1014, player64::kSetting1017,
                                          player64::kSetting1021, player64::kSetting1025,
                                          player64::kSetting1045, player64::kSetting1108};
    static constexpr int flagIndex(DISPID id)
    {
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
