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
