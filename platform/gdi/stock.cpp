/*
 * Makes the shared stock objects on demand and keeps their handles in one process-wide table.
 * stockObject checks the slot of an index under the table's mutex and, if it is empty, tries
 * makeStock and then makeStockFont. registerStockObject fills a slot from outside, which works
 * only while that slot is still empty. The default bitmap has a slot of its own because no index
 * names it.
 */
#include "platform/gdi/stock.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/pen.h"

#include <array>
#include <cstring>
#include <mutex>

#if __has_include("platform/gdi/text/fontcache.h")
#include "platform/gdi/text/fontcache.h"
// Without the font header makeStockFont returns nullptr, and a font index has an object only if
// registerStockObject supplied one.
#define KAVO_GDI_HAS_FONTS 1
#endif

namespace kavo::gdi {

namespace {

// DC_PEN is the highest index served, so the table has a slot for each index from 0 up to it.
constexpr int kStockCount = DC_PEN + 1;

struct StockTable {
    std::mutex mutex;
    std::array<HGDIOBJ, kStockCount> objects{};
    HGDIOBJ bitmap = nullptr;
};

StockTable& table() {
    // Never destroyed, so the table can still be used while other static objects are being torn
    // down.
    static StockTable* instance = new StockTable; // lives as long as the process
    return *instance;
}

HGDIOBJ registerStock(std::unique_ptr<GdiObject> object) {
    // Marked before the move, since the pointer is given up on the next line.
    object->markStock();
    return registerObject(std::move(object));
}

std::unique_ptr<GdiObject> makeStock(int index) {
    auto brush = [](COLORREF c) { return std::make_unique<Brush>(Brush::Style::Solid, c); };
    switch (index) {
    case WHITE_BRUSH:
        return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return brush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return brush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return brush(RGB(0, 0, 0));
    case NULL_BRUSH:
        return std::make_unique<Brush>(Brush::Style::Null, 0);
    case DC_BRUSH:
        return brush(RGB(255, 255, 255));
    case WHITE_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return std::make_unique<Pen>(PS_NULL, 0, RGB(0, 0, 0));
    case DC_PEN:
        return std::make_unique<Pen>(PS_SOLID, 0, RGB(0, 0, 0));
    case DEFAULT_PALETTE:
        return std::make_unique<Palette>(defaultPaletteEntries());
    default:
        return nullptr; // fonts: see makeStockFont
    }
}

// The stock fonts are fonts of the text layer: the variable-pitch ones are the default GUI
// font, the fixed-pitch ones the same size in a fixed-pitch face.
HGDIOBJ makeStockFont(int index) {
#ifdef KAVO_GDI_HAS_FONTS
    LOGFONTA logFont = defaultGuiLogFont();
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        static constexpr char kFixedFace[] = "Courier New";
        // Clearing the field first leaves no tail of the longer default name behind; the copy
        // below includes the terminating zero.
        std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
        std::memcpy(logFont.lfFaceName, kFixedFace, sizeof kFixedFace);
        logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    }
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        break;
    default:
        return nullptr;
    }
    // CreateFontIndirectA returns a handle rather than an object, so the font is looked up again
    // to be marked, instead of passing through registerStock.
    HGDIOBJ font = CreateFontIndirectA(&logFont);
    if (GdiObject* object = lookupObject(font))
        object->markStock();
    return font;
#else
    return nullptr;
#endif
}

} // namespace

HGDIOBJ stockObject(int index) {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    auto& t = table();
    // Held while the object is made, so two threads asking first for the same index get one
    // object. The mutex is not recursive: nothing called below may ask for a stock object on the
    // same thread.
    std::lock_guard lock(t.mutex);
    if (!t.objects[index]) {
        // An index that neither function knows leaves its slot null, so it is tried again on the
        // next call.
        if (auto object = makeStock(index))
            t.objects[index] = registerStock(std::move(object));
        else
            t.objects[index] = makeStockFont(index);
    }
    return t.objects[index];
}

void registerStockObject(int index, std::unique_ptr<GdiObject> object) {
    if (index < 0 || index >= kStockCount || !object)
        return;
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (!t.objects[index])
        t.objects[index] = registerStock(std::move(object));
}

HGDIOBJ defaultBitmap() {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (!t.bitmap)
        t.bitmap = registerStock(Bitmap::createDevice(1, 1, 1));
    return t.bitmap;
}

} // namespace kavo::gdi

HGDIOBJ GetStockObject(int index) {
    return kavo::gdi::stockObject(index);
}
