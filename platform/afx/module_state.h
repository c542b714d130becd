#pragma once
// Module state: each module (the main program, the control module, a media module) has its
// own application object and its own resource handle. The current state belongs to the
// thread; a module's exported functions switch to their module's state on entry with
// AFX_MANAGE_STATE(AfxGetStaticModuleState()), and the previous state comes back when the
// function returns. Outside any switch the main program's state is current.

#include "platform/base/types.h"
#include "platform/kernel/module.h"

#include <vector>

class CWinApp;

struct AFX_MODULE_STATE {
    // The module's own handle, and the module whose resources it uses (the same unless
    // AfxSetResourceHandle changed it).
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    // The module's application object, or NULL; not owned.
    CWinApp* m_pCurrentWinApp = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = FALSE;
    // Every living application object of the module, oldest first; the newest is current.
    std::vector<CWinApp*> m_apps;
};

namespace kavo::afx {

// The state of `module`, made on first use; it lives as long as the process.
AFX_MODULE_STATE* moduleStateOf(HINSTANCE module);

} // namespace kavo::afx

// The calling module's own state. Internal linkage: every module has its own copy, which
// finds the module through its own address.
[[maybe_unused]] static inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
    return kavo::afx::moduleStateOf(kavo::kernel::thisModule());
}

AFX_MODULE_STATE* AfxGetModuleState();

// Makes a state current for its lifetime, then restores the one before.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that has the resource: the current resource module, else the current module,
// else the main program; the current resource module when none has it.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
