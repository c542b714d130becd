// A small in-process server for the component tests: one class, "Kavo.TestLecture.1", with the
// dispatch and event interfaces of res/test_lecture.idl, registered through the factory list.

#include "platform/win32.h"

#include "test_lecture_interface.h"

#include <string>

namespace {

namespace Lib = kavo::idl::KavoTestLib;
namespace Iface = Lib::DTestLecture;
namespace Events = Lib::DTestLectureEvents;

// A hostable control: a click on its window announces the title again.
class TestLecture
    : public kavo::ole::ComObject<TestLecture, kavo::ole::DispatchImpl<TestLecture>,
                                  kavo::ole::EventSource<Events::kIid>, kavo::ole::ControlWindow> {
public:
    // Ties the members of the generated interface to the C++ methods that carry them out. The
    // table is built on the first call and then shared by all objects of the class; Size needs two
    // methods, one to read and one to write.
    static const kavo::ole::DispatchTable<TestLecture>& dispatchTable() {
        using namespace kavo::ole;
        static const DispatchTable<TestLecture> table{
            dispatchMethod<Iface::SetTitle, &TestLecture::setTitle>(),
            dispatchMethod<Iface::GetTitle, &TestLecture::title>(),
            dispatchMethod<Iface::Add, &TestLecture::add>(),
            dispatchProperty<Iface::Size, &TestLecture::size, &TestLecture::setSize>(),
        };
        return table;
    }
    static kavo::ole::ComPtr<ITypeInfo> typeInfo() {
        return kavo::ole::embeddedTypeInfo(Lib::kLibId, Iface::kIid);
    }

    // Fires TitleChanged with the new title.
    BOOL setTitle(const char* title) {
        // Stored before the event is fired, so a sink that asks for the title while handling it
        // gets the new one.
        m_title = title;
        FireEvent(Events::TitleChanged, m_title);
        return TRUE;
    }
    std::string title() const { return m_title; }
    double add(double a, double b) { return a + b; }
    SHORT size() const { return m_size; }
    void setSize(SHORT size) { m_size = size; }

protected:
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The title itself stays unchanged: after setting \"unit 1\", a click announces \"clicked:
        // unit 1\".
        if (message == WM_LBUTTONDOWN)
            FireEvent(Events::TitleChanged, "clicked: " + m_title);
        // Clicks go on to the base class like other messages; the event is an addition, not a
        // replacement.
        return ControlWindow::handleMessage(window, message, wParam, lParam);
    }

private:
    kavo::ole::ModuleReference m_module;
    std::string m_title;
    SHORT m_size = 0;
};

class Factory : public COleObjectFactory {
public:
    Factory() : COleObjectFactory(Lib::TestLecture::kClsid, Lib::TestLecture::kProgId, FALSE) {}
    IUnknown* OnCreateObject() override { return (new TestLecture)->primary(); }
    // Serves both directions. Each uses the same class and program identifiers, so unregistering
    // addresses the entries that registering made.
    BOOL UpdateRegistry(BOOL bRegister) override {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, GetProgID());
        return AfxOleRegisterControlClass(GetModule(), m_clsid, GetProgID(), 1, 1,
                                          afxRegApartmentThreading, 0x20191, Lib::kLibId,
                                          Lib::kMajorVersion, Lib::kMinorVersion);
    }
};

// Must have static storage: nothing here calls it by name to register the class, and the entry
// points below reach it through the shared factory list. Its address also tells registration which
// module it belongs to.
Factory g_factory;

} // namespace

// The exported entry points for creation and unloading pass straight on to the shared
// implementation, which looks after the factories.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return AfxDllGetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
    return AfxDllCanUnloadNow();
}

// The type library goes first. If that fails, the class is not registered, and the error code
// tells which of the two steps went wrong.
STDAPI DllRegisterServer() {
    if (!AfxOleRegisterTypeLib(kavo::ole::moduleInstance(&g_factory), Lib::kLibId))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}

// Takes the same order as registration: when the type library cannot be removed, the class entries
// are left as they are.
STDAPI DllUnregisterServer() {
    if (!AfxOleUnregisterTypeLib(Lib::kLibId, Lib::kMajorVersion, Lib::kMinorVersion))
        return SELFREG_E_TYPELIB;
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
}
