/*
 * Starts the current module's application object on demand and ends it again, with m_bStarted
 * guarding both calls.
 */
#include "platform/afx/ole_control_module.h"

IMPLEMENT_DYNAMIC(COleControlModule, CWinApp)

void startControlModuleApp(COleControlModule& app) {
    app.m_bStarted = app.InitInstance();
}

void stopControlModuleApp(COleControlModule& app) {
    app.m_bStarted = FALSE;
    app.ExitInstance();
}

namespace kavo::afx {

namespace {
COleControlModule* currentControlModule() {
    CWinApp* app = AfxGetApp();
    return app && app->IsKindOf(RUNTIME_CLASS(COleControlModule))
               ? static_cast<COleControlModule*>(app)
               : nullptr;
}
} // namespace

BOOL startControlModule() {
    COleControlModule* app = currentControlModule();
    // A module whose application object is missing or of another class needs no start, so creation
    // goes ahead.
    if (!app)
        return TRUE;
    // A failed InitInstance leaves the flag FALSE, so the next request tries again.
    if (!app->IsStarted())
        startControlModuleApp(*app);
    return app->IsStarted();
}

void stopControlModule() {
    COleControlModule* app = currentControlModule();
    if (app && app->IsStarted())
        stopControlModuleApp(*app);
}

} // namespace kavo::afx
