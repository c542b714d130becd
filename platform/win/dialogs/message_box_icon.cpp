/*
 * Draws the message box pictures with plain GDI calls instead of stored bitmaps. Discs, triangles
 * and crosses are built from horizontal runs one pixel high, and the sign in the middle is text
 * drawn over them. Later shapes cover earlier ones, so the order of the calls in each case makes
 * the picture.
 */
#include "platform/win/dialogs/message_box_icon.h"

#include "platform/gdi/gdi.h"

#include <cmath>

namespace kavo::win {

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// FillRect leaves out the right and bottom edges, so column `right` stays unpainted and `top + 1`
// gives a single row.
void span(HDC hdc, int left, int top, int right, COLORREF color) {
    RECT r{left, top, right, top + 1};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Each row is measured at its middle, hence the 0.5, and its half width follows from the circle
// equation. With radius 15.5, row 0 has dy = -15.5 and is skipped, row 1 gets sqrt(30) rounded to
// 5, and row 15 gets 15.
void disc(HDC hdc, POINT at, double radius, COLORREF color) {
    double c = kMessageBoxIconSize / 2.0;
    for (int y = 0; y < kMessageBoxIconSize; ++y) {
        double dy = y + 0.5 - c;
        if (std::abs(dy) >= radius)
            continue;
        int half = int(std::lround(std::sqrt(radius * radius - dy * dy)));
        span(hdc, at.x + int(c) - half, at.y + y, at.x + int(c) + half, color);
    }
}

// The half width grows from 1 at the top. With inset 0 the rows run from 2 to 29, and the last
// gets 27 * 15 / 28 + 1 = 15.
void triangle(HDC hdc, POINT at, int inset, COLORREF color) {
    int top = 2 + inset, bottom = kMessageBoxIconSize - 2 - inset;
    for (int y = top; y < bottom; ++y) {
        int half = (y - top) * 15 / (bottom - top) + 1;
        span(hdc, at.x + 16 - half, at.y + y, at.x + 16 + half, color);
    }
}

void symbol(HDC hdc, POINT at, const char* text, COLORREF color, int dy) {
    // A negative height asks for the height of the characters, not of the whole text cell.
    HFONT font =
        CreateFontA(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Times New Roman");
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    RECT r{at.x, at.y + dy, at.x + kMessageBoxIconSize, at.y + kMessageBoxIconSize + dy};
    DrawTextA(hdc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    // The font has to leave the DC before it can be deleted.
    SelectObject(hdc, old);
    DeleteObject(font);
}

// Two mirrored strokes, each three pixels wide per row: row 9 fills columns 8 to 10 and 21 to 23.
void cross(HDC hdc, POINT at) {
    for (int i = 9; i < 23; ++i) {
        span(hdc, at.x + i - 1, at.y + i, at.x + i + 2, kWhite);
        span(hdc, at.x + 31 - i - 1, at.y + i, at.x + 31 - i + 2, kWhite);
    }
}

} // namespace

void paintMessageBoxIcon(HDC hdc, POINT at, UINT icon) {
    switch (icon) {
    case MB_ICONHAND:
        // The black disc goes first; the smaller one then leaves a thin ring of it, as the half
        // widths 15 and 14 of the middle rows show.
        disc(hdc, at, 15.5, kBlack);
        disc(hdc, at, 14.5, kRed);
        cross(hdc, at);
        break;
    case MB_ICONQUESTION:
        disc(hdc, at, 15.5, kBlack);
        disc(hdc, at, 14.5, kWhite);
        symbol(hdc, at, "?", kBlue, 1);
        break;
    case MB_ICONEXCLAMATION:
        triangle(hdc, at, 0, kBlack);
        triangle(hdc, at, 2, kYellow);
        symbol(hdc, at, "!", kBlack, 3);
        break;
    case MB_ICONASTERISK:
        disc(hdc, at, 15.5, kBlack);
        disc(hdc, at, 14.5, kWhite);
        symbol(hdc, at, "i", kBlue, 1);
        break;
    default:
        break;
    }
}

} // namespace kavo::win
