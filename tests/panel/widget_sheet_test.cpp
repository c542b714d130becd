// A sheet of every panel widget in every state it can show, written as a PNG: the 55 button
// skins normal, under the mouse, pressed and disabled (each state brought about for real on
// the stand-in panel and copied from the screen), then the edits and the unit list as the
// panel uses them.
#include "panel/skin_sets.h"
#include "platform/base/codepage.h"
#include "tests/panel/widget_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kavo::panel::testing {
namespace {

constexpr COLORREF kSheetColour = RGB(96, 104, 112);
constexpr COLORREF kLabelColour = RGB(255, 255, 255);
constexpr int kSheetWidth = 1280;
constexpr int kSheetHeight = 720;

// Pixels copied from the screen.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

struct Cell {
    POINT at;
    Capture capture;
};

struct Label {
    POINT at;
    std::string text;
};

// Shows the captures and labels over the whole screen; the live edits and list are its
// children.
class SheetWindow : public CWnd {
public:
    std::vector<Cell> cells;
    std::vector<Label> labels;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, kSheetColour);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kLabelColour);
        for (const Label& label : labels)
            dc.TextOut(label.at.x, label.at.y, label.text.c_str(), int(label.text.size()));
        for (const Cell& cell : cells)
            for (int y = 0; y < cell.capture.height; ++y)
                for (int x = 0; x < cell.capture.width; ++x)
                    dc.SetPixel(cell.at.x + x, cell.at.y + y,
                                cell.capture.pixels[std::size_t(y * cell.capture.width + x)]);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SheetWindow, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class WidgetSheetTest : public WidgetTest {
protected:
    WidgetSheetTest() : WidgetTest(kSheetWidth, kSheetHeight) {}

    Capture capture(const CWnd& wnd) const {
        const CRect r = screenRect(wnd);
        Capture c{r.Width(), r.Height(), {}};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                c.pixels.push_back(desktop.color(x, y));
        return c;
    }

    // The four looks of one skin, each brought about by input on a fresh button.
    std::vector<Capture> looksOf(UINT skin) {
        CSkinButton button;
        makeButton(button, 300, 100, 100, 48, 46);
        button.SetSkinIndex(skin);
        button.m_bHoverEnabled = TRUE;
        const POINT away = onPanel(700, 400);
        desktop.moveTo(away);
        desktop.pump();
        std::vector<Capture> looks;
        looks.push_back(capture(button)); // normal
        desktop.moveTo(centreOf(button));
        looks.push_back(capture(button)); // under the mouse
        desktop.click(centreOf(button));
        desktop.moveTo(away);
        desktop.keyDown(VK_SPACE);
        looks.push_back(capture(button)); // pressed (by the space bar, the mouse away)
        desktop.keyUp(VK_SPACE);
        panel.SetFocus();
        button.EnableWindow(FALSE);
        desktop.pump();
        looks.push_back(capture(button)); // disabled
        desktop.advance(1000);            // the next button's click is no double click
        return looks;
    }

    void placeButtons() {
        constexpr int kGap = 3;
        constexpr int kGroupGap = 14;
        constexpr int kLabelHeight = 14;
        int x = 10, y = 28, rowHeight = 0;
        m_sheet.labels.push_back({{10, 6}, "skin: normal, under the mouse, pressed, disabled"});
        for (UINT skin = 0; skin < kSkinCount; ++skin) {
            std::vector<Capture> looks = looksOf(skin);
            const int width = 4 * (looks[0].width + kGap);
            if (x + width > kSheetWidth - 10) {
                x = 10;
                y += rowHeight + kLabelHeight + 8;
                rowHeight = 0;
            }
            m_sheet.labels.push_back({{x, y}, std::to_string(skin)});
            for (int i = 0; i < 4; ++i)
                m_sheet.cells.push_back({{x + i * (looks[0].width + kGap), y + kLabelHeight},
                                         std::move(looks[std::size_t(i)])});
            x += width + kGroupGap;
            rowHeight = std::max(rowHeight, looks[0].height);
        }
        m_nextRow = y + rowHeight + kLabelHeight + 16;
    }

    void makeEdit(CSkinEdit& edit, int x, int y, int width, int height, DWORD style,
                  const char* text, bool coloured) {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style,
                                CRect(x, y, x + width, y + height), &m_sheet, 500));
        if (coloured)
            edit.m_crBack = kPanelColour;
        edit.RedrawBackground();
        edit.SetWindowText(text);
    }

    void placeFields() {
        const int y = m_nextRow;
        m_sheet.labels.push_back({{10, y},
                                  "edits: jump step (focused), status line, name line on the "
                                  "panel colour, label without a background colour; unit "
                                  "list closed and open"});
        const int row = y + 20;
        makeEdit(m_fields[0], 10, row, 30, 16, WS_BORDER | ES_AUTOHSCROLL, "30", true);
        makeEdit(m_fields[1], 50, row, 300, 11, ES_AUTOHSCROLL,
                 utf8ToCp949("[재생시간 00:00:00/00:00:00] ").c_str(), true);
        m_fields[1].m_bEditable = FALSE;
        makeEdit(m_fields[2], 360, row, 150, 11, ES_AUTOHSCROLL, "Lecture : Physics", true);
        makeEdit(m_fields[3], 520, row, 60, 11, ES_CENTER, "BookMark", false);
        for (CSkinComboBox* units : {&m_units[0], &m_units[1]}) {
            const int x = units == &m_units[0] ? 600 : 940;
            ASSERT_TRUE(
                units->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                              CRect(x, row, x + 300, row + 80), &m_sheet, 239));
            units->m_crBack = kPanelColour;
            units->RedrawBackground();
            units->AddItem("U1", "Unit 1: Motion");
            units->AddItem("U2", "Unit 2: Energy");
            units->AddItem("U3", "Unit 3: Waves");
            units->SelectLast();
        }
        desktop.pump();
        desktop.click(centreOf(m_fields[0]));
        desktop.key(VK_END);
        desktop.advance(1000);
        desktop.click(centreOf(m_units[1]));
    }

    SheetWindow m_sheet;
    CSkinEdit m_fields[4];
    CSkinComboBox m_units[2];
    int m_nextRow = 0;
};

TEST_F(WidgetSheetTest, EveryWidgetInEveryState) {
    placeButtons();
    ASSERT_EQ(m_sheet.cells.size(), 4 * kSkinCount);
    ASSERT_TRUE(m_sheet.CreateEx(0, AfxRegisterWndClass(0), "sheet", WS_POPUP | WS_VISIBLE, 0, 0,
                                 kSheetWidth, kSheetHeight, nullptr, nullptr));
    placeFields();
    desktop.pump();
    const std::string path = desktop.savePng("widget_sheet");
    EXPECT_FALSE(path.empty());

    // Spot checks of what the sheet shows: the play skin's four looks differ only where they
    // should (dark, lit, lit, dark).
    const auto& play = m_sheet.cells;
    EXPECT_EQ(play[0].capture.pixels, play[3].capture.pixels);
    EXPECT_EQ(play[1].capture.pixels, play[2].capture.pixels);
    EXPECT_NE(play[0].capture.pixels, play[1].capture.pixels);
}

} // namespace
} // namespace kavo::panel::testing
