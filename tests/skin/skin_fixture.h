#pragma once
// A test desktop with a parent window that records what the sliders tell it (their panel
// messages with wParam, and the standard trackbar's WM_HSCROLL codes), and sliders attached
// to standard trackbar windows as the panel attaches them to its dialog items.

#include "panel/panel_messages.h"
#include "panel/seek_slider.h"
#include "panel/volume_slider.h"
#include "skin/slider_skin.h"
#include "tests/support/desktop.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kavo::skin::testing {

// The panel's skin and sizes.
constexpr UINT kPanelOptions = SKIN_HSTRETCH | SKIN_HMARGIN;
constexpr int kSeekWidth = 406;
constexpr int kVolumeWidth = 83;
constexpr int kSliderHeight = 20;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_BOTH | TBS_NOTICKS;

struct Note {
    UINT message;
    WPARAM wParam;
    bool operator==(const Note&) const = default;
};

// A failed comparison shows the message and its wParam rather than the struct's bytes.
inline void PrintTo(const Note& note, std::ostream* os) {
    *os << "{0x" << std::hex << note.message << std::dec << ", " << note.wParam << "}";
}

struct ParentLog {
    std::vector<Note> notes;
    std::vector<WORD> scrollCodes;
};

class SkinTest : public ::testing::Test {
protected:
    explicit SkinTest(int screenWidth = 640, int screenHeight = 240);
    ~SkinTest() override;

    // Makes a standard trackbar at (x, y) of the parent's client area, subclasses it with
    // `slider` and skins it as the panel does.
    void attach(CSkinSlider& slider, int x, int y, int width, UINT options = kPanelOptions);
    void attachSeek(CSeekSlider& slider, int x, int y, UINT options = kPanelOptions);
    void attachVolume(CVolumeSlider& slider, int x, int y, UINT options = kPanelOptions);

    POINT screenPoint(const CWnd& window, int x, int y) const;
    RECT thumbOf(const CSkinSlider& slider) const;
    // A point inside the drawn thumb, in screen coordinates.
    POINT onThumb(const CSkinSlider& slider) const;
    COLORREF colorAt(const CWnd& window, int x, int y) const;

    // Sliders are declared before the desktop, so they outlive the windows it destroys.
    CSeekSlider m_seek;
    CVolumeSlider m_volume;
    test::Desktop m_desktop;
    HWND m_parent = nullptr;

public:
    static ParentLog s_log;
};

} // namespace kavo::skin::testing
