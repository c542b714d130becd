#pragma once
// ASCII-only text helpers for markup, addresses and protocol text (never for page text,
// which may be Korean).

#include <string>

namespace kavo::host {

std::string asciiLower(std::string text);
std::string asciiUpper(std::string text);
// 0..15 for a hexadecimal digit, -1 otherwise.
int hexDigitValue(char c);
// %XX sequences decoded (a malformed one is kept as it is); with `plusIsSpace`, as form data
// is decoded, '+' becomes a space.
std::string percentDecoded(const std::string& text, bool plusIsSpace);

} // namespace kavo::host
