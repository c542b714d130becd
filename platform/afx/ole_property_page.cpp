#include "platform/afx/ole_property_page.h"

#include "platform/win32.h"

IMPLEMENT_DYNAMIC(COlePropertyPage, CCmdTarget)

COlePropertyPage::COlePropertyPage(UINT idDlg, UINT idCaption)
    : m_pModuleState(AfxGetModuleState()), m_idDlg(idDlg), m_idCaption(idCaption)
{
}

COlePropertyPage::~COlePropertyPage()
{
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

HWND COlePropertyPage::Create(HWND parent)
{
    if (m_hWnd)
        return nullptr;
    AFX_MANAGE_STATE(m_pModuleState);
    return CreateDialogParamA(m_pModuleState->m_hCurrentResourceHandle, MAKEINTRESOURCE(m_idDlg), parent,
                              &COlePropertyPage::pageProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK COlePropertyPage::pageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* page = reinterpret_cast<COlePropertyPage*>(lParam);
        page->m_hWnd = hwnd;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, lParam);
        return TRUE;
    }
    if (message == WM_NCDESTROY) {
        if (auto* page = reinterpret_cast<COlePropertyPage*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)))
            page->m_hWnd = nullptr;
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    }
    return FALSE;
}

ULONG COlePropertyPage::ExternalRelease()
{
    ULONG left = --m_dwRef;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COlePropertyPage::Unknown::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown))
        return E_NOINTERFACE;
    AddRef();
    *object = this;
    return S_OK;
}

CString COlePropertyPage::GetCaption() const
{
    char text[256] = {};
    int length = LoadStringA(m_pModuleState->m_hCurrentResourceHandle, m_idCaption, text, sizeof text);
    return CString(text, length > 0 ? length : 0);
}

std::optional<kavo::kernel::DialogTemplate> COlePropertyPage::LoadTemplate() const
{
    HINSTANCE module = m_pModuleState->m_hCurrentResourceHandle;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCE(m_idDlg), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return std::nullopt;
    return kavo::kernel::parseDialogTemplate(std::span<const BYTE>(bytes, SizeofResource(module, found)));
}
