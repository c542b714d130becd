/*
 * Converts one call argument to its target type; VT_VARIANT is copied with by-reference values
 * resolved, not coerced.
 */
#include "platform/ole/dispatch_table.h"

namespace kavo::ole::detail {

HRESULT convertArgument(const VARIANT& in, VARTYPE vt, VARIANT& out) {
    HRESULT hr = vt == VT_VARIANT ? VariantCopyInd(&out, &in) : VariantChangeType(&out, &in, 0, vt);
    return hr == DISP_E_BADVARTYPE ? DISP_E_TYPEMISMATCH : hr;
}

} // namespace kavo::ole::detail
