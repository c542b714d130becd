#pragma once
// Writes a surface as an 8-bit RGB PNG file (tests save what they saw with it).

#include "platform/gdi/surface.h"

#include <string>

namespace kavo::gdi {

// Returns an empty string once every byte is written and the file is closed without error,
// else the reason the file could not be written (a file cut short may then be left).
std::string writePng(const Surface& surface, const std::string& path);

} // namespace kavo::gdi
