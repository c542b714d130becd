#pragma once
// Readers of the resource files of a res/ folder (formats in README.md). Each throws
// SourceError naming the file and line of the first fault.

#include "platform/kernel/templates.h"

#include <map>
#include <string>
#include <vector>

namespace kavo::respack {

// UTF-8 to UTF-16; malformed UTF-8 is a SourceError at `where`.
std::u16string utf8ToUtf16(const std::string& text, const std::string& where);

kernel::DialogTemplate readDialog(const std::string& text, const std::string& fileName);
kernel::MenuTemplate readMenu(const std::string& text, const std::string& fileName);
std::map<WORD, std::u16string> readStrings(const std::string& text, const std::string& fileName);
kernel::VersionInfo readVersion(const std::string& text, const std::string& fileName);
// A BMP file as RT_BITMAP holds it: the DIB without the 14-byte file header, with the pixels
// directly after the colour table.
std::vector<BYTE> readBitmap(const std::vector<BYTE>& file, const std::string& fileName);

// One image of an icon file: its directory entry and its bytes (a DIB with the colour and
// mask rows, or a PNG), as RT_ICON holds it.
struct IconImage {
    BYTE width = 0, height = 0, colorCount = 0;
    WORD planes = 0, bitCount = 0;
    std::vector<BYTE> data;
};
std::vector<IconImage> readIcon(const std::vector<BYTE>& file, const std::string& fileName);

} // namespace kavo::respack
