/*
 * Wraps device contexts in CDC objects and forwards drawing to the system calls. A map ties
 * handles to their objects: Attach and Detach keep it in step with m_hDC and m_hAttribDC, and
 * FromHandle uses it to return the attached object or a temporary one. The window device contexts
 * at the end get their handle in the constructor and give it back in the destructor.
 */
#include "platform/afx/dc.h"
#include "platform/afx/bitmap.h"
#include "platform/afx/brush.h"
#include "platform/afx/font.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/palette.h"
#include "platform/afx/pen.h"
#include "platform/afx/wnd.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace kavo::afx {

namespace {
HandleMap<HDC, CDC>& dcMap() {
    // Each thread has its own map, so a CDC attached on one thread is not found from another.
    static thread_local HandleMap<HDC, CDC> map;
    return map;
}
} // namespace

void releaseTemporaryDCs() {
    // Temporary objects obtained from FromHandle must not be used after this.
    dcMap().releaseTemporaries();
}

} // namespace kavo::afx

using kavo::afx::dcMap;
using kavo::afx::gdiWrapper;

CDC::~CDC() {
    // Only the object attached to the handle deletes it. A temporary from FromHandle also has
    // m_hDC set, but merely borrows it.
    if (m_hDC && dcMap().permanent(m_hDC) == this)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC)
        return nullptr;
    if (CDC* dc = dcMap().permanent(hDC))
        return dc;
    if (CDC* dc = dcMap().temporary(hDC))
        return dc;
    auto dc = std::make_unique<CDC>();
    // Set directly, because Attach would enter the object as the handle's permanent owner and its
    // destructor would then delete a borrowed handle.
    dc->m_hDC = dc->m_hAttribDC = hDC;
    return dcMap().addTemporary(hDC, std::move(dc));
}

BOOL CDC::Attach(HDC hDC) {
    // A second handle is refused, since overwriting m_hDC would lose the first one and leave its
    // map entry behind.
    if (m_hDC || !hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    dcMap().attach(hDC, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    if (hdc)
        dcMap().detach(hdc, this);
    // With m_hDC cleared the destructor does nothing, and the caller is responsible for the
    // returned handle.
    m_hDC = m_hAttribDC = nullptr;
    return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the map no longer names the handle once the system may give its value
    // to a new device context.
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const {
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

HGDIOBJ CDC::select(HGDIOBJ object) {
    // A null object leaves the current selection as it is and yields nullptr.
    return object ? ::SelectObject(m_hDC, object) : nullptr;
}

CPen* CDC::SelectObject(CPen* pPen) {
    // The result wraps the pen selected before. Callers select it again before deleting their own
    // pen, as GDI does not delete a pen that is in use.
    return gdiWrapper<CPen>(select(pPen ? pPen->m_hObject : nullptr));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return gdiWrapper<CBrush>(select(pBrush ? pBrush->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return gdiWrapper<CFont>(select(pFont ? pFont->m_hObject : nullptr));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return gdiWrapper<CBitmap>(select(pBitmap ? pBitmap->m_hObject : nullptr));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return gdiWrapper<CGdiObject>(select(pObject ? pObject->m_hObject : nullptr));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    return gdiWrapper<CGdiObject>(select(::GetStockObject(nIndex)));
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    // Palettes have their own system call, because the general SelectObject does not accept them.
    HPALETTE previous = ::SelectPalette(
        m_hDC, pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr, bForceBackground);
    return gdiWrapper<CPalette>(previous);
}
UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hDC);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
    return ::SetBkColor(m_hDC, crColor);
}
COLORREF CDC::GetBkColor() const {
    return ::GetBkColor(m_hDC);
}
int CDC::SetBkMode(int nBkMode) {
    return ::SetBkMode(m_hDC, nBkMode);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hDC);
}
int CDC::SetStretchBltMode(int nStretchMode) {
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}
int CDC::GetDeviceCaps(int nIndex) const {
    return ::GetDeviceCaps(m_hDC, nIndex);
}
int CDC::GetClipBox(LPRECT lpRect) const {
    return ::GetClipBox(m_hDC, lpRect);
}
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}
CPoint CDC::SetViewportOrg(int x, int y) {
    // Stays (0, 0) if the call fails, so the caller cannot tell failure from an origin at zero.
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr);
}
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // Made for this one fill and deleted after it; a brush left behind on each call would use up
    // the process's GDI handles.
    HBRUSH brush = ::CreateSolidBrush(clr);
    ::FillRect(m_hDC, lpRect, brush);
    ::DeleteObject(brush);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // The right and bottom edges are exclusive: x 10 with cx 5 gives right 15 and fills columns 10
    // to 14.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    return ::SetPixel(m_hDC, x, y, crColor);
}
CPoint CDC::MoveTo(int x, int y) {
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    // The count is in bytes, as the ANSI call expects, so a two-byte character counts as 2.
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}
BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}
BOOL CDC::TextOut(int x, int y, const CString& str) {
    return TextOut(x, y, str, str.GetLength());
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    // Measured on m_hAttribDC, which Attach and FromHandle set to the same handle as m_hDC.
    SIZE size{0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str, str.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRICA lpMetrics) const {
    return ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    // With a null pWnd the handle is null, and GetDC then gives the device context of the whole
    // screen.
    Attach(::GetDC(m_hWnd));
}

// Detach empties m_hDC before the base destructor runs, which would otherwise call DeleteDC on a
// handle that ReleaseDC has to return.
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    // Unlike GetDC, this covers the title bar and borders too, with the origin at the window's top
    // left corner.
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
    // BeginPaint fills m_ps, which must stay unchanged until EndPaint receives it. It belongs in
    // the handling of WM_PAINT.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // The returned handle is dropped because EndPaint releases the one recorded in m_ps.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}
