/*
 * Wraps IDispatch::Invoke in small helpers that build the parameter block and read results back as
 * plain C++ values. get, put and call go through invoke with one flag each, and part turns an
 * object-valued property into a pointer. get drops the HRESULT, so a failed read shows only in the
 * value it returns.
 */
#pragma once
// Calls into a dispatch interface the way a host does, for the player-control tests.

#include "platform/ole/com_ptr.h"
#include "platform/ole/variant.h"

#include <vector>

namespace kavo::test {

// Invokes `id` with `args` in C++ order; `result` may be null.
inline HRESULT invoke(IDispatch* object, DISPID id, WORD flags, std::vector<ole::Variant> args = {},
                      ole::Variant* result = nullptr) {
    // DISPPARAMS takes arguments last first, so (a, b) is passed as [b, a]. The entries are plain
    // VARIANT copies that share strings and objects with args, which must live until Invoke
    // returns.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(it->get());
    // A property put has to name its value argument DISPID_PROPERTYPUT.
    DISPID put = DISPID_PROPERTYPUT;
    bool isPut = flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), isPut ? &put : nullptr, UINT(reversed.size()),
                      isPut ? 1u : 0u};
    return object->Invoke(id, IID_NULL, 0, flags, &params, result ? result->put() : nullptr,
                          nullptr, nullptr);
}

inline ole::Variant get(IDispatch* object, DISPID id) {
    ole::Variant result;
    invoke(object, id, DISPATCH_PROPERTYGET, {}, &result);
    return result;
}

inline HRESULT put(IDispatch* object, DISPID id, ole::Variant value) {
    return invoke(object, id, DISPATCH_PROPERTYPUT, {std::move(value)});
}

inline HRESULT call(IDispatch* object, DISPID id) {
    return invoke(object, id, DISPATCH_METHOD);
}

// A sub-object property (VT_DISPATCH), adopted.
inline ole::ComPtr<IDispatch> part(IDispatch* object, DISPID id) {
    ole::Variant v = get(object, id);
    if (v.type() != VT_DISPATCH)
        return {};
    // Retaining takes a further reference, so the result outlives v.
    return ole::ComPtr<IDispatch>::retain(v.get().pdispVal);
}

// -99999 for no value.
inline int asInt(const ole::Variant& v) {
    if (v.type() == VT_EMPTY)
        return -99999;
    ole::Variant copy = v;
    return copy.changeType(VT_I4) ? copy.get().lVal : -99999;
}

inline double asDouble(const ole::Variant& v) {
    ole::Variant copy = v;
    return copy.changeType(VT_R8) ? copy.get().dblVal : -99999;
}

inline bool asBool(const ole::Variant& v) {
    return v.type() == VT_BOOL && v.get().boolVal == VARIANT_TRUE;
}

inline std::string asText(const ole::Variant& v) {
    return v.type() == VT_BSTR ? ole::bstrToAnsi(v.get().bstrVal) : std::string("<not text>");
}

} // namespace kavo::test
