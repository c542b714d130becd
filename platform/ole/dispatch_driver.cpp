/*
 * Calls IDispatch members from C++ with a byte list of argument types and a C variable argument
 * list. The work is done in invokeHelperV: readArgument turns the arguments into Variants, Invoke
 * gets them in reverse order, and store writes the converted result to the caller's memory. store
 * also runs after a failure, with an empty result, so that a supported output type gets a zero,
 * null or empty value. COleDispatchDriver puts the same path around one held dispatch pointer.
 */
#include "platform/ole/dispatch_driver.h"

#include "platform/ole/variant.h"

#include <cstring>
#include <vector>

namespace kavo::ole {

namespace {

// Reads one argument of type `vt` from `args`.
bool readArgument(BYTE vt, va_list* list, Variant& out) {
    // Variable arguments arrive promoted, a SHORT as int and a float as double, so they are read
    // wide and narrowed afterwards. The list comes by pointer so that the next call goes on where
    // this one stopped.
    switch (vt) {
    case VT_I2:
        out = Variant(SHORT(va_arg(*list, int)));
        return true;
    case VT_I4:
        out = Variant(int(va_arg(*list, int)));
        return true;
    case VT_BOOL:
        out = Variant(va_arg(*list, int) != 0);
        return true;
    case VT_R4: {
        out = Variant(va_arg(*list, double));
        return out.changeType(VT_R4);
    }
    case VT_R8:
        out = Variant(va_arg(*list, double));
        return true;
    case VT_BSTR:
        out = Variant(va_arg(*list, const char*));
        return true;
    case VT_DISPATCH:
        out = Variant(va_arg(*list, IDispatch*));
        return true;
    case VT_UNKNOWN: {
        IUnknown* unknown = va_arg(*list, IUnknown*);
        out = Variant();
        // The variant is filled in by hand, so the reference it holds has to be added here; the
        // caller keeps its own.
        out.get().vt = VT_UNKNOWN;
        out.get().punkVal = unknown;
        if (unknown)
            unknown->AddRef();
        return true;
    }
    case VT_ERROR: {
        out = Variant();
        out.get().vt = VT_ERROR;
        out.get().scode = va_arg(*list, SCODE);
        return true;
    }
    case VT_VARIANT: {
        const VARIANT* v = va_arg(*list, const VARIANT*);
        out = v ? Variant(*v) : Variant();
        return true;
    }
    default:
        return false;
    }
}

// Stores `result` (already converted to vtRet, or empty) into pvRet.
void store(VARTYPE vtRet, Variant& result, void* pvRet) {
    if (!pvRet)
        return;
    VARIANT& v = result.get();
    // On a mismatch, as with the empty result after a failure, numbers become zero and pointers
    // null.
    bool ok = v.vt == vtRet;
    switch (vtRet) {
    case VT_I2:
        *static_cast<SHORT*>(pvRet) = ok ? v.iVal : 0;
        break;
    case VT_I4:
        *static_cast<LONG*>(pvRet) = ok ? v.lVal : 0;
        break;
    case VT_R4:
        *static_cast<float*>(pvRet) = ok ? v.fltVal : 0;
        break;
    case VT_R8:
        *static_cast<double*>(pvRet) = ok ? v.dblVal : 0;
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = ok && v.boolVal ? TRUE : FALSE;
        break;
    case VT_BSTR:
        *static_cast<std::string*>(pvRet) = ok ? bstrToAnsi(v.bstrVal) : std::string();
        break;
    case VT_DISPATCH:
        *static_cast<IDispatch**>(pvRet) = ok ? v.pdispVal : nullptr;
        if (ok)
            VariantInit(&v); // the reference goes to the caller
        break;
    case VT_UNKNOWN:
        *static_cast<IUnknown**>(pvRet) = ok ? v.punkVal : nullptr;
        if (ok)
            VariantInit(&v);
        break;
    case VT_VARIANT: {
        auto* target = static_cast<VARIANT*>(pvRet);
        // VariantClear reads the old content, so the caller must pass an initialized VARIANT, not
        // raw memory.
        VariantClear(target);
        *target = result.detach();
        break;
    }
    default:
        break;
    }
}

} // namespace

HRESULT invokeHelperV(IDispatch* object, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                      const BYTE* params, va_list args) {
    Variant result;
    // A null object gives E_POINTER without an argument being read, yet still reaches store.
    HRESULT hr = E_POINTER;
    if (object) {
        std::vector<Variant> values;
        hr = S_OK;
        va_list list;
        va_copy(list, args);
        // A zero byte ends the type list; null params means no arguments.
        for (const BYTE* p = params; p && *p; ++p) {
            Variant v;
            if (!readArgument(*p, &list, v)) {
                hr = DISP_E_BADVARTYPE;
                break;
            }
            values.push_back(std::move(v));
        }
        va_end(list);
        if (SUCCEEDED(hr)) {
            // These are bitwise copies for Invoke, so values must stay alive until the call
            // returns.
            std::vector<VARIANT> reversed;
            for (auto it = values.rbegin(); it != values.rend(); ++it)
                reversed.push_back(it->get());
            // A property put names its new value DISPID_PROPERTYPUT. That value is the last C++
            // argument and so entry 0 after the reversal, where named arguments are expected:
            // index 2 with value 9 gives {9, 2}.
            DISPID put = DISPID_PROPERTYPUT;
            bool isPut = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
            DISPPARAMS dp{reversed.empty() ? nullptr : reversed.data(), isPut ? &put : nullptr,
                          UINT(reversed.size()), isPut && !reversed.empty() ? 1u : 0u};
            EXCEPINFO exception{};
            UINT argError = 0;
            hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp,
                                vtRet == VT_EMPTY ? nullptr : result.ptr(), &exception, &argError);
            // Invoke may fill these strings and leaves them to the caller, so they are freed
            // whatever hr says. Unset ones are null from the zeroed struct, which SysFreeString
            // ignores.
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrHelpFile);
            // VT_VARIANT takes the result as it comes. Another type is converted if it differs: a
            // VT_I2 of 5 asked for as VT_I4 is stored as a LONG of 5.
            if (SUCCEEDED(hr) && vtRet != VT_EMPTY && vtRet != VT_VARIANT &&
                result.type() != vtRet && !result.changeType(vtRet))
                hr = DISP_E_TYPEMISMATCH;
        }
    }
    if (FAILED(hr))
        result = Variant();
    store(vtRet, result, pvRet);
    return hr;
}

HRESULT invokeHelper(IDispatch* object, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                     const BYTE* params, ...) {
    va_list args;
    va_start(args, params);
    HRESULT hr = invokeHelperV(object, id, flags, vtRet, pvRet, params, args);
    va_end(args);
    return hr;
}

HRESULT memberId(IDispatch* object, std::u16string_view name, DISPID& id, LCID lcid) {
    id = DISPID_UNKNOWN;
    if (!object)
        return E_POINTER;
    // GetIDsOfNames takes a NUL-terminated name, so a NUL inside would cut it short and could
    // match a different, shorter member name.
    if (name.find(u'\0') != std::u16string_view::npos)
        return DISP_E_UNKNOWNNAME;
    std::u16string text(name);
    LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(text.data())};
    return object->GetIDsOfNames(IID_NULL, names, 1, lcid, &id);
}

} // namespace kavo::ole

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
    // No AddRef follows: with autoRelease set the driver takes over the caller's reference,
    // otherwise the caller must keep the object alive.
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
    // The reference goes out with the pointer, and the null left behind makes a later
    // ReleaseDispatch do nothing.
    LPDISPATCH d = m_lpDispatch;
    m_lpDispatch = nullptr;
    return d;
}

void COleDispatchDriver::ReleaseDispatch() {
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

HRESULT COleDispatchDriver::InvokeHelper(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                                         const BYTE* params, ...) {
    va_list args;
    va_start(args, params);
    HRESULT hr = kavo::ole::invokeHelperV(m_lpDispatch, id, flags, vtRet, pvRet, params, args);
    va_end(args);
    return hr;
}

HRESULT COleDispatchDriver::GetProperty(DISPID id, VARTYPE vt, void* pvProp) const {
    return kavo::ole::invokeHelper(m_lpDispatch, id, DISPATCH_PROPERTYGET, vt, pvProp, nullptr);
}

HRESULT COleDispatchDriver::SetProperty(DISPID id, VARTYPE vt, ...) {
    // A type list of one entry: vt, then the zero that ends it.
    BYTE params[2] = {BYTE(vt), 0};
    va_list args;
    va_start(args, vt);
    HRESULT hr = kavo::ole::invokeHelperV(m_lpDispatch, id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                                          params, args);
    va_end(args);
    return hr;
}
