// A small control for the container's tests: methods that fire events (also re-entrantly), a
// click that is announced with its point, and, when its window is destroyed, a GET request to
// its report address ("host:port/path?query"), as the lecture control sends its report.

#include "platform/inet/wininet.h"
#include "platform/win32.h"

#include "host_test_interface.h"

#include <string>

namespace {

namespace Lib = kavo::idl::KavoHostTestLib;
namespace Iface = Lib::DHostTest;
namespace Events = Lib::DHostTestEvents;

const int g_anchor = 0; // an address inside this module

// OK ends the dialog with 7, which DialogBoxParamA hands back and showDialog returns to its
// caller. TRUE on WM_INITDIALOG lets the system place the first focus, and FALSE leaves a message
// to the default dialog handling.
INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

void sendGet(const std::string& address) {
    std::size_t slash = address.find('/');
    std::string host = address.substr(0, slash);
    std::string object = slash == std::string::npos ? "/" : address.substr(slash);
    HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    // Each handle is opened only if the one before it was, so a failure leaves the later ones null
    // and nothing is sent. The port argument is 0 because a port, if given, stays in the host
    // string.
    HINTERNET connection =
        session ? InternetConnectA(session, host.c_str(), 0, "", "", INTERNET_SERVICE_HTTP, 0, 0)
                : nullptr;
    HINTERNET request = connection
                            ? HttpOpenRequestA(connection, "GET", object.c_str(), "HTTP/1.1",
                                               nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE, 0)
                            : nullptr;
    // The session is not asynchronous, so the call returns only once the request has been handled
    // or has failed. Its result and the reply are ignored.
    if (request)
        HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    // Children are closed before their parents: request, connection, then session.
    for (HINTERNET h : {request, connection, session})
        if (h)
            InternetCloseHandle(h);
}

class HostTest
    : public kavo::ole::ComObject<HostTest, kavo::ole::DispatchImpl<HostTest>,
                                  kavo::ole::EventSource<Events::kIid>, kavo::ole::ControlWindow> {
public:
    static const kavo::ole::DispatchTable<HostTest>& dispatchTable() {
        using namespace kavo::ole;
        // Built once at the first call and shared by every instance. A new method or property of
        // the interface needs its entry here.
        static const DispatchTable<HostTest> table{
            dispatchMethod<Iface::SetTitle, &HostTest::setTitle>(),
            dispatchMethod<Iface::GetTitle, &HostTest::title>(),
            dispatchMethod<Iface::Add, &HostTest::add>(),
            dispatchMethod<Iface::Count, &HostTest::count>(),
            dispatchProperty<Iface::ReportUrl, &HostTest::reportUrl, &HostTest::setReportUrl>(),
            dispatchProperty<Iface::Ratio, &HostTest::ratio, &HostTest::setRatio>(),
            dispatchMethod<Iface::Warn, &HostTest::warn>(),
            dispatchMethod<Iface::ShowDialog, &HostTest::showDialog>(),
        };
        return table;
    }
    static kavo::ole::ComPtr<ITypeInfo> typeInfo() {
        return kavo::ole::embeddedTypeInfo(Lib::kLibId, Iface::kIid);
    }

    // The title is stored before the event is fired, so a handler that calls GetTitle from inside
    // TitleChanged already reads the new text.
    BOOL setTitle(const char* title) {
        m_title = title;
        FireEvent(Events::TitleChanged, m_title);
        return TRUE;
    }
    std::string title() const { return m_title; }
    // Both operands are widened first, so two large SHORT values fit: 32767 + 32767 gives 65534.
    LONG add(SHORT a, SHORT b) { return LONG(a) + LONG(b); }
    // Fires synchronously within the call: count(3) announces (1, 0.5), (2, 1.0) and (3, 1.5).
    // Zero or a negative number fires nothing.
    void count(SHORT times) {
        for (SHORT i = 1; i <= times; ++i)
            FireEvent(Events::Counted, i, i / 2.0);
    }
    std::string reportUrl() const { return m_reportUrl; }
    void setReportUrl(const char* url) { m_reportUrl = url; }
    void warn(const char* text) { MessageBoxA(controlWindow(), text, "NORVELLE - Player", MB_OK); }
    // Modal: the call returns when the dialog ends, with 7 after OK or -1 if it could not be
    // created. The address of g_anchor selects this module, so template 207 is looked up here and
    // not in the host program.
    LONG showDialog() {
        return LONG(DialogBoxParamA(kavo::ole::moduleInstance(&g_anchor), MAKEINTRESOURCE(207),
                                    controlWindow(), dialogProc, 0));
    }
    double ratio() const { return m_ratio; }
    void setRatio(double ratio) { m_ratio = ratio; }

protected:
    // Events are fired before the base class sees the message, and the base class still gets every
    // message afterwards, including those announced here.
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN)
            FireEvent(Events::KeyDown, LONG(wParam));
        // Focus comes before the Clicked event below, so a handler finds the control already
        // focused and later keys arrive here as WM_KEYDOWN.
        if (message == WM_LBUTTONDOWN)
            SetFocus(window);
        if (message == WM_LBUTTONDOWN)
            FireEvent(Events::Clicked, LONG(GET_X_LPARAM(lParam)), LONG(GET_Y_LPARAM(lParam)));
        if (message == WM_RBUTTONUP)
            chooseFromMenu(window, lParam);
        // The report goes out before the base class handles the destruction, while m_reportUrl is
        // still there. An empty address sends nothing.
        if (message == WM_DESTROY && !m_reportUrl.empty())
            sendGet(m_reportUrl);
        return ControlWindow::handleMessage(window, message, wParam, lParam);
    }

private:
    // A popup menu at the click; the command chosen (0 when dismissed) is announced.
    void chooseFromMenu(HWND window, LPARAM lParam) {
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 101, "Alpha");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 102, "Beta");
        HMENU more = CreatePopupMenu();
        AppendMenuA(more, MF_STRING, 103, "Gamma");
        AppendMenuA(more, MF_STRING, 104, "&Delta");
        // From here the submenu belongs to the menu, so the one DestroyMenu below frees both.
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More");
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &at);
        // TPM_RETURNCMD makes the call wait and return the chosen id, for example 103 for Gamma.
        // TrackPopupMenu wants screen coordinates, hence the conversion of the client point above.
        UINT command = UINT(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
        // The menu is gone before Chosen is fired, so a handler that re-enters the control meets
        // no leftover menu.
        DestroyMenu(menu);
        FireEvent(Events::Chosen, LONG(command));
    }

    kavo::ole::ModuleReference m_module;
    std::string m_title;
    std::string m_reportUrl;
    double m_ratio = 0.5;
};

class Factory : public COleObjectFactory {
public:
    Factory() : COleObjectFactory(Lib::HostTest::kClsid, Lib::HostTest::kProgId, FALSE) {}
    IUnknown* OnCreateObject() override { return (new HostTest)->primary(); }
    BOOL UpdateRegistry(BOOL bRegister) override {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, GetProgID());
        return AfxOleRegisterControlClass(GetModule(), m_clsid, GetProgID(), 1, 1,
                                          afxRegApartmentThreading, 0x20191, Lib::kLibId,
                                          Lib::kMajorVersion, Lib::kMinorVersion);
    }
};

// Must be a global: its constructor registers the factory with the module when the module is
// loaded, and the exported functions below reach it through that registration.
Factory g_factory;

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return AfxDllGetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
    return AfxDllCanUnloadNow();
}

STDAPI DllRegisterServer() {
    // The type library goes first, and if it fails the class entries are left untouched. The
    // address of g_factory serves only to find this module.
    if (!AfxOleRegisterTypeLib(kavo::ole::moduleInstance(&g_factory), Lib::kLibId))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
    // Same order as registering: a failure here returns before the class entries are removed.
    if (!AfxOleUnregisterTypeLib(Lib::kLibId, Lib::kMajorVersion, Lib::kMinorVersion))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
}
