// The video area: black while the video shows, else the idle screen with its picture and the
// two title lines.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "platform/base/codepage.h"

#include <iterator>

using namespace kavo::control;

namespace {

// Paints the area above the panel and holds the texts shown there. OnDraw fills it with black
// while m_bVideoShown is set; otherwise DrawIdleScreen stretches the picture and draws the title
// above the middle and the content below it. SetMainTitle stores the fields that drawing reads,
// and asks for a repaint only when one changed and the idle screen is on view.
constexpr char kTitleFace[] = "HY엽서M";

// The size serves as both height and average character width, so glyphs come out wide. The caller
// owns the font and must delete it.
HFONT makeFont(int size) {
    static const std::string face = kavo::utf8ToCp949(kTitleFace);
    return CreateFontA(size, size, 0, 0, 0, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       face.c_str());
}

// A code outside the table leaves the DC's present colour; code 2 gives red.
void applyColor(HDC hdc, int code) {
    if (code >= 0 && code < static_cast<int>(std::size(kTextColors)))
        SetTextColor(hdc, kTextColors[code]);
}

// The font must leave the DC before it is deleted, hence the restore first.
void drawLine(HDC hdc, const CString& text, int size, int color, RECT rect, UINT format) {
    HFONT font = makeFont(size);
    HGDIOBJ previous = SelectObject(hdc, font);
    applyColor(hdc, color);
    DrawTextA(hdc, text, -1, &rect, format);
    SelectObject(hdc, previous);
    DeleteObject(font);
}

} // namespace

void CKavoPlayerVer20Ctrl::OnDraw(CDC* pdc, const CRect&, const CRect&) {
    HDC hdc = pdc->GetSafeHdc();
    CRect area;
    GetClientRect(&area);
    area.bottom -= kPanelHeight;
    if (m_bVideoShown) {
        FillRect(hdc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    DrawIdleScreen(hdc, area);
}

void CKavoPlayerVer20Ctrl::DrawIdleScreen(HDC hdc, const CRect& area) {
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP picture = nullptr;
    // Other kinds get no picture, only the two texts over what is already there.
    if (m_nKind == 0 || m_nKind == 1) {
        picture = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(kIdleBitmap));
        BITMAP info{};
        if (picture && GetObjectA(picture, sizeof info, &info)) {
            HGDIOBJ previous = SelectObject(memory, picture);
            StretchBlt(hdc, 0, 0, area.Width(), area.Height(), memory, 0, 0, info.bmWidth,
                       info.bmHeight, SRCCOPY);
            SelectObject(memory, previous);
        }
    }
    // Without this, each line of text would paint a background box over the picture.
    SetBkMode(hdc, TRANSPARENT);
    int half = area.Height() / 2;
    // With an area 437 high, half is 218: the title gets rows 168 to 218 and the content 228 to
    // 436.
    drawLine(hdc, m_strTitle, m_nTitleSize, m_nTitleColor, RECT{0, half - 50, area.Width(), half},
             DT_CENTER | DT_BOTTOM | DT_WORDBREAK);
    drawLine(hdc, m_strContent, m_nContentSize, m_nContentColor,
             RECT{0, half + 10, area.Width(), 2 * half}, DT_CENTER | DT_WORDBREAK);
    if (picture)
        DeleteObject(picture);
    DeleteDC(memory);
}

BOOL CKavoPlayerVer20Ctrl::SetMainTitle(const char* strTitle, SHORT nTitleColor, SHORT nTitleSize,
                                        const char* strContent, SHORT nContentColor,
                                        SHORT nContentSize) {
    // Compared before the assignments below overwrite the old values; a null text counts as empty.
    const bool changed = m_strTitle.Compare(strTitle ? strTitle : "") != 0 ||
                         m_strContent.Compare(strContent ? strContent : "") != 0 ||
                         m_nTitleColor != nTitleColor || m_nTitleSize != nTitleSize ||
                         m_nContentColor != nContentColor || m_nContentSize != nContentSize;
    m_strTitle = strTitle;
    m_nTitleColor = nTitleColor;
    m_nTitleSize = nTitleSize;
    m_strContent = strContent;
    m_nContentColor = nContentColor;
    m_nContentSize = nContentSize;
    // An idle screen on view shows the new texts at once instead of keeping the old ones until
    // something else repaints it; over a shown video nothing changes, as before.
    if (changed && !m_bVideoShown && GetSafeHwnd()) {
        CRect area;
        GetClientRect(&area);
        area.bottom -= kPanelHeight;
        InvalidateRect(&area, TRUE);
    }
    return TRUE;
}
