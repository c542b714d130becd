#pragma once
// Addresses as a request line or a URI carries them: every byte that is not printable ASCII
// (controls, the blank, DEL and bytes beyond ASCII such as Korean file names) written as %XX,
// every other byte as it is.

#include <string>
#include <string_view>

namespace kavo {

std::string percentEncodeUnsafe(std::string_view text);

} // namespace kavo
