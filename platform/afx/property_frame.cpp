/*
 * Shows the first requested property page in a modal frame with OK and Cancel buttons.
 * OleCreatePropertyFrame creates the page object, loads its dialog template and has PropertyFrame
 * build an in-memory template around that size; the page's own window is made as a child once the
 * frame initialises. The page's module state stays current while the dialog runs.
 */
#include "platform/afx/property_frame.h"

#include "platform/afx/dialog.h"
#include "platform/afx/ole_property_page.h"
#include "platform/base/codepage.h"
#include "platform/ole/com.h"
#include "platform/ole/com_ptr.h"

#include <string>

namespace {

// Dialog units around and below the page.
constexpr SHORT kMargin = 7;
constexpr SHORT kButtonWidth = 50;
constexpr SHORT kButtonHeight = 14;

class PropertyFrame : public CDialog {
public:
    PropertyFrame(COlePropertyPage& page, CWnd* owner) : m_page(page) { m_pParentWnd = owner; }

    // The frame's template: the page's size plus margins and a row of buttons.
    bool build(const kavo::kernel::DialogTemplate& page, const std::u16string& caption) {
        kavo::kernel::DialogTemplate frame;
        frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        // A page of 200 by 100 units gives a frame of 214 by 135: the height holds margins above
        // the page, between page and buttons, and below the buttons.
        frame.cx = SHORT(page.cx + 2 * kMargin);
        frame.cy = SHORT(page.cy + 3 * kMargin + kButtonHeight);
        frame.caption = caption;
        // Dialog units scale with the font, so the frame takes the page's font to make the page's
        // measurements hold in it.
        frame.pointSize = page.pointSize ? page.pointSize : 8;
        frame.faceName = page.faceName.empty() ? u"MS Sans Serif" : page.faceName;
        SHORT row = SHORT(frame.cy - kMargin - kButtonHeight);
        // With a frame width of 214, OK starts at 100 and Cancel at 157, which leaves one margin
        // between them and one at the right edge.
        frame.items.push_back(button(IDOK, u"OK", SHORT(frame.cx - 2 * (kMargin + kButtonWidth)),
                                     row, BS_DEFPUSHBUTTON));
        frame.items.push_back(button(IDCANCEL, u"Cancel", SHORT(frame.cx - kMargin - kButtonWidth),
                                     row, BS_PUSHBUTTON));
        // The bytes are a member so that the template memory lasts as long as the dialog and is
        // still there in DoModal.
        m_bytes = kavo::kernel::encodeDialogTemplate(frame);
        return InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()), m_pParentWnd);
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_page.Create(this))
            return TRUE;
        RECT place{kMargin, kMargin, 0, 0};
        // SetWindowPos takes pixels, so the margin is first converted from dialog units using this
        // frame's font.
        MapDialogRect(m_hWnd, &place);
        m_page.SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        m_page.ShowWindow(SW_SHOW);
        return TRUE;
    }

private:
    static kavo::kernel::DialogItemTemplate button(WORD id, const char16_t* text, SHORT x, SHORT y,
                                                   DWORD kind) {
        kavo::kernel::DialogItemTemplate item;
        item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind;
        item.x = x;
        item.y = y;
        item.cx = kButtonWidth;
        item.cy = kButtonHeight;
        item.id = id;
        item.windowClass.id = kavo::kernel::kClassButton;
        item.text.name = text;
        return item;
    }

    COlePropertyPage& m_page;
    std::vector<BYTE> m_bytes;
};

} // namespace

HRESULT OleCreatePropertyFrame(HWND hwndOwner, UINT, UINT, LPCOLESTR lpszCaption, ULONG, IUnknown**,
                               ULONG cPages, LPCLSID pPageClsID, LCID, DWORD, LPVOID) {
    if (cPages == 0 || !pPageClsID)
        return E_INVALIDARG;
    kavo::ole::ComPtr<kavo::afx::IPropertyPageObject> object;
    HRESULT hr = CoCreateInstance(pPageClsID[0], nullptr, CLSCTX_INPROC_SERVER,
                                  kavo::afx::IPropertyPageObject::kIid, object.putVoid());
    if (FAILED(hr))
        return hr;
    // The page is borrowed from `object`, which is declared before `frame` and therefore releases
    // its reference after the frame is gone.
    COlePropertyPage& page = *object->page();
    AFX_MANAGE_STATE(page.m_pModuleState);
    auto pageTemplate = page.LoadTemplate();
    if (!pageTemplate)
        return E_FAIL;
    std::u16string caption = lpszCaption
                                 ? std::u16string(reinterpret_cast<const char16_t*>(lpszCaption))
                                 : kavo::cp949ToUtf16(static_cast<LPCSTR>(page.GetCaption()));
    PropertyFrame frame(page, CWnd::FromHandle(hwndOwner));
    if (!frame.build(*pageTemplate, caption))
        return E_FAIL;
    // OK and Cancel both give S_OK; just a dialog that could not run counts as a failure.
    return frame.DoModal() == -1 ? E_FAIL : S_OK;
}
