#pragma once
// COleControlModule: the application object of a control module (one static instance per
// module). Its InitInstance runs once, when the module's first control factory is asked for
// an object; its ExitInstance runs when the module reports that it may be unloaded
// (kavo::afx::stopControlModule from the module's DllCanUnloadNow) after having started.

#include "platform/afx/win_app.h"

class COleControlModule : public CWinApp {
    DECLARE_DYNAMIC(COleControlModule)
public:
    COleControlModule() = default;
    ~COleControlModule() override = default;

    BOOL InitInstance() override { return CWinApp::InitInstance(); }
    int ExitInstance() override { return CWinApp::ExitInstance(); }

    // Whether InitInstance has run (and ExitInstance not since).
    BOOL IsStarted() const { return m_bStarted; }

private:
    friend void startControlModuleApp(COleControlModule&);
    friend void stopControlModuleApp(COleControlModule&);
    BOOL m_bStarted = FALSE;
};

namespace kavo::afx {

// Runs InitInstance of the current module state's application object when it is a control
// module that has not started; returns FALSE when InitInstance failed.
BOOL startControlModule();
// Runs ExitInstance of the current module's started control module.
void stopControlModule();

} // namespace kavo::afx
