// MessageBox: an OK box centred on the screen, laid out from its text in the message font,
// run as a modal dialog.
#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/win/dialogs/dialog_state.h"
#include "platform/win/dialogs/message_box_icon.h"
#include "platform/win/dialogs/modal_dialog.h"

#include <algorithm>
#include <string>

namespace kavo::win {

namespace {

constexpr int kMessageFontPixels = 12; // 9 point
constexpr int kMargin = 12;
constexpr int kButtonWidthDu = 50, kButtonHeightDu = 14;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT;
// WS_VISIBLE is left out, so the box stays hidden while MessageBoxA fills in its state and adds
// the button.
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kPushButton = 0x1; // BS_DEFPUSHBUTTON

// What the box shows; lives on MessageBoxA's stack while the box runs.
struct MessageBoxContent {
    std::string text;
    // The MB_ICON bits of the type; 0 means no icon, and then no space is kept for one.
    UINT icon = 0;
    HFONT font = nullptr;
    RECT textRect{0, 0, 0, 0};
    POINT iconAt{0, 0};
};

HFONT createMessageFont() {
    // The face name is converted once, as the font call takes code-page-949 bytes like the rest of
    // the dialog text.
    static const std::string face = utf8ToCp949("굴림");
    // A negative height asks for the character height, without the internal leading that a
    // positive cell height includes.
    return CreateFontA(-kMessageFontPixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, face.c_str());
}

// Reads what to show from the MessageBoxContent that MessageBoxA stores in DWLP_USER. Messages
// answered with FALSE go on to the default handling in DefDlgProcA.
INT_PTR CALLBACK messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
    auto* content = reinterpret_cast<MessageBoxContent*>(GetWindowLongPtr(box, DWLP_USER));
    switch (message) {
    case WM_COMMAND:
        // Esc and the close button arrive as IDCANCEL. The box has only an OK button, so both end
        // it with IDOK.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(box, IDOK);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(box, &ps);
        if (content) {
            paintMessageBoxIcon(hdc, content->iconAt, content->icon);
            HGDIOBJ old = SelectObject(hdc, content->font);
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            // A copy, because DrawTextA takes a rectangle it may write to, and the next paint
            // needs the original.
            RECT r = content->textRect;
            DrawTextA(hdc, content->text.c_str(), int(content->text.size()), &r, kTextFormat);
            SelectObject(hdc, old);
        }
        EndPaint(box, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

struct BoxLayout {
    RECT window;
    RECT button;
};

// Measures the text and computes all positions. It stores the icon and text places in `content`,
// in client coordinates, and returns the window in screen coordinates and the button in client
// ones.
BoxLayout layOut(MessageBoxContent& content, const std::string& caption, DWORD style,
                 DWORD exStyle) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, content.font);
    SIZE units = dialogBaseUnits(hdc);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    int iconSpace = content.icon ? kMessageBoxIconSize + kMargin : 0;
    // Text wraps at five eighths of the screen less icon and margins: on a screen 1024 wide
    // without an icon, 640 - 24 = 616. The lower bound of 1 keeps the width positive on a tiny
    // screen. DT_CALCRECT then shrinks or extends the rectangle to the text without drawing.
    RECT text{0, 0, std::max(screenW * 5 / 8 - iconSpace - 2 * kMargin, 1), 0};
    DrawTextA(hdc, content.text.c_str(), int(content.text.size()), &text,
              kTextFormat | DT_CALCRECT);
    SIZE captionSize{0, 0};
    GetTextExtentPoint32A(hdc, caption.c_str(), int(caption.size()), &captionSize);
    SelectObject(hdc, old);
    DeleteDC(hdc);

    int buttonW = MulDiv(kButtonWidthDu, units.cx, 4),
        buttonH = MulDiv(kButtonHeightDu, units.cy, 8);
    int textW = text.right - text.left, textH = text.bottom - text.top;
    // The body is as high as the taller of text and icon; shorter text is centred vertically
    // beside the icon.
    int bodyH = std::max(textH, content.icon ? kMessageBoxIconSize : 0);
    // The client area fits the widest of body, button and caption, each with a margin on both
    // sides.
    int clientW = std::max(
        {iconSpace + textW + 2 * kMargin, buttonW + 2 * kMargin, captionSize.cx + 2 * kMargin});
    // For example, text 12 high without an icon and a button 21 high give 12 + 12 + 12 + 21 + 12 =
    // 69.
    int clientH = kMargin + bodyH + kMargin + buttonH + kMargin;
    int textLeft = kMargin + iconSpace;
    content.iconAt = {kMargin, kMargin};
    content.textRect = {textLeft, kMargin + (bodyH - textH) / 2, textLeft + textW,
                        kMargin + (bodyH - textH) / 2 + textH};

    RECT window{0, 0, clientW, clientH};
    // Grows the client rectangle by the frame and caption. Its left and top become negative, so
    // only the differences are used as the window's size.
    AdjustWindowRectEx(&window, style, FALSE, exStyle);
    int w = window.right - window.left, h = window.bottom - window.top;
    // A box larger than the screen starts at 0, which keeps its top left corner visible.
    int x = std::max((screenW - w) / 2, 0), y = std::max((screenH - h) / 2, 0);
    RECT button{(clientW - buttonW) / 2, clientH - kMargin - buttonH, 0, 0};
    button.right = button.left + buttonW;
    button.bottom = button.top + buttonH;
    return {{x, y, x + w, y + h}, button};
}

} // namespace

} // namespace kavo::win

// Lays the box out before creating it, then attaches font, content and procedure, adds the button
// and runs the modal loop. `content` lives in this call's frame, so the window must not use it
// after the call returns.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace kavo::win;
    static const std::string okText = kavo::utf8ToCp949("확인");
    MessageBoxContent content;
    content.text = text ? text : "";
    content.icon = type & MB_ICONMASK;
    std::string title = caption ? caption : kDefaultMessageBoxCaption;
    // A control passed as owner is replaced by its top-level window; an invalid handle counts as
    // no owner.
    HWND ownerWindow = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;

    ModalEvent event;
    event.kind = ModalEvent::Kind::MessageBox;
    event.caption = title;
    event.text = content.text;
    event.style = type;

    registerDialogClass();
    content.font = createMessageFont();
    DWORD exStyle = WS_EX_DLGMODALFRAME | ((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
    BoxLayout layout = layOut(content, title, kBoxStyle, exStyle);
    RECT& r = layout.window;
    HWND box =
        CreateWindowEx(exStyle, DIALOG_CLASSA, title.c_str(), kBoxStyle, r.left, r.top,
                       r.right - r.left, r.bottom - r.top, ownerWindow, nullptr, nullptr, nullptr);
    if (!box) {
        // No dialog state owns the font yet, so it has to be deleted here. Later,
        // forgetDialogState deletes it because ownsFont is set.
        DeleteObject(content.font);
        event.owner = ownerWindow;
        reportModal(event); // still recorded; it cannot be answered on screen
        return 0;
    }
    DialogState& state = dialogState(box);
    state.font = content.font;
    state.ownsFont = true;
    // DM_GETDEFID can now answer without searching the children, so Enter gives IDOK.
    state.defaultId = IDOK;
    // Stored before the procedure is installed, so messageBoxProc finds the content from its first
    // message on.
    SetWindowLongPtr(box, DWLP_USER, reinterpret_cast<LONG_PTR>(&content));
    SetWindowLongPtr(box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&messageBoxProc));
    RECT& b = layout.button;
    HWND button = CreateWindowEx(0, "Button", okText.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | kPushButton, b.left, b.top,
                                 b.right - b.left, b.bottom - b.top, box,
                                 reinterpret_cast<HMENU>(UINT_PTR(IDOK)), nullptr, nullptr);
    if (button) {
        SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(content.font), FALSE);
        // When the box receives the focus, restoreFocus passes it on to this button.
        state.lastFocus = button;
    }
    if (content.icon)
        MessageBeep(content.icon);
    INT_PTR result = runModalDialog(box, ownerWindow, event);
    return int(result);
}
