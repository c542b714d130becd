#pragma once
// The two ways a BMP file becomes a skin image:
//   - the file path: CDibImage reads the file itself (Load, ReadFrom), 40-byte headers only;
//   - the resource path: the resource packer turns the file into an RT_BITMAP resource, and
//     CDibImage loads that resource with LoadImage and copies it (LoadFromResource), as the
//     panel loads its background and button bitmaps.
// Both read regular files only: a folder, a pipe or a device is refused without being opened
// for reading in a way that could block.

#include "skin/dib_image.h"

#include <string>

namespace kavo::bmp {

enum class ImagePath { File, Resource };

struct LoadOutcome {
    bool loaded = false;
    // Not loaded: whether the file was read and refused, or could not be read at all.
    bool refused = false;
    // Not loaded: one line, without a newline: the refusal's reason, or what keeps the file
    // from being read ("cannot be opened", "is not a regular file").
    std::string text;
};

// Loads the BMP file at `path` into `image` the way `how` does.
LoadOutcome loadImage(const std::string& path, ImagePath how, CDibImage& image);

// "PATH is refused: REASON" or "PATH cannot be opened", for messages.
std::string describeFailure(const std::string& path, const LoadOutcome& outcome);

const char* pathName(ImagePath how);

} // namespace kavo::bmp
