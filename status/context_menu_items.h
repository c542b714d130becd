#pragma once
// The right-button menu's command identifiers and the items added to it each time it opens:
// the two jump items at the end of the popup and the bookmark items of the "BMark" submenu,
// whose text is the bookmark's clock text "hh:mm:ss".

#include "control/constants.h"
#include "platform/base/types.h"

#include <string>
#include <string_view>

namespace kavo::status {

constexpr int kContextMenuResource = 202;
constexpr int kContextMenuPopupPosition = 0;
constexpr int kBookmarkSubmenuPosition = 6;

constexpr UINT kCommandPlay = 32768;
constexpr UINT kCommandPause = 32769;
constexpr UINT kCommandStop = 32770;
constexpr UINT kCommandFullScreen = 32775;
constexpr UINT kCommandLeaveFullScreen = 32776;
constexpr UINT kCommandOwnSize = 32777;
constexpr UINT kCommandDoubleSize = 32778;
constexpr UINT kCommandAddBookmark = 32779;
constexpr UINT kCommandLouder = 32783;
constexpr UINT kCommandSofter = 32784;
constexpr UINT kCommandMute = 32785;
constexpr UINT kCommandFillWindow = 32786;

using kavo::control::kFirstBookmarkCommand;
using kavo::control::kJumpBackCommand;
using kavo::control::kJumpForwardCommand;
using kavo::control::kLastBookmarkCommand;

// Bookmark items are read back into a buffer of this many characters.
constexpr int kMenuTextCapacity = 256;

namespace context_menu_items {

// The two jump items with the jump step: "30초후이동  &->", "30초전이동  &<-" (CP949).
std::string jumpForwardText(int moveTime);
std::string jumpBackText(int moveTime);
// The commands that OnCommand carries out itself: the bookmark and jump items.
bool isRunTimeCommand(UINT id);
// The position a bookmark item's text names: characters 0..1 hours, 3..4 minutes, 6..7
// seconds, each read as atoi reads it (non-digits give 0, missing characters too).
int bookmarkSeconds(std::string_view itemText);

} // namespace context_menu_items

} // namespace kavo::status
