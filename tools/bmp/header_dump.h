#pragma once
// The header fields of a BMP file as they stand in it, read without the loader: the file
// header, then the BITMAPINFOHEADER fields (or those of the 12-byte core header), each on a
// line of its own; fields the file is too short for are left out and the cut is said.

#include <iosfwd>
#include <span>

namespace kavo::bmp {

void dumpHeaders(std::span<const unsigned char> file, std::ostream& out);

} // namespace kavo::bmp
