#pragma once
// The player controls accept a put of any property they do not know and give the value back
// on a later get, as the players they stand in for do with settings this platform does not
// act on. RememberingDispatch<T> adds that to a dispatch table (ole/dispatch.h): an
// identifier that the table does not have is answered from the remembered values.

#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"

#include <map>

namespace kavo::media {

class RememberedProperties {
public:
    // A put stores the value (S_OK); a get without arguments of a stored value copies it out
    // (S_OK); anything else is DISP_E_MEMBERNOTFOUND.
    HRESULT invoke(DISPID id, WORD flags, const DISPPARAMS* params, VARIANT* result);
    const VARIANT* find(DISPID id) const;

private:
    std::map<DISPID, ole::Variant> m_values;
};

// The values live in the object, unless T declares its own `RememberedProperties& memory()`
// (the sub-objects of a control keep theirs in the control, so that they outlive each
// sub-object).
template <typename T> class RememberingDispatch : public ole::DispatchImpl<T> {
public:
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
        if (T::dispatchTable().find(id))
            return ole::DispatchImpl<T>::Invoke(id, iid, lcid, flags, params, result, exception,
                                                argError);
        return static_cast<T*>(this)->memory().invoke(id, flags, params, result);
    }

    RememberedProperties& memory() { return m_remembered; }

private:
    RememberedProperties m_remembered;
};

} // namespace kavo::media
