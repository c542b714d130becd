/*
 * Draws a button entirely from bitmaps, one for each of four states. Choosing a skin index loads
 * the four images; a reflected WM_DRAWITEM then picks one from the item state and the cursor
 * position and copies it to the window. Mouse moves bypass that path: they may paint the hover
 * image directly and also notify the parent. Loading does not repaint, so a new skin shows only at
 * the next draw.
 */
#include "panel/skin_button.h"

#include "panel/button_image.h"
#include "panel/panel_messages.h"
#include "panel/skin_sets.h"

namespace {

// Loads bitmap resource `id` (low 16 bits) from the module that has it.
bool loadSkinBitmap(CBitmap& bitmap, UINT id) {
    return bitmap.LoadBitmap(UINT(LOWORD(id))) != FALSE;
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CSkinButton::SetSkinIndex(UINT nIndex) {
    const std::optional<kavo::panel::SkinSet> set = kavo::panel::skinSet(nIndex);
    if (!set)
        return FALSE;
    return LoadBitmaps(set->normal, set->pressed, set->hover, set->disabled);
}

BOOL CSkinButton::LoadBitmaps(UINT nNormal, UINT nPressed, UINT nHover, UINT nDisabled) {
    // The old bitmaps go first, because a CBitmap that still holds a handle cannot take another.
    m_bmpNormal.DeleteObject();
    m_bmpPressed.DeleteObject();
    m_bmpHover.DeleteObject();
    m_bmpDisabled.DeleteObject();
    // Without a normal image the other three stay empty too. If one of those fails instead, the
    // rest stay loaded and usable although the result is FALSE.
    if (!loadSkinBitmap(m_bmpNormal, nNormal))
        return FALSE;
    const bool pressed = loadSkinBitmap(m_bmpPressed, nPressed);
    const bool hover = loadSkinBitmap(m_bmpHover, nHover);
    const bool disabled = loadSkinBitmap(m_bmpDisabled, nDisabled);
    return pressed && hover && disabled ? TRUE : FALSE;
}

BOOL CSkinButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        // FALSE tells MFC's reflection that the message was not consumed, so the parent's own
        // handling continues even though the button has been drawn.
        return FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KILLFOCUS:
        return FALSE;
    default:
        return CButton::OnChildNotify(message, wParam, lParam, pResult);
    }
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!lpDrawItemStruct)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // GetCursorPos reports screen coordinates, so the client rectangle is converted to match
    // before the two are compared.
    CRect onScreen;
    GetClientRect(&onScreen);
    ClientToScreen(&onScreen);
    switch (kavo::panel::chooseButtonImage(*lpDrawItemStruct, cursor, onScreen)) {
    case kavo::panel::ButtonImage::None:
        return;
    case kavo::panel::ButtonImage::Normal:
        drawImage(&m_bmpNormal);
        return;
    case kavo::panel::ButtonImage::Pressed:
        drawImage(&m_bmpPressed);
        return;
    case kavo::panel::ButtonImage::Hover:
        drawImage(&m_bmpHover);
        return;
    case kavo::panel::ButtonImage::Disabled:
        drawImage(&m_bmpDisabled);
        return;
    }
}

void CSkinButton::OnMouseMove(UINT, CPoint) {
    // Not passed on: the button's own press tracking never sees the move.
    if (m_bHoverEnabled)
        drawImage(&m_bmpHover);
    // SendMessage returns only after the parent's handler has run, so m_bHovered still has its
    // earlier value during that handler.
    if (CWnd* parent = GetParent())
        parent->SendMessage(kavo::panel::WM_PANEL_BUTTONHOVER, 0, 0);
    m_bHovered = TRUE;
}

void CSkinButton::drawImage(CBitmap* image) {
    m_pCurBitmap = image;
    if (!image->GetSafeHandle())
        return;
    CDC* windowDC = GetWindowDC();
    if (!windowDC)
        return;
    // Sizing has to precede GetClientRect, or the first copy would use the old window size.
    if (!m_bSized)
        sizeToImage(*image);
    CRect client;
    GetClientRect(&client);
    CDC memoryDC;
    if (memoryDC.CreateCompatibleDC(windowDC)) {
        CBitmap* previous = memoryDC.SelectObject(image);
        windowDC->BitBlt(client.left, client.top, client.Width(), client.Height(), &memoryDC, 0, 0,
                         SRCCOPY);
        // The memory DC gets its original bitmap back before it is destroyed, leaving the image
        // free for a later DeleteObject.
        memoryDC.SelectObject(previous);
    }
    ReleaseDC(windowDC);
}

// Runs for the first image drawn, and m_bSized then keeps drawImage from calling it again. Later
// images are copied unscaled, so a larger one is cropped to the client area.
void CSkinButton::sizeToImage(const CBitmap& image) {
    SetButtonStyle(BS_OWNERDRAW, TRUE);
    BITMAP info{};
    image.GetBitmap(&info);
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bSized = true;
}
