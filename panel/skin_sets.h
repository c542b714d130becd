#pragma once
// The panel's button skins: the bitmap resources of the buttons, the 55 image sets a
// skinned button chooses from by its skin index, and the indexes the panel uses for each
// button. The sizes of the images (in res/bitmaps) are what a button takes on its first
// paint.

#include "platform/win32.h"

#include <array>
#include <optional>

namespace kavo::panel {

// Bitmap resources of the buttons. "Dark" images are the resting looks of the transport
// cluster, "lit" ones the looks under the mouse; "plain" and "lit" faces of the small
// buttons are white and grey.
namespace skin_bitmap {
// Bookmark slot 1; slots 2 to 10 follow from kBookmarkPlain2 in steps of two.
constexpr UINT kBookmarkPlain1 = 218;
constexpr UINT kBookmarkLit1 = 219;
constexpr UINT kBookmarkPlain2 = 221;
constexpr UINT kBookmarkLit2 = 222;
// Speed 0.5; the seven faster speeds follow in steps of two.
constexpr UINT kSpeedPlainFirst = 239;
constexpr UINT kSpeedLitFirst = 240;
constexpr UINT kArrowLeftWhite = 255;
constexpr UINT kArrowLeftGrey = 256;
constexpr UINT kArrowRightWhite = 257;
constexpr UINT kArrowRightGrey = 258;
constexpr UINT kFullSizeWhite = 259;
constexpr UINT kFullSizeGrey = 260;
constexpr UINT kStdSizeWhite = 261;
constexpr UINT kStdSizeGrey = 262;
constexpr UINT kSetupWhite = 263;
constexpr UINT kSetupGrey = 264;
constexpr UINT kShortWord = 266;
constexpr UINT kLongWord = 267;
constexpr UINT kPlayDark = 270;
constexpr UINT kPlayLit = 271;
constexpr UINT kPauseDark = 272;
constexpr UINT kPauseLit = 273;
constexpr UINT kForwardDark = 274;
constexpr UINT kForwardLit = 275;
constexpr UINT kRewindDark = 276;
constexpr UINT kRewindLit = 277;
constexpr UINT kFullScreenDark = 278;
constexpr UINT kFullScreenLit = 279;
constexpr UINT kStopDark = 280;
constexpr UINT kStopLit = 281;
constexpr UINT kCornerTopLeft = 282;
constexpr UINT kCornerTopRight = 283;
constexpr UINT kCornerBottomLeft = 284;
constexpr UINT kCornerBottomRight = 285;
constexpr UINT kSpeaker = 288;
constexpr UINT kSpeakerMuted = 289;
} // namespace skin_bitmap

// The four images of one skin, as bitmap resource numbers.
struct SkinSet {
    UINT normal;
    UINT pressed;
    UINT hover;
    UINT disabled;
    constexpr bool operator==(const SkinSet&) const = default;
};

constexpr UINT kSkinCount = 55;
constexpr int kBookmarkSlots = 10;
constexpr int kSpeedCount = 8;

// Skin indexes.
constexpr UINT kSkinPlay = 0;
constexpr UINT kSkinPause = 1;
constexpr UINT kSkinStop = 2;
constexpr UINT kSkinFullScreen = 3;
constexpr UINT kSkinForward = 4;
constexpr UINT kSkinRewind = 5;
constexpr UINT kSkinSpeaker = 6;
constexpr UINT kSkinSpeakerMuted = 7;
constexpr UINT kSkinFirstBookmark = 8;
constexpr UINT kSkinFirstSpeed = 28;
constexpr UINT kSkinArrowLeft = 44;
constexpr UINT kSkinArrowRight = 45;
constexpr UINT kSkinFullSize = 46;
constexpr UINT kSkinStdSize = 47;
constexpr UINT kSkinSetup = 48;
constexpr UINT kSkinCornerTopLeft = 49;
constexpr UINT kSkinCornerTopRight = 50;
constexpr UINT kSkinCornerBottomLeft = 51;
constexpr UINT kSkinCornerBottomRight = 52;
constexpr UINT kSkinShortWord = 53;
constexpr UINT kSkinLongWord = 54;

// The skin of bookmark slot `slot` (1 to 10): plain while the bookmark is empty, lit once
// it is set.
constexpr UINT bookmarkSkin(int slot, bool set) {
    return kSkinFirstBookmark + 2 * UINT(slot - 1) + (set ? 1 : 0);
}

// The skin of speed `speed` (0 to 7 for 0.5 to 2.0): plain, or lit when it is the chosen one.
constexpr UINT speedSkin(int speed, bool chosen) {
    return kSkinFirstSpeed + 2 * UINT(speed) + (chosen ? 1 : 0);
}

namespace detail {

constexpr SkinSet same(UINT id) {
    return {id, id, id, id};
}
// A resting image with another one pressed and under the mouse.
constexpr SkinSet lighting(UINT rest, UINT lit) {
    return {rest, lit, lit, rest};
}

constexpr UINT bookmarkPlain(int slot) {
    return slot == 1 ? skin_bitmap::kBookmarkPlain1
                     : skin_bitmap::kBookmarkPlain2 + 2 * UINT(slot - 2);
}
constexpr UINT bookmarkLit(int slot) {
    return slot == 1 ? skin_bitmap::kBookmarkLit1 : skin_bitmap::kBookmarkLit2 + 2 * UINT(slot - 2);
}
constexpr UINT speedPlain(int speed) {
    return skin_bitmap::kSpeedPlainFirst + 2 * UINT(speed);
}
constexpr UINT speedLit(int speed) {
    return skin_bitmap::kSpeedLitFirst + 2 * UINT(speed);
}

constexpr std::array<SkinSet, kSkinCount> makeSkinSets() {
    namespace b = skin_bitmap;
    std::array<SkinSet, kSkinCount> sets{};
    sets[kSkinPlay] = lighting(b::kPlayDark, b::kPlayLit);
    sets[kSkinPause] = lighting(b::kPauseDark, b::kPauseLit);
    sets[kSkinStop] = lighting(b::kStopDark, b::kStopLit);
    sets[kSkinFullScreen] = lighting(b::kFullScreenDark, b::kFullScreenLit);
    sets[kSkinForward] = lighting(b::kForwardDark, b::kForwardLit);
    sets[kSkinRewind] = lighting(b::kRewindDark, b::kRewindLit);
    sets[kSkinSpeaker] = same(b::kSpeaker);
    sets[kSkinSpeakerMuted] = same(b::kSpeakerMuted);
    // Plain small buttons show the grey face only while pressed; lit ones always.
    for (int slot = 1; slot <= kBookmarkSlots; ++slot) {
        const UINT plain = bookmarkPlain(slot), lit = bookmarkLit(slot);
        sets[bookmarkSkin(slot, false)] = {plain, lit, plain, plain};
        sets[bookmarkSkin(slot, true)] = same(lit);
    }
    for (int speed = 0; speed < kSpeedCount; ++speed) {
        const UINT plain = speedPlain(speed), lit = speedLit(speed);
        sets[speedSkin(speed, false)] = {plain, lit, plain, plain};
        sets[speedSkin(speed, true)] = same(lit);
    }
    sets[kSkinArrowLeft] = lighting(b::kArrowLeftGrey, b::kArrowLeftWhite);
    sets[kSkinArrowRight] = lighting(b::kArrowRightGrey, b::kArrowRightWhite);
    sets[kSkinFullSize] = lighting(b::kFullSizeGrey, b::kFullSizeWhite);
    sets[kSkinStdSize] = lighting(b::kStdSizeGrey, b::kStdSizeWhite);
    // The settings label is disabled in its white look.
    sets[kSkinSetup] = {b::kSetupGrey, b::kSetupWhite, b::kSetupWhite, b::kSetupWhite};
    sets[kSkinCornerTopLeft] = same(b::kCornerTopLeft);
    sets[kSkinCornerTopRight] = same(b::kCornerTopRight);
    sets[kSkinCornerBottomLeft] = same(b::kCornerBottomLeft);
    sets[kSkinCornerBottomRight] = same(b::kCornerBottomRight);
    sets[kSkinShortWord] = same(b::kShortWord);
    sets[kSkinLongWord] = same(b::kLongWord);
    return sets;
}

} // namespace detail

// Every skin, by index.
inline constexpr std::array<SkinSet, kSkinCount> kSkinSets = detail::makeSkinSets();

// The set of `index`; none outside 0 to 54.
constexpr std::optional<SkinSet> skinSet(UINT index) {
    if (index >= kSkinCount)
        return std::nullopt;
    return kSkinSets[index];
}

} // namespace kavo::panel
