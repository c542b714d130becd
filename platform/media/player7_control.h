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

#include <map>
#include <string>

namespace kavo::media {

constexpr CLSID kPlayer7Clsid = ole::guid("{6BF52A52-394A-11D3-B153-00C04F79FAA6}");

// Dispatch identifiers of the control and its sub-objects.
namespace player7 {
constexpr DISPID kUrl = 1;
constexpr DISPID kControls = 4;
constexpr DISPID kSettings = 5;
constexpr DISPID kCurrentMedia = 6;
constexpr DISPID kNetwork = 7;
constexpr DISPID kPlayState = 10;
constexpr DISPID kFullScreen = 21;
constexpr DISPID kEnableContextMenu = 22;
constexpr DISPID kUiMode = 23;
constexpr DISPID kStretchToFit = 24;

constexpr DISPID kPlay = 51;
constexpr DISPID kStop = 52;
constexpr DISPID kPause = 53;
constexpr DISPID kScanForward = 54;
constexpr DISPID kScanBack = 55;
constexpr DISPID kPosition = 56;
constexpr DISPID kPositionText = 57;

constexpr DISPID kMute = 104;
constexpr DISPID kRate = 106;
constexpr DISPID kVolume = 107;

constexpr DISPID kPictureWidth = 752;
constexpr DISPID kPictureHeight = 753;
constexpr DISPID kDuration = 757;
constexpr DISPID kDurationText = 758;

constexpr DISPID kBandwidth = 801;
constexpr DISPID kBuffering = 808;
} // namespace player7

class Player7Control
    : public ole::ComObject<Player7Control, RememberingDispatch<Player7Control>, HostedPlayer> {
public:
    // The picture keeps its own size until stretchToFit is put.
    Player7Control() { playerWindow().setPictureSize(PictureSize::Own); }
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
    bool stretchToFit() { return playerWindow().pictureSize() == PictureSize::Fill; }
    void setStretchToFit(bool on)
    {
        playerWindow().setPictureSize(on ? PictureSize::Fill : PictureSize::Own);
    }

private:
    std::map<DISPID, RememberedProperties> m_partMemory;
    std::string m_url;
    bool m_enableContextMenu = true;
    std::string m_uiMode = "full";
};

} // namespace kavo::media
