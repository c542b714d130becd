/*
 * Implements a property page that is both a dialog and a reference-counted COM object. The
 * constructor captures the current module state, and window creation, the caption and the template
 * use that state rather than the caller's. References taken through the nested Unknown count on
 * the page itself, and the last release deletes it.
 */
#include "platform/afx/ole_property_page.h"

#include "platform/win32.h"

IMPLEMENT_DYNAMIC(COlePropertyPage, CDialog)

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption)
    : CDialog(idDlg), m_pModuleState(AfxGetModuleState()),
      m_moduleLock(m_pModuleState->m_hCurrentInstanceHandle), m_idDlg(idDlg),
      m_idCaption(idCaption) {}

COlePropertyPage::~COlePropertyPage() = default;

BOOL COlePropertyPage::Create(CWnd* pParentWnd) {
    AFX_MANAGE_STATE(m_pModuleState);
    // A page has at most one window: a second Create while m_hWnd is set returns FALSE.
    return m_hWnd ? FALSE : CDialog::Create(m_idDlg, pParentWnd);
}

void COlePropertyPage::DoDataExchange(CDataExchange* pDX) {
    DDP_PostProcessing(pDX);
}

void DDP_PostProcessing(CDataExchange*) {}

ULONG COlePropertyPage::ExternalRelease() {
    // The count is copied to a local because m_dwRef no longer exists after the delete.
    ULONG left = --m_dwRef;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COlePropertyPage::Unknown::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == kavo::afx::IPropertyPageObject::kIid))
        return E_NOINTERFACE;
    AddRef();
    *object = this;
    return S_OK;
}

CString COlePropertyPage::GetCaption() const {
    char text[256] = {};
    int length =
        LoadStringA(m_pModuleState->m_hCurrentResourceHandle, m_idCaption, text, sizeof text);
    return CString(text, length > 0 ? length : 0);
}

std::optional<kavo::kernel::DialogTemplate> COlePropertyPage::LoadTemplate() const {
    HINSTANCE module = m_pModuleState->m_hCurrentResourceHandle;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(m_idDlg), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    // The locked bytes belong to the loaded module, so nothing is freed here.
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return std::nullopt;
    return kavo::kernel::parseDialogTemplate(
        std::span<const BYTE>(bytes, SizeofResource(module, found)));
}
