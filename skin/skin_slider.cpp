#include "skin/skin_slider.h"

#include "skin/slider_skin.h"

#include <cstdint>

using kavo::skin::kSliderEndMargin;

namespace {

// The size the tooltip record has on 32-bit Windows; the platform's tooltip reads the
// fields it knows whatever the size says.
constexpr UINT kToolInfoSize = 44;
// The thumb's left edge runs over W - 27 pixels: from 13 - thumb width / 2 at the minimum
// to W - 14 - thumb width / 2 at the maximum.
constexpr int kThumbTravelInset = 2 * kSliderEndMargin + 1;

} // namespace

IMPLEMENT_DYNAMIC(CSkinSlider, CSliderCtrl)

BEGIN_MESSAGE_MAP(CSkinSlider, CSliderCtrl)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CSkinSlider::CSkinSlider(const kavo::skin::SliderTraits& traits, kavo::skin::SliderTooltip& tooltip)
    : m_traits(traits), m_tooltip(tooltip) {}

CSkinSlider::~CSkinSlider() = default;

void CSkinSlider::InitSkin(UINT nChannelID, UINT nThumbID, UINT nActiveThumbID, UINT nOptions) {
    m_bVertical = (GetStyle() & TBS_VERT) != 0;
    m_bTrackTip = (nOptions & SKIN_TRACKTIP) != 0;
    m_bTooltip = (nOptions & (SKIN_TOOLTIP | SKIN_TRACKTIP)) != 0;
    GetClientRect(&m_rcClient);

    m_pActiveThumb.reset();
    if (nActiveThumbID != 0) {
        m_pActiveThumb = std::make_unique<CMaskedBitmap>();
        m_pActiveThumb->LoadMasked(nActiveThumbID, CLR_INVALID);
    }
    m_pThumb = std::make_unique<CMaskedBitmap>();
    m_pThumb->LoadMasked(nThumbID, CLR_INVALID);
    m_pBackground = std::make_unique<CSliderBackground>();
    m_pBackground->Render(m_rcClient, nChannelID, nOptions, ThumbWidth(), ThumbHeight());
    Invalidate(FALSE);
}

int CSkinSlider::ThumbWidth() const {
    return m_pThumb ? m_pThumb->GetWidth() : 0;
}

int CSkinSlider::ThumbHeight() const {
    return m_pThumb ? m_pThumb->GetHeight() : 0;
}

void CSkinSlider::GetThumbRect(LPRECT lprc) const {
    const int minimum = GetRangeMin();
    const int maximum = GetRangeMax();
    // An empty range keeps the thumb at the start instead of dividing by zero.
    const double f =
        maximum > minimum ? double(GetPos() - minimum) / double(maximum - minimum) : 0.0;
    const int thumbWidth = ThumbWidth();
    const int thumbHeight = ThumbHeight();
    if (m_bVertical) {
        lprc->top = int((m_rcClient.Height() - kThumbTravelInset) * f) - thumbHeight / 2 +
                    kSliderEndMargin + m_rcClient.top;
        lprc->bottom = lprc->top + thumbHeight;
        lprc->left = m_rcClient.left;
        lprc->right = thumbWidth;
    } else {
        lprc->left = int((m_rcClient.Width() - kThumbTravelInset) * f) - thumbWidth / 2 +
                     kSliderEndMargin + m_rcClient.left;
        lprc->right = lprc->left + thumbWidth;
        lprc->top = m_rcClient.top;
        lprc->bottom = thumbHeight;
    }
}

int CSkinSlider::PositionFromX(int x) const {
    const int margin = kSliderEndMargin - ThumbWidth() / 2;
    const int span = m_rcClient.Width() - 2 * margin;
    // A slider too narrow for its margins has no pixels to map; it answers the start.
    if (span <= 0) {
        return 0;
    }
    return int(std::int64_t(x - margin) * m_traits.nScale / span);
}

void CSkinSlider::SetThumbPos(int nPos) {
    CRect before;
    GetThumbRect(&before);
    SendMessage(TBM_SETPOS, TRUE, nPos);
    InvalidateUnion(before);
}

void CSkinSlider::InvalidateUnion(const RECT& before) {
    CRect after;
    GetThumbRect(&after);
    CRect dirty;
    dirty.UnionRect(&before, &after);
    InvalidateRect(&dirty, FALSE);
}

LPSTR CSkinSlider::GetTipText() {
    // The buffer holds the longest int _itoa writes (11 characters and the terminator).
    static_assert(sizeof m_tooltip.szText >= 12);
    return _itoa(GetPos(), m_tooltip.szText, 10);
}

void CSkinSlider::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    if (dc.GetClipBox(&clip) == ERROR) {
        return;
    }
    CRect thumb;
    GetThumbRect(&thumb);
    if (m_pBackground && m_pBackground->GetSafeHdc()) {
        ::BitBlt(dc, clip.left, clip.top, clip.Width(), clip.Height(), m_pBackground->GetSafeHdc(),
                 clip.left, clip.top, SRCCOPY);
    }
    CMaskedBitmap* image = (m_bDragging && m_pActiveThumb) ? m_pActiveThumb.get() : m_pThumb.get();
    if (!image) {
        return;
    }
    image->DrawMasked(dc, thumb.left, thumb.top);
}

void CSkinSlider::OnLButtonDown(UINT nFlags, CPoint point) {
    m_bButtonDown = true;
    CRect thumb;
    GetThumbRect(&thumb);
    if (!thumb.PtInRect(point)) {
        return;
    }
    if (m_bTooltip) {
        ShowTip();
    }
    m_bDragging = true;
    if (m_traits.bSetOnThumbPress) {
        SetThumbPos(PositionFromX(point.x));
    }
    PressStandardThumb(nFlags);
    NotifyParent(1);
}

// The trackbar's class takes double clicks; the second press of one is a press like any
// other, so the standard control never pages or tracks on it behind the slider's back.
void CSkinSlider::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnLButtonDown(nFlags, point);
}

// The skinned thumb need not lie over the standard control's own thumb (near either end it
// does not), and a press the standard control sees beside its thumb pages instead of
// tracking. So the press reaches the default processing at the centre of the standard
// thumb: the control takes the focus, captures the mouse and tracks from there.
void CSkinSlider::PressStandardThumb(UINT nFlags) {
    RECT standard{};
    CSliderCtrl::GetThumbRect(&standard);
    const int x = (standard.left + standard.right) / 2;
    const int y = (standard.top + standard.bottom) / 2;
    DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(x, y));
}

void CSkinSlider::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        if (m_bTooltip) {
            UpdateTipText();
        }
        if (m_bTrackTip) {
            MoveTip();
        }
    }
    CRect before;
    if (m_bButtonDown) {
        GetThumbRect(&before);
    }
    Default();
    if (m_bButtonDown) {
        InvalidateUnion(before);
    }
}

void CSkinSlider::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bDragging) {
        HideTip();
    }
    m_bButtonDown = false;
    m_bDragging = false;
    SetThumbPos(PositionFromX(point.x));
    NotifyParent(0);
    Default();
}

void CSkinSlider::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    Default();
    Invalidate(FALSE);
    NotifyParent(0);
}

void CSkinSlider::NotifyParent(WPARAM wParam) {
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(m_traits.nMessage, wParam, 0);
    }
}

void CSkinSlider::ShowTip() {
    // The window is made once per class; one that went with its window system is made anew.
    if (!m_tooltip.hWnd || !::IsWindow(m_tooltip.hWnd)) {
        m_tooltip.hWnd = ::CreateWindowEx(
            WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        m_tooltip.info = TOOLINFO{};
        m_tooltip.info.cbSize = kToolInfoSize;
        m_tooltip.info.uFlags = TTF_TRACK;
        m_tooltip.info.lpszText = GetTipText();
        ::SendMessage(m_tooltip.hWnd, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&m_tooltip.info));
    }
    MoveTip();
    ::SendMessage(m_tooltip.hWnd, TTM_TRACKACTIVATE, TRUE,
                  reinterpret_cast<LPARAM>(&m_tooltip.info));
}

void CSkinSlider::MoveTip() {
    CRect thumb;
    GetThumbRect(&thumb);
    POINT corner{thumb.left, thumb.bottom};
    ClientToScreen(&corner);
    ::SendMessage(m_tooltip.hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(corner.x, corner.y));
}

void CSkinSlider::UpdateTipText() {
    m_tooltip.info.lpszText = GetTipText();
    ::SendMessage(m_tooltip.hWnd, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&m_tooltip.info));
}

void CSkinSlider::HideTip() {
    if (m_tooltip.hWnd) {
        ::SendMessage(m_tooltip.hWnd, TTM_TRACKACTIVATE, FALSE,
                      reinterpret_cast<LPARAM>(&m_tooltip.info));
    }
}
