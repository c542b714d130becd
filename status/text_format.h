#pragma once
// printf-style formatting into a string of any length.

#include <string>

namespace kavo::status {

std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kavo::status
