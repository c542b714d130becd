// A small in-process server for the component tests: one class, "Kavo.TestLecture.1", with a
// dispatch interface and one event interface, registered through the factory list.

#include "platform/win32.h"

#include <string>

namespace {

constexpr CLSID kClsid = kavo::ole::guid("{3F2A6C1E-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr IID kEvents = kavo::ole::guid("{3F2A6C1F-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr GUID kNoLibrary{};
constexpr DISPID kTitleChanged = 1;

class TestLecture : public kavo::ole::ComObject<TestLecture, kavo::ole::DispatchImpl<TestLecture>,
                                                kavo::ole::EventSource<kEvents>> {
public:
    static const kavo::ole::DispatchTable<TestLecture>& dispatchTable()
    {
        using namespace kavo::ole;
        static const DispatchTable<TestLecture> table{
            dispatchMethod<&TestLecture::setTitle>(1, "SetTitle"),
            dispatchMethod<&TestLecture::title>(2, "GetTitle"),
            dispatchMethod<&TestLecture::add>(3, "Add"),
        };
        return table;
    }

    // Fires TitleChanged with the new title.
    bool setTitle(const char* title)
    {
        m_title = title;
        FireEvent(kTitleChanged, m_title);
        return true;
    }
    std::string title() const { return m_title; }
    double add(double a, double b) { return a + b; }

private:
    kavo::ole::ModuleReference m_module;
    std::string m_title;
};

class Factory : public COleObjectFactory {
public:
    Factory() : COleObjectFactory(kClsid, "Kavo.TestLecture.1", FALSE) {}
    IUnknown* OnCreateObject() override { return (new TestLecture)->primary(); }
    BOOL UpdateRegistry(BOOL bRegister) override
    {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, GetProgID());
        return AfxOleRegisterControlClass(GetModule(), m_clsid, GetProgID(), 1, 1,
                                          afxRegApartmentThreading, 0x20191, kNoLibrary, 1, 0);
    }
};

Factory g_factory;

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return AfxDllGetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return AfxDllCanUnloadNow(); }

STDAPI DllRegisterServer() { return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS; }

STDAPI DllUnregisterServer() { return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS; }
