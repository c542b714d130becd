/*
 * Puts copy a value into a map under its DISPID, and gets copy it out again, so the caller and the
 * map share no storage. An identifier that was never put reads as an unknown member.
 */
#include "platform/media/remembered_properties.h"

namespace kavo::media {

HRESULT RememberedProperties::invoke(DISPID id, WORD flags, const DISPPARAMS* params,
                                     VARIANT* result) {
    UINT count = params ? params->cArgs : 0;
    if (count > 0 && !params->rgvarg)
        return E_INVALIDARG;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (count != 1 || params->cNamedArgs != 1 || !params->rgdispidNamedArgs ||
            params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_BADPARAMCOUNT;
        // The copy goes to a local first, so a failure leaves the earlier value in place. VT_BYREF
        // is followed, since the caller's variable may be gone by the next get.
        ole::Variant value;
        if (FAILED(VariantCopyInd(value.ptr(), &params->rgvarg[0])))
            return DISP_E_TYPEMISMATCH;
        m_values[id] = std::move(value);
        return S_OK;
    }
    auto it = m_values.find(id);
    if (!(flags & DISPATCH_PROPERTYGET) || count != 0 || it == m_values.end())
        return DISP_E_MEMBERNOTFOUND;
    if (!result)
        return S_OK;
    VariantInit(result);
    return VariantCopy(result, &it->second.get());
}

const VARIANT* RememberedProperties::find(DISPID id) const {
    auto it = m_values.find(id);
    return it == m_values.end() ? nullptr : &it->second.get();
}

} // namespace kavo::media
