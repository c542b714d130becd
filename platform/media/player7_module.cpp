// The module of the version 7 and later player control: its class factory and the exports a
// module has.

#include "platform/media/player7_control.h"
#include "platform/win32.h"

namespace {

constexpr char kProgId[] = "Kavo.MediaPlayer7.1";
constexpr GUID kNoTypeLibrary{};
constexpr DWORD kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                              OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                              OLEMISC_RECOMPOSEONRESIZE;

class Factory : public COleObjectFactory {
public:
    Factory() : COleObjectFactory(kavo::media::kPlayer7Clsid, kProgId, TRUE) {}
    IUnknown* OnCreateObject() override { return (new kavo::media::Player7Control)->primary(); }
    BOOL UpdateRegistry(BOOL bRegister) override
    {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, GetProgID());
        return AfxOleRegisterControlClass(GetModule(), m_clsid, GetProgID(), 0, 0,
                                          afxRegApartmentThreading, kMiscStatus, kNoTypeLibrary, 1,
                                          0);
    }
};

Factory g_factory;

} // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return AfxDllGetClassObject(clsid, iid, object);
}
STDAPI DllCanUnloadNow()
{
    return AfxDllCanUnloadNow();
}
STDAPI DllRegisterServer()
{
    return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}
STDAPI DllUnregisterServer()
{
    return COleObjectFactory::UpdateRegistryAll(FALSE) ? S_OK : SELFREG_E_CLASS;
}
