/*
 * Builds the control's bitmap table and paints single entries from it. The small factories at the
 * top bind a look, a text or a cluster piece into a closure, and buildTable stores these closures
 * beside number, size, depth and palette, so building the table paints nothing yet. The table is
 * made on the first call to skinBitmaps and shared from then on. paintSkinBitmap runs one entry's
 * closure on a canvas of that entry's size, and painters such as fill take their extent from that
 * canvas.
 */
#include "skin_bitmaps.h"

#include "cluster.h"
#include "colours.h"
#include "flat_button.h"
#include "glyphs.h"

#include <algorithm>
#include <cstdio>

namespace kavo::skinpaint {

namespace {

using Paint = std::function<void(Canvas&)>;

Paint fill(Rgb colour) {
    return [colour](Canvas& canvas) {
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), colour);
    };
}

// The closure copies look and text but holds the font by reference. The copies let callers pass
// strings from arrays local to buildTable; the font object must live as long as the table, which
// is kept until the program ends.
Paint flatText(FlatLook look, const Font& font, std::u32string text) {
    return [look, &font, text](Canvas& canvas) {
        paintFlatFace(canvas, look);
        // The interior is worked out from the canvas alone, not from the look, so the plain and
        // the lit image of a pair, being equal in size, centre their text in the same area.
        const Area inside = flatInterior(canvas);
        font.drawCentred(canvas, inside.x, inside.y, inside.width, inside.height, text, look.ink);
    };
}

Paint flatArrow(FlatLook look, bool pointsRight) {
    return [look, pointsRight](Canvas& canvas) {
        paintFlatFace(canvas, look);
        const Area inside = flatInterior(canvas);
        const Glyph& arrow = arrowGlyph();
        // The halves are integer divisions, so an odd spare pixel ends up right of or below the
        // arrow: 13 spare columns would leave 6 before it and 7 after. One glyph serves both
        // directions, with pointsRight handed on to drawGlyph.
        drawGlyph(canvas, inside.x + (inside.width - arrow.width()) / 2,
                  inside.y + (inside.height - arrow.height()) / 2, arrow, look.ink, pointsRight);
    };
}

// Captures by value, so the closure stays valid after the loop variable it was made from is gone.
// The default symbol serves callers with nothing to choose, such as the four corners.
Paint cluster(ClusterPiece piece, bool lit, CentreSymbol symbol = CentreSymbol::Play) {
    return [=](Canvas& canvas) { paintClusterPiece(canvas, piece, lit, symbol); };
}

void paintSpeaker(Canvas& canvas) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), kPanel);
    drawGlyph(canvas, 0, 0, speakerGlyph(), kDarkTone);
}

void paintMutedSpeaker(Canvas& canvas) {
    paintSpeaker(canvas);
    // Two parallel strokes one column apart make the bar two pixels thick. The coordinates are
    // fixed for the 14 by 11 image: they run from the bottom row 10 up to row 0 and end in the
    // last column, 13, so a change of size needs new end points.
    canvas.line(2, 10, 12, 0, kMuteRed);
    canvas.line(3, 10, 13, 0, kMuteRed);
}

// Channel of the sliders: a one-pixel dark frame around the light interior.
void paintChannel(Canvas& canvas) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), kLightTone);
    canvas.frameRect(0, 0, canvas.width(), canvas.height(), kChannelFrame);
}

// Slider thumb: the frame colour (also the column between the bars) is the transparent one,
// since the slider takes the colour of the top-left pixel as transparent.
void paintThumb(Canvas& canvas) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), kDarkTone);
    // On the 7 by 10 image the bars cover columns 1-2 and 4-5 in rows 1 to 8, which leaves columns
    // 0, 3 and 6 and the outer rows in the dark tone.
    canvas.fillRect(1, 1, 2, canvas.height() - 2, kThumbBar);
    canvas.fillRect(4, 1, 2, canvas.height() - 2, kThumbBar);
}

void paintWord(Canvas& canvas, std::u32string_view word) {
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), kWhite);
    smallFont().drawCentred(canvas, 0, 0, canvas.width(), canvas.height(), word, kLettering);
}

// Entries that come in pairs take two neighbouring numbers, but which state comes first varies:
// bookmarks and speeds put the plain face first and the lit one second, jump buttons and labels
// put the mouse-over face first, and cluster pieces the dark one.
std::vector<SkinBitmap> buildTable() {
    const Palette& mono = kMonoPalette;
    const Palette& skin = kSkinPalette;
    std::vector<SkinBitmap> table;
    table.push_back({1, 16, 15, 4, skin, "toolbox picture: plain light grey RGB(192,192,192)",
                     fill(kToolboxGrey)});

    // Bookmark slots 1 to 10 (slot 10 shows 0); 220, the panel background, sits between the
    // first pair and the rest.
    auto bookmark = [&](int id, int digit, bool lit) {
        // Makes a one-character string by offsetting from U'0', so digit has to be 0 to 9; slot 10
        // must be reduced before the call.
        const std::u32string text(1, static_cast<char32_t>(U'0' + digit));
        const std::string label = std::to_string(digit);
        if (lit) {
            table.push_back({id, 12, 12, 4, skin, "bookmark " + label + " set: light digit on grey",
                             flatText(litLook(), digitFont(), text)});
        } else {
            table.push_back({id, 12, 12, 1, mono,
                             "bookmark " + label + " plain: black digit on white in a black frame",
                             flatText(plainMonoLook(), digitFont(), text)});
        }
    };
    bookmark(218, 1, false);
    bookmark(219, 1, true);
    table.push_back(
        {220, 536, 132, 4, skin, "panel background: every pixel RGB(178,180,165)", fill(kPanel)});
    // Each slot takes two numbers from 221 on: slot 2 gets 221 and 222, slot 10 gets 237 and 238.
    // The remainder turns slot 10 into the digit 0 and leaves the others as they are.
    for (int slot = 2; slot <= 10; ++slot) {
        bookmark(221 + 2 * (slot - 2), slot % 10, false);
        bookmark(222 + 2 * (slot - 2), slot % 10, true);
    }

    // Speeds 0.5 to 2.0; normal speed shows the figure 1 alone on a narrower face.
    const std::u32string speeds[] = {U"0.5", U"0.8", U"1", U"1.2", U"1.4", U"1.6", U"1.8", U"2.0"};
    const std::string speedNames[] = {"0.5", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"};
    for (int j = 0; j < 8; ++j) {
        // Index 2 is normal speed in both arrays, so a speed inserted before it would move the
        // narrow width and the digit font to the wrong entry.
        const int width = j == 2 ? 14 : 17;
        const Font& font = j == 2 ? digitFont() : smallFont();
        const std::string shown = j == 2 ? "\"1\"" : speedNames[j];
        // Plain faces get the odd numbers and chosen ones the even: index 0 gives 239 and 240,
        // index 7 gives 253 and 254, right before the jump buttons at 255.
        table.push_back({239 + 2 * j, width, 12, 1, mono,
                         "speed " + speedNames[j] + " plain: " + shown + " black on white",
                         flatText(plainMonoLook(), font, speeds[j])});
        table.push_back({240 + 2 * j, width, 12, 4, skin,
                         "speed " + speedNames[j] + " chosen: " + shown + " light on grey",
                         flatText(litLook(), font, speeds[j])});
    }

    table.push_back({255, 23, 19, 4, skin, "jump back, under the mouse: black left arrow on white",
                     flatArrow(plainLook(kBlack), false)});
    table.push_back({256, 23, 19, 4, skin, "jump back, at rest: white left arrow on grey",
                     flatArrow(litLook(), false)});
    table.push_back({257, 23, 19, 4, skin,
                     "jump forward, under the mouse: black right arrow on white",
                     flatArrow(plainLook(kBlack), true)});
    table.push_back({258, 23, 19, 4, skin, "jump forward, at rest: white right arrow on grey",
                     flatArrow(litLook(), true)});
    const struct {
        int id;
        int width;
        std::u32string text;
        std::string name;
    } labels[] = {{259, 80, U"전체크기모드", "full-size mode"},
                  {261, 79, U"표준크기모드", "standard-size mode"},
                  {263, 39, U"설정", "settings"}};
    // Each label also fills the number after its own, so the ids in the array step by two: 259
    // covers 259 and 260.
    for (const auto& label : labels) {
        table.push_back({label.id, label.width, 20, 4, skin,
                         label.name + " label, under the mouse: dark lettering on white",
                         flatText(plainLook(kLettering), hangulFont(), label.text)});
        table.push_back({label.id + 1, label.width, 20, 4, skin,
                         label.name + " label, at rest: white lettering on grey",
                         flatText(litLook(), hangulFont(), label.text)});
    }

    table.push_back({266, 24, 12, 1, kLetteringPalette,
                     "the word \"Speed\", dark on white (unused)",
                     [](Canvas& canvas) { paintWord(canvas, U"Speed"); }});
    table.push_back(
        {267, 42, 9, 24, {}, "the word \"BookMark\", dark on white (unused)", [](Canvas& canvas) {
             paintWord(canvas, U"BookMark");
         }});
    table.push_back(
        {268, 72, 8, 8, skin, "slider channel: dark frame, light interior", paintChannel});
    table.push_back({269, 7, 10, 1, kThumbPalette,
                     "slider thumb: two bars in a frame of the transparent dark tone", paintThumb});

    const struct {
        int id;
        int width;
        int height;
        ClusterPiece piece;
        CentreSymbol symbol;
        std::string name;
    } pieces[] = {
        {270, 49, 47, ClusterPiece::PlayPause, CentreSymbol::Play, "play button"},
        {272, 49, 47, ClusterPiece::PlayPause, CentreSymbol::Pause, "pause button"},
        {274, 38, 47, ClusterPiece::FastForward, CentreSymbol::Play, "fast-forward piece"},
        {276, 40, 47, ClusterPiece::Rewind, CentreSymbol::Play, "rewind piece"},
        {278, 49, 24, ClusterPiece::FullScreen, CentreSymbol::Play, "full-screen piece"},
        {280, 49, 23, ClusterPiece::Stop, CentreSymbol::Play, "stop piece"},
    };
    for (const auto& p : pieces) {
        // Only the wording of the description depends on this; the painted colours follow from the
        // lit flag given to cluster.
        const bool centre = p.piece == ClusterPiece::PlayPause;
        table.push_back({p.id,
                         p.width,
                         p.height,
                         24,
                         {},
                         p.name + ", dark",
                         cluster(p.piece, false, p.symbol)});
        table.push_back({p.id + 1,
                         p.width,
                         p.height,
                         24,
                         {},
                         p.name + (centre ? ", yellow-green" : ", orange"),
                         cluster(p.piece, true, p.symbol)});
    }
    // Corners have a single image each, painted unlit. Their sizes fit the pieces above as a grid
    // of three columns, 40, 49 and 38 wide, and three rows, 24, 47 and 23 high, 127 by 94 in all,
    // so resizing one cell means resizing its row or column.
    table.push_back({282,
                     40,
                     24,
                     24,
                     {},
                     "cluster corner, top left, diagonal groove",
                     cluster(ClusterPiece::TopLeft, false)});
    table.push_back({283,
                     38,
                     24,
                     24,
                     {},
                     "cluster corner, top right, diagonal groove",
                     cluster(ClusterPiece::TopRight, false)});
    table.push_back({284,
                     40,
                     23,
                     24,
                     {},
                     "cluster corner, bottom left, diagonal groove",
                     cluster(ClusterPiece::BottomLeft, false)});
    table.push_back({285,
                     38,
                     23,
                     24,
                     {},
                     "cluster corner, bottom right, diagonal groove",
                     cluster(ClusterPiece::BottomRight, false)});

    table.push_back({288, 14, 11, 4, skin, "speaker with sound waves", paintSpeaker});
    table.push_back({289, 14, 11, 4, skin, "speaker struck through in red", paintMutedSpeaker});
    table.push_back(
        {290, 8, 4, 1, kBandPalette, "slider fill band: solid dark tone", fill(kDarkTone)});

    // Keeps the increasing order the header promises, wherever a new entry is added above. Equal
    // numbers would end up in no particular order, so each id must be used once.
    std::sort(table.begin(), table.end(),
              [](const SkinBitmap& a, const SkinBitmap& b) { return a.id < b.id; });
    return table;
}

} // namespace

const std::vector<SkinBitmap>& skinBitmaps() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid until program exit.
    static const std::vector<SkinBitmap> table = buildTable();
    return table;
}

Canvas paintSkinBitmap(const SkinBitmap& bitmap) {
    // Only the size is taken from the entry here; depth and palette play no part in painting, so
    // the result is a plain canvas not yet reduced to the colour table.
    Canvas canvas(bitmap.width, bitmap.height, kPanel);
    bitmap.paint(canvas);
    return canvas;
}

std::string skinBitmapFileName(int id) {
    // Sixteen bytes hold even the longest 32-bit value, eleven characters with its sign, plus
    // ".bmp" and the terminator. Shorter numbers are padded, so 1 gives "001.bmp".
    char name[16];
    std::snprintf(name, sizeof name, "%03d.bmp", id);
    return name;
}

} // namespace kavo::skinpaint
