#pragma once
// The control panel's fixed numbers: its template and the items of it,
// the skin indexes the panel gives its buttons, its timer, the speeds and the colours of its
// fields.

#include "platform/win32.h"

#include <array>

namespace kavo::panel {

constexpr UINT kPanelTemplate = 211;
constexpr UINT kBackgroundBitmap = 220;

// Items of template 211.
constexpr int kBufferingBarId = 226;
constexpr int kSeekSliderId = 227;
constexpr int kVolumeSliderId = 228;
constexpr int kUnitListId = 239;
constexpr int kMoveTimeEditId = 207;
constexpr int kStatusLineId = 235;
constexpr std::array<int, 3> kInfoLineIds = {236, 237, 238};
constexpr int kFourthNameId = 246;
constexpr int kBookmarkLabelId = 251;
constexpr int kSpeedLabelId = 252;
constexpr int kPlayId = 206;
constexpr int kFullScreenId = 208;
constexpr int kStopId = 209;
constexpr int kForwardId = 210;
constexpr int kBackwardId = 1000;
constexpr std::array<int, 4> kCornerIds = {256, 257, 258, 259};
constexpr int kFirstBookmarkId = 212; // slots 1 to 10 are 212 to 221
constexpr int kBookmarkSlots = 10;
constexpr std::array<int, 8> kSpeedIds = {222, 223, 224, 225, 229, 230, 231, 232};
constexpr int kJumpBackId = 233;
constexpr int kJumpForwardId = 234;
constexpr int kFullSizeId = 240;
constexpr int kStdSizeId = 241;
constexpr int kSetupId = 242;
constexpr int kMuteId = 243;
constexpr std::array<int, 4> kFrameIds = {247, 248, 249, 250};

// The speeds of the eight speed buttons, slowest first.
constexpr std::array<double, 8> kSpeeds = {0.5, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0};
constexpr int kNormalSpeedIndex = 2;

// Skin indexes (the button's image sets).
constexpr UINT kSkinPlayGlyph = 0;
constexpr UINT kSkinPauseGlyph = 1;
constexpr UINT kSkinStop = 2;
constexpr UINT kSkinFullScreen = 3;
constexpr UINT kSkinForward = 4;
constexpr UINT kSkinBackward = 5;
constexpr UINT kSkinSpeaker = 6;
constexpr UINT kSkinSpeakerMuted = 7;
constexpr UINT kSkinFirstBookmark = 8; // slot k: 8 + 2(k - 1) empty, one more when set
constexpr UINT kSkinFirstSpeed = 28;   // speed j: 28 + 2j, one more when chosen
constexpr UINT kSkinJumpBack = 44;
constexpr UINT kSkinJumpForward = 45;
constexpr UINT kSkinFullSize = 46;
constexpr UINT kSkinStdSize = 47;
constexpr UINT kSkinSetup = 48;
constexpr UINT kSkinFirstCorner = 49;

// Timer 10 feeds the buffering bar once a second.
constexpr UINT_PTR kBufferingTimerId = 10;
constexpr UINT kBufferingTimerPeriod = 1000;

// Seek slider 0..10000, page 10; volume slider 0..1000, page 1000, full at start.
constexpr int kSeekRange = 10000;
constexpr int kSeekPage = 10;
constexpr int kVolumeRange = 1000;
constexpr int kVolumePage = 1000;
constexpr UINT kChannelBitmap = 268;
constexpr UINT kThumbBitmap = 269;

// The fields merge with the background bitmap: its colour under black text.
constexpr COLORREF kPanelColor = RGB(178, 180, 165);
constexpr COLORREF kFieldTextColor = RGB(0, 0, 0);
constexpr int kMoveTimeLimit = 4;

} // namespace kavo::panel
