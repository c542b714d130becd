#include "platform/afx/ole_control_module.h"

#include "platform/ole/registration.h"
#include "platform/win32.h"

#include <string>

IMPLEMENT_DYNAMIC(COleControlModule, CWinApp)

void startControlModuleApp(COleControlModule& app)
{
    app.m_bStarted = app.InitInstance();
}

void stopControlModuleApp(COleControlModule& app)
{
    app.m_bStarted = FALSE;
    app.ExitInstance();
}

namespace kavo::afx {

namespace {
COleControlModule* currentControlModule()
{
    CWinApp* app = AfxGetApp();
    return app && app->IsKindOf(RUNTIME_CLASS(COleControlModule)) ? static_cast<COleControlModule*>(app) : nullptr;
}
} // namespace

BOOL startControlModule()
{
    COleControlModule* app = currentControlModule();
    if (!app)
        return TRUE;
    if (!app->IsStarted())
        startControlModuleApp(*app);
    return app->IsStarted();
}

void stopControlModule()
{
    COleControlModule* app = currentControlModule();
    if (app && app->IsStarted())
        stopControlModuleApp(*app);
}

} // namespace kavo::afx

namespace {

// Registration names classes by string resources of their module (their type names); the
// class library reads them through the module's resources.
std::string loadTypeName(HINSTANCE module, UINT id)
{
    char text[256] = {};
    int length = LoadStringA(module, id, text, sizeof text);
    return length > 0 ? std::string(text, size_t(length)) : std::string();
}

const bool g_typeNamesFromResources = (kavo::ole::setStringLoader(&loadTypeName), true);

} // namespace
