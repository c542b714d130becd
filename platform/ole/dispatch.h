#pragma once
// DispatchImpl<T, I>: IDispatch (or a described dispatch interface I deriving from it) for a
// class T that lists its members in `static const kavo::ole::DispatchTable<T>& dispatchTable()`.
// Calls go to the table; an object is re-entrant (a member may call back into it). When T
// also has `static kavo::ole::ComPtr<ITypeInfo> typeInfo()` (for example from
// kavo::ole::embeddedTypeInfo), GetTypeInfo hands it out.

#include "platform/ole/com_ptr.h"
#include "platform/ole/dispatch_table.h"

namespace kavo::ole {

template <typename T, typename I = IDispatch> class DispatchImpl : public I {
    static constexpr bool kHasTypeInfo = requires { T::typeInfo(); };

public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = kHasTypeInfo ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if constexpr (kHasTypeInfo) {
            if (index == 0)
                *info = T::typeInfo().detach();
        }
        return *info ? S_OK : DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return T::dispatchTable().getIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        return T::dispatchTable().invoke(static_cast<T&>(*this), id, flags, params, result,
                                         exception, argError);
    }
};

} // namespace kavo::ole
