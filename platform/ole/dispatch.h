#pragma once
// DispatchImpl<T, I>: IDispatch (or a described dispatch interface I deriving from it) for a
// class T that lists its members in `static const kavo::ole::DispatchTable<T>& dispatchTable()`.
// Calls go to the table; an object is re-entrant (a member may call back into it).

#include "platform/ole/dispatch_table.h"

namespace kavo::ole {

template <typename T, typename I = IDispatch>
class DispatchImpl : public I {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        return T::dispatchTable().getIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override
    {
        return T::dispatchTable().invoke(static_cast<T&>(*this), id, flags, params, result,
                                         exception, argError);
    }
};

} // namespace kavo::ole
