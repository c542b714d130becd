#include "platform/gdi/syscolors.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/gdi.h"

#include <array>
#include <mutex>

namespace kavo::gdi {

namespace {

constexpr std::array<COLORREF, kSysColorCount> kClassic{
    RGB(212, 208, 200), // COLOR_SCROLLBAR
    RGB(58, 110, 165),  // COLOR_BACKGROUND
    RGB(10, 36, 106),   // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(212, 208, 200), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(212, 208, 200), // COLOR_ACTIVEBORDER
    RGB(212, 208, 200), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(10, 36, 106),   // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(212, 208, 200), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),    // COLOR_3DDKSHADOW
    RGB(212, 208, 200), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(0, 0, 0),       // 25 has no colour
    RGB(0, 0, 128),     // COLOR_HOTLIGHT
    RGB(166, 202, 240), // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192), // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),   // COLOR_MENUHILIGHT
    RGB(212, 208, 200), // COLOR_MENUBAR
};

} // namespace

COLORREF sysColor(int index) {
    return index >= 0 && index < kSysColorCount ? kClassic[std::size_t(index)] : 0;
}

} // namespace kavo::gdi

DWORD GetSysColor(int index) {
    return kavo::gdi::sysColor(index);
}

HBRUSH GetSysColorBrush(int index) {
    using namespace kavo::gdi;
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    static std::mutex mutex;
    static std::array<HBRUSH, kSysColorCount> brushes{};
    std::lock_guard lock(mutex);
    if (!brushes[std::size_t(index)]) {
        auto brush = std::make_unique<Brush>(Brush::Style::Solid, sysColor(index));
        brush->markStock(); // system colour brushes belong to the system
        brushes[std::size_t(index)] = static_cast<HBRUSH>(registerObject(std::move(brush)));
    }
    return brushes[std::size_t(index)];
}
