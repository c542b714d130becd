#pragma once
// Percent-encoding: every byte that `keep` refuses becomes "%XX" (upper-case hexadecimal).

#include <string>
#include <string_view>

namespace kavo::collector {

std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char));

} // namespace kavo::collector
