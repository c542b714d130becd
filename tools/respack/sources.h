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

} // namespace kavo::respack
