/*
 * Turns a parsed dialog template into a window with its controls, sized in pixels from the
 * dialog's font. The two creation functions at the end fetch a template from a resource or a
 * pointer and pass it to buildDialog. The font is made and measured first, because its base units
 * scale both the dialog and its items; the hidden window follows, then its DialogState, its
 * procedure, its items and WM_INITDIALOG. Creating the items and sending WM_INITDIALOG can run
 * application code that destroys the dialog, so the window is checked again after them.
 */
#include "platform/win/dialogs/dialog_builder.h"

#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/win/dialogs/dialog_state.h"

#include <string>

namespace kavo::win {

namespace {

// A template given by pointer has no size; Windows reads it as far as its structure says.
constexpr std::size_t kMaxTemplateBytes = std::size_t(1) << 20;
constexpr int kPointsPerInch = 72;

// The font is null when the template sets none; the base units are filled in either way.
struct DialogFont {
    HFONT font = nullptr;
    SIZE baseUnits{0, 0};
};

// Without DS_SETFONT the dialog is measured in the system font and no WM_SETFONT is sent.
// Otherwise the point size becomes a negative height, which asks for character height rather than
// cell height: 9 points at 96 dpi give -MulDiv(9, 96, 72) = -12.
DialogFont makeFont(const kernel::DialogTemplate& t) {
    if (!(t.style & DS_SETFONT))
        return {nullptr, systemBaseUnits()};
    HDC hdc = CreateCompatibleDC(nullptr);
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    std::string face = utf16ToCp949(t.faceName);
    HFONT font = CreateFontA(-MulDiv(t.pointSize, dpi, kPointsPerInch), 0, 0, 0, FW_NORMAL, FALSE,
                             FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    // The base units are measured from whatever font the DC holds, so the new font is selected
    // first; the old one goes back before the DC is deleted.
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE units = dialogBaseUnits(hdc);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return {font, units};
}

// A horizontal dialog unit is a quarter of units.cx, a vertical one an eighth of units.cy. With
// units of 6 by 13, x = 7 gives 10.5, which MulDiv rounds to 11, and cx = 50 gives 75, so the
// right edge is 86. Width and height are scaled on their own, so equal items get equal pixel sizes
// wherever they stand.
RECT toPixels(SIZE units, int x, int y, int cx, int cy) {
    int left = MulDiv(x, units.cx, 4), top = MulDiv(y, units.cy, 8);
    return {left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8)};
}

std::string textOf(const kernel::NameOrId& text) {
    if (text.id)
        return "#" + std::to_string(*text.id); // a resource by number, as LoadIcon reads it
    return utf16ToCp949(text.name);
}

std::string classOf(const kernel::NameOrId& windowClass) {
    if (windowClass.id)
        return utf16ToCp949(kernel::predefinedClassName(*windowClass.id));
    return utf16ToCp949(windowClass.name);
}

// The window rectangle: the template places the client area; a popup is placed relative to
// its owner's client area (unless DS_ABSALIGN), centred with DS_CENTER, kept on the screen.
RECT placeDialog(const kernel::DialogTemplate& t, SIZE units, HWND owner, DWORD style,
                 DWORD exStyle) {
    RECT r = toPixels(units, t.x, t.y, t.cx, t.cy);
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    // A child's rectangle stays relative to its parent's client area, so centring and the screen
    // limits do not apply.
    if (style & WS_CHILD)
        return r;
    int w = r.right - r.left, h = r.bottom - r.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Centring ignores the owner and the template's position: subtracting r.left and r.top cancels
    // the present place. A 300-pixel dialog on a 1024-pixel screen starts at 362.
    if (t.style & DS_CENTER) {
        OffsetRect(&r, (sw - w) / 2 - r.left, (sh - h) / 2 - r.top);
        return r;
    }
    if (owner && !(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&r, origin.x, origin.y);
    }
    if (r.right > sw)
        OffsetRect(&r, sw - r.right, 0);
    if (r.bottom > sh)
        OffsetRect(&r, 0, sh - r.bottom);
    // This comes last so that the top left corner wins when the dialog is larger than the screen:
    // at 1100 pixels wide on 1024, the step above leaves left at -76, and this one moves it back
    // to 0.
    OffsetRect(&r, r.left < 0 ? -r.left : 0, r.top < 0 ? -r.top : 0);
    return r;
}

// A dialog item is a child: WS_POPUP is dropped, and WS_BORDER becomes the sunken
// WS_EX_CLIENTEDGE of the three-dimensional look that every dialog has.
struct ItemStyles {
    DWORD style;
    DWORD exStyle;
};

// WS_EX_NOPARENTNOTIFY keeps the items from sending WM_PARENTNOTIFY to the dialog as they are
// created and destroyed.
ItemStyles itemStyles(const kernel::DialogItemTemplate& item) {
    ItemStyles styles{(item.style & ~(WS_POPUP | WS_BORDER)) | WS_CHILD,
                      item.exStyle | WS_EX_NOPARENTNOTIFY};
    if (item.style & WS_BORDER)
        styles.exStyle |= WS_EX_CLIENTEDGE;
    return styles;
}

bool createItems(HWND dialog, HINSTANCE instance, const kernel::DialogTemplate& t,
                 const DialogFont& font) {
    for (const kernel::DialogItemTemplate& item : t.items) {
        const ItemStyles styles = itemStyles(item);
        RECT r = toPixels(font.baseUnits, item.x, item.y, item.cx, item.cy);
        std::string className = classOf(item.windowClass), text = textOf(item.text);
        void* data =
            item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        HWND control = CreateWindowEx(styles.exStyle, className.c_str(), text.c_str(), styles.style,
                                      r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                                      reinterpret_cast<HMENU>(UINT_PTR(item.id)), instance, data);
        // Tested before the control itself, because DS_NOFAILCREATE excuses a missing control but
        // not a dialog destroyed during the creation.
        if (!IsWindow(dialog))
            return false;
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        // The tab order is the template's order.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (font.font)
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
    }
    return true;
}

} // namespace

std::optional<kernel::DialogTemplate> loadDialogTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResourceA(instance, name, RT_DIALOG);
    if (!info)
        return std::nullopt;
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(instance, info)));
    if (!bytes)
        return std::nullopt;
    return kernel::parseDialogTemplate({bytes, SizeofResource(instance, info)});
}

std::optional<kernel::DialogTemplate> readDialogTemplate(LPCDLGTEMPLATEA bytes) {
    if (!bytes)
        return std::nullopt;
    return kernel::parseDialogTemplate({reinterpret_cast<const BYTE*>(bytes), kMaxTemplateBytes});
}

namespace {

// The control that takes the focus when WM_INITDIALOG answers TRUE: the one it was offered,
// or the next tab stop when the procedure disabled that one.
HWND initialFocus(HWND dialog, HWND offered) {
    if (!offered || !IsWindow(offered) || IsWindowEnabled(offered))
        return offered;
    HWND next = GetNextDlgTabItem(dialog, offered, FALSE);
    // The search can come back to the offered control when there is no other tab stop; null then
    // means that no control is chosen.
    return next && next != offered && IsWindowEnabled(next) ? next : nullptr;
}

} // namespace

HWND buildDialog(HINSTANCE instance, const kernel::DialogTemplate& t, HWND parent, DLGPROC proc,
                 LPARAM param) {
    registerDialogClass();
    // The window is created hidden whatever the template says; t.style keeps WS_VISIBLE for the
    // decision to show it at the end.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    HWND owner = parent;
    if (!(style & WS_CHILD) && owner)
        owner = GetAncestor(owner, GA_ROOT);
    DialogFont font = makeFont(t);
    RECT r = placeDialog(t, font.baseUnits, owner, style, exStyle);
    std::string className = t.windowClass.empty() ? DIALOG_CLASSA : classOf(t.windowClass);
    std::string caption = utf16ToCp949(t.caption);
    HWND dialog =
        CreateWindowEx(exStyle, className.c_str(), caption.c_str(), style, r.left, r.top,
                       r.right - r.left, r.bottom - r.top, owner, nullptr, instance, nullptr);
    // No DialogState owns the font yet, so it is deleted here.
    if (!dialog) {
        if (font.font)
            DeleteObject(font.font);
        return nullptr;
    }
    DialogState& state = dialogState(dialog);
    // From here on the font belongs to the dialog's state, so the later failure returns leave it
    // alone.
    state.font = font.font;
    state.ownsFont = font.font != nullptr;
    state.baseUnits = font.baseUnits;
    // The procedure is set only after CreateWindowEx, so it does not see the messages of the
    // window's creation.
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font.font)
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
    if (!IsWindow(dialog) || !createItems(dialog, instance, t, font)) {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dialog))
        return nullptr;
    HWND target = setFocus ? initialFocus(dialog, first) : nullptr;
    // When WM_INITDIALOG answers FALSE, the procedure may have set the focus itself; that window
    // is remembered if it lies inside the dialog.
    if (DialogState* s = findDialogState(dialog)) {
        HWND focus = GetFocus();
        if (target)
            s->lastFocus = target;
        else if (focus && IsChild(dialog, focus))
            s->lastFocus = focus;
    }
    if (t.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOWNORMAL);
    // A child dialog is never activated, so it takes the focus now, shown or not; a hidden
    // top-level dialog gives it to lastFocus when it is activated.
    if (target && IsWindow(target) && ((t.style & WS_VISIBLE) || (t.style & WS_CHILD)))
        SetFocus(target);
    return dialog;
}

} // namespace kavo::win

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    auto t = kavo::win::loadDialogTemplate(instance, name);
    return t ? kavo::win::buildDialog(instance, *t, parent, proc, param) : nullptr;
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
    auto t = kavo::win::readDialogTemplate(dialogTemplate);
    return t ? kavo::win::buildDialog(instance, *t, parent, proc, param) : nullptr;
}
