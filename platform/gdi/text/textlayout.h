#pragma once
// Lays code-page-949 text out in lines the way DrawText does: "&" prefixes, line breaks at
// "\r\n", "\n" and "\r", tab expansion, and word breaking. A line is broken after a run of
// blanks, and between two full-width (two-byte) characters unless that is switched off; a
// word wider than the line is never split and overflows it. Blanks at a wrapping break are
// not part of either line.

#include "platform/gdi/text/cp949chars.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kavo::gdi {

struct PlacedChar {
    TextChar ch;
    int x = 0; // pen position from the start of the line
    int advance = 0;
    bool underlined = false; // it followed a "&" prefix
};

struct TextLine {
    std::vector<PlacedChar> chars;
    int width = 0;
};

struct LayoutOptions {
    bool singleLine = false;
    bool wordBreak = false;
    bool prefixes = true; // "&x" underlines x, "&&" is "&"
    bool showPrefixUnderline = true;
    bool fullWidthBreaks = true; // a line may break between two-byte characters
    bool expandTabs = false;
    int tabWidth = 64; // pixels between tab stops
    int maxWidth = 0;  // for word breaking
};

using AdvanceOf = std::function<int(const TextChar&)>;

std::vector<TextLine> layOutText(std::string_view text, const LayoutOptions& options,
                                 const AdvanceOf& advanceOf);

} // namespace kavo::gdi
