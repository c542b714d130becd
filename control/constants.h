#pragma once
// The control's fixed numbers: window messages, child and timer identifiers, resource
// numbers, player classes and dispatch identifiers, registry answers and the text colours.
// Dispatch and event identifiers of the control's own interfaces come from the generated
// interface header, not from here.

#include "platform/ole/guid.h"
#include "platform/win32.h"

namespace kavo::control {

// Layout.
constexpr int kPanelHeight = 163;

// Messages sent to the control window by the player window and the full-screen hook.
constexpr UINT WM_PLAYER_RCLICK = WM_USER + 1;
constexpr UINT WM_FULLSCREEN_DBLCLK = WM_USER + 2;
constexpr UINT WM_PLAYER_DBLCLK = WM_USER + 3;
constexpr UINT WM_FULLSCREEN_RCLICK = WM_USER + 4;
constexpr UINT WM_FULLSCREEN_KEYDOWN = WM_USER + 5;

// Commands of the right-button menu that the control carries out itself.
constexpr UINT kFirstBookmarkCommand = 4000;
constexpr UINT kLastBookmarkCommand = 4100;
constexpr UINT kJumpForwardCommand = 5000;
constexpr UINT kJumpBackCommand = 5001;

// Child windows and timers.
constexpr UINT kWmpPlayerId = 1000;
constexpr UINT kMediaPlayerId = 100;
constexpr UINT_PTR kStatusTimerId = 10;
// FileOpen calls that wait their turn behind one in progress, at most, in one chain.
constexpr std::size_t kMaxChainedOpens = 64;
constexpr UINT kStatusTimerPeriod = 1000;

// Resources.
constexpr UINT kIdleBitmap = 1;
constexpr UINT kToolboxBitmap = 1;
constexpr UINT kTypeNameString = 1;
constexpr UINT kPageTypeNameString = 2;
constexpr UINT kPageCaptionString = 200;
constexpr UINT kAboutTemplate = 1;
constexpr UINT kPropPageTemplate = 200;
constexpr UINT kKeyHelpTemplate = 207;

// Registration and the container's questions.
constexpr WORD kVersionMajor = 1;
constexpr WORD kVersionMinor = 0;
constexpr DWORD kMiscStatus = 0x20191;
constexpr DWORD kSafeForScripting = 3;

// The two media players.
constexpr int kPlayerNone = 0;
constexpr int kPlayer64 = 6;
constexpr int kPlayer7 = 9;
constexpr CLSID kWmpPlayerClsid = kavo::ole::guid("{6BF52A52-394A-11D3-B153-00C04F79FAA6}");
constexpr CLSID kMediaPlayerClsid = kavo::ole::guid("{22D6F312-B0F6-11D0-94AB-0080C74C7E95}");

// Volume scale of the control: -3000 (quietest) to 0 (loudest).
constexpr int kVolumeMin = -3000;
constexpr int kVolumeMax = 0;
constexpr int kVolumeStep = 30;
// The panel's volume slider counts 0..1000: one slider step is three levels.
constexpr int kVolumeSliderScale = 3;

// Text colour codes of the idle screen, by index.
constexpr COLORREF kTextColors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0),
                                    RGB(0, 0, 255), RGB(0, 255, 255)};

constexpr int kTenths = 10;
constexpr int kBookmarks = 10;

} // namespace kavo::control
