#pragma once
// The version 7 and later player control: a window showing the picture and a dispatch
// interface with the sub-objects `controls`, `settings`, `currentMedia` and `network`, each
// handed out anew for every get and holding the control alive while it lives.
//
// Opening an address (URL put) leaves the media ready; play starts it. Puts of properties that
// are not listed are accepted and given back by later gets.
//
// Threading: the user-interface thread (the platform's one).

#include "platform/media/hosted_player.h"
#include "platform/media/remembered_properties.h"
#include "platform/ole/com_object.h"
#include "platform/ole/guid.h"

#include "player7_interface.h"

#include <map>
#include <string>

namespace kavo::media {

constexpr CLSID kPlayer7Clsid = idl::Player7Lib::Player7::kClsid;

// Short names of the control's and its sub-objects' dispatch members (player7.idl).
namespace player7 {
namespace described = idl::Player7Lib;
constexpr DISPID kUrl = described::Player::URL;
constexpr DISPID kControls = described::Player::controls;
constexpr DISPID kSettings = described::Player::settings;
constexpr DISPID kCurrentMedia = described::Player::currentMedia;
constexpr DISPID kNetwork = described::Player::network;
constexpr DISPID kPlayState = described::Player::playState;
constexpr DISPID kFullScreen = described::Player::fullScreen;
constexpr DISPID kEnableContextMenu = described::Player::enableContextMenu;
constexpr DISPID kUiMode = described::Player::uiMode;
constexpr DISPID kStretchToFit = described::Player::stretchToFit;

constexpr DISPID kPlay = described::Controls::play;
constexpr DISPID kStop = described::Controls::stop;
constexpr DISPID kPause = described::Controls::pause;
constexpr DISPID kScanForward = described::Controls::scanForward;
constexpr DISPID kScanBack = described::Controls::scanBack;
constexpr DISPID kPosition = described::Controls::position;
constexpr DISPID kPositionText = described::Controls::positionText;

constexpr DISPID kMute = described::Settings::mute;
constexpr DISPID kRate = described::Settings::rate;
constexpr DISPID kVolume = described::Settings::volume;

constexpr DISPID kPictureWidth = described::CurrentMedia::pictureWidth;
constexpr DISPID kPictureHeight = described::CurrentMedia::pictureHeight;
constexpr DISPID kDuration = described::CurrentMedia::duration;
constexpr DISPID kDurationText = described::CurrentMedia::durationText;

constexpr DISPID kBandwidth = described::Network::bandwidth;
constexpr DISPID kBuffering = described::Network::buffering;
} // namespace player7

class Player7Control
    : public ole::ComObject<Player7Control, RememberingDispatch<Player7Control>, HostedPlayer> {
public:
    // The picture keeps its own size until stretchToFit is put; stretched, in full screen
    // too, it keeps its proportions, with black bars beside or above and below it.
    Player7Control() {
        playerWindow().setPictureSize(PictureSize::Own);
        playerWindow().setFullScreenPictureSize(PictureSize::Fit);
    }
    static const ole::DispatchTable<Player7Control>& dispatchTable();

    // The remembered values of the sub-object handed out for `kind` (controls, settings, ...).
    RememberedProperties& partMemory(DISPID kind) { return m_partMemory[kind]; }

    std::string url() const { return m_url; }
    void setUrl(const std::string& url);
    IDispatch* controls();
    IDispatch* settings();
    IDispatch* currentMedia();
    IDispatch* network();
    int playState() { return player().playState(); }
    bool fullScreen() { return playerWindow().fullScreen(); }
    void setFullScreen(bool on) { playerWindow().setFullScreen(on); }
    bool enableContextMenu() const { return m_enableContextMenu; }
    void setEnableContextMenu(bool on) { m_enableContextMenu = on; }
    std::string uiMode() const { return m_uiMode; }
    void setUiMode(const std::string& mode) { m_uiMode = mode; }
    bool stretchToFit() { return playerWindow().pictureSize() == PictureSize::Fit; }
    void setStretchToFit(bool on) {
        playerWindow().setPictureSize(on ? PictureSize::Fit : PictureSize::Own);
    }

private:
    std::map<DISPID, RememberedProperties> m_partMemory;
    std::string m_url;
    bool m_enableContextMenu = true;
    std::string m_uiMode = "full";
};

} // namespace kavo::media
