// A module with its own application object and resources, loaded by the class library tests.
#include "platform/afx.h"

#include <cstring>

namespace {

class CTestModuleApp : public CWinApp {};

CTestModuleApp theApp;

} // namespace

extern "C" CWinApp* afxTestModuleApp() {
    return &theApp;
}

// Each entry point switches to the module's state, as exported functions do.
extern "C" CWinApp* afxTestModuleCurrentApp() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp();
}

extern "C" HINSTANCE afxTestModuleResourceHandle() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetResourceHandle();
}

extern "C" int afxTestModuleLoadString(UINT id, char* buffer, int size) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CString text;
    if (!text.LoadString(id))
        return -1;
    std::strncpy(buffer, text, static_cast<std::size_t>(size));
    return text.GetLength();
}

extern "C" int afxTestModuleWriteProfile(int value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp()->WriteProfileInt("KavoPlayerV20", "MoveTime", value);
}

extern "C" UINT afxTestModuleReadProfile() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return AfxGetApp()->GetProfileInt("KavoPlayerV20", "MoveTime", 0);
}

// A window object made by the module: its messages run in the module's state, whoever
// dispatches them, so its handler finds the module's application object and strings.
namespace {

class CModuleWindow : public CWnd {
public:
    CString lastText;

protected:
    afx_msg LRESULT OnLoadText(WPARAM, LPARAM) {
        lastText.LoadString(1);
        return AfxGetApp() == &theApp ? 1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModuleWindow, CWnd)
ON_MESSAGE(WM_USER, OnLoadText)
END_MESSAGE_MAP()

CModuleWindow* g_window = nullptr;

} // namespace

extern "C" HWND afxTestModuleMakeWindow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    delete g_window;
    g_window = new CModuleWindow;
    g_window->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    return g_window->m_hWnd;
}

extern "C" const char* afxTestModuleWindowText() {
    return g_window ? static_cast<LPCSTR>(g_window->lastText) : "";
}

extern "C" void afxTestModuleDestroyWindow() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    delete g_window;
    g_window = nullptr;
}
