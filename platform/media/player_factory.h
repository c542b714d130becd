#pragma once
// The class factory of a player control module. Each module defines one static
// PlayerFactory; player_exports.cpp, compiled into every module, gives the four exports.

#include "platform/win32.h"

namespace kavo::media {

template <typename Control> class PlayerFactory final : public COleObjectFactory {
public:
    PlayerFactory(REFCLSID clsid, const char* progId) : COleObjectFactory(clsid, progId, TRUE) {}

    IUnknown* OnCreateObject() override { return (new Control)->primary(); }

    BOOL UpdateRegistry(BOOL bRegister) override {
        if (!bRegister)
            return AfxOleUnregisterClass(m_clsid, GetProgID());
        return AfxOleRegisterControlClass(GetModule(), m_clsid, GetProgID(), 0, 0,
                                          afxRegApartmentThreading, kMiscStatus, kNoTypeLibrary, 1,
                                          0);
    }

private:
    static constexpr GUID kNoTypeLibrary{};
    static constexpr DWORD kMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                                         OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE |
                                         OLEMISC_RECOMPOSEONRESIZE;
};

} // namespace kavo::media
