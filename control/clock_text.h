#pragma once
// Clock texts hh:mm:ss: of a playback time, of a player's own mm:ss text, of a bookmark
// given in seconds, and back from a bookmark clock to seconds. Texts are code page 949.

#include <string>
#include <string_view>

namespace kavo::control {

// Whole seconds of `seconds` as hh:mm:ss (three hour digits from 100 hours); empty for 0 or less.
std::string clockText(double seconds);
// A player's position text: "00:" goes in front of a text of exactly 5 characters (mm:ss).
std::string withHours(std::string text);
// A bookmark from a text of seconds: blanks removed; empty or "0" gives no bookmark, otherwise
// the leading decimal integer (0 without digits) as hh:mm:ss.
std::string bookmarkClockText(std::string_view seconds);
// The position of a bookmark clock hh:mm:ss in seconds; hours may have more than two digits.
int bookmarkSeconds(std::string_view clock);

} // namespace kavo::control
