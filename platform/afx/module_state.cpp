/*
 * Keeps one AFX_MODULE_STATE per module handle and tracks which one is current on each thread.
 * AFX_MAINTAIN_STATE2 swaps the thread's pointer, and the Afx functions reach their fields through
 * AfxGetModuleState, so their results depend on the switch in force at the time of the call.
 */
#include "platform/afx/module_state.h"
#include "platform/kernel/resource.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

std::mutex g_statesMutex;

// Never destroyed: modules may ask for their state from static destructors.
std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>>& states() {
    static auto* table = new std::map<HINSTANCE, std::unique_ptr<AFX_MODULE_STATE>>;
    return *table;
}

thread_local AFX_MODULE_STATE* t_currentState = nullptr;

} // namespace

namespace kavo::afx {

// The mutex covers lookup and creation, not the fields of the returned state. Each state sits
// behind its own unique_ptr, so pointers already handed out stay valid as the map grows.
AFX_MODULE_STATE* moduleStateOf(HINSTANCE module) {
    std::lock_guard lock(g_statesMutex);
    std::unique_ptr<AFX_MODULE_STATE>& state = states()[module];
    if (!state) {
        state = std::make_unique<AFX_MODULE_STATE>();
        state->m_hCurrentInstanceHandle = module;
        state->m_hCurrentResourceHandle = module;
        state->m_bDLL = module != GetModuleHandleA(nullptr);
    }
    return state.get();
}

} // namespace kavo::afx

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_currentState ? t_currentState : kavo::afx::moduleStateOf(GetModuleHandleA(nullptr));
}

// Switches nest: with A then B entered, leaving B brings back A. They must therefore end in
// reverse order on the same thread.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState)
    : m_pPrevModuleState(t_currentState) {
    t_currentState = pNewState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    t_currentState = m_pPrevModuleState;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hInstResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    for (HINSTANCE module : {state->m_hCurrentResourceHandle, state->m_hCurrentInstanceHandle,
                             GetModuleHandleA(nullptr)}) {
        // A failed probe changes the thread's last error, so it is saved and put back to keep the
        // search invisible to the caller.
        DWORD error = GetLastError();
        bool found = FindResourceA(module, lpszName, lpszType) != nullptr;
        SetLastError(error);
        if (found)
            return module;
    }
    return state->m_hCurrentResourceHandle;
}
