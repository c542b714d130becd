#include "host/dispatch_bridge.h"

#include "host/duk_native.h"
#include "host/event_model.h"
#include "host/js_text.h"
#include "host/script_engine.h"
#include "host/trace.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace kavo::host {

namespace {

constexpr char kHandler[] = DUK_HIDDEN_SYMBOL("dispatchHandler");
constexpr char kRef[] = DUK_HIDDEN_SYMBOL("dispatchRef");
constexpr char kTarget[] = DUK_HIDDEN_SYMBOL("target");
constexpr char kMemberId[] = DUK_HIDDEN_SYMBOL("memberId");
constexpr char kMemberName[] = DUK_HIDDEN_SYMBOL("memberName");
constexpr char kMethodPrefix[] = "\xFF"
                                 "method:";
constexpr UINT kProbeArguments = 40; // more than any dispatch method takes
constexpr int kReadyStateComplete = 4;

struct Member {
    DISPID id;
    bool method;
};

// What a script object holds of its dispatch object; deleted by the target's finalizer.
struct DispatchRef {
    ole::ComPtr<IDispatch> object;
    std::string path;
    // An empty optional records a failed lookup, so a missing name is not asked for again.
    std::map<std::string, std::optional<Member>> members;
    // Set before the first attempt, so an object without type information is asked only once.
    bool typeInfoRead = false;
    ole::ComPtr<ITypeInfo> typeInfo;
};

std::string describe(HRESULT hr, const EXCEPINFO& info) {
    switch (hr) {
    case DISP_E_BADPARAMCOUNT:
        return "wrong number of arguments";
    case DISP_E_TYPEMISMATCH:
        return "type mismatch";
    case DISP_E_OVERFLOW:
        return "value out of range";
    case DISP_E_MEMBERNOTFOUND:
        return "no such member";
    case DISP_E_UNKNOWNNAME:
        return "no such member";
    case DISP_E_PARAMNOTOPTIONAL:
        return "argument missing";
    case DISP_E_EXCEPTION:
        return info.bstrDescription ? utf16ToUtf8(ole::bstrView(info.bstrDescription))
                                    : std::string("exception");
    default:
        break;
    }
    char hex[24];
    // The text is 19 characters long, as in "failed (0x80004005)", and fits with its NUL.
    std::snprintf(hex, sizeof hex, "failed (0x%08X)", unsigned(hr));
    return hex;
}

struct Outcome {
    HRESULT hr = S_OK;
    ole::Variant value;
    std::string error;
};

// Invokes with the arguments in C++ order (a put sends its one value as the named argument).
Outcome invoke(DispatchRef& ref, DISPID id, WORD flags, std::vector<ole::Variant>& args) {
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        reversed.push_back(it->get());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    Outcome outcome;
    EXCEPINFO info{};
    UINT argError = 0;
    ole::ComPtr<IDispatch> hold = ref.object;
    outcome.hr = hold->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                              outcome.value.put(), &info, &argError);
    if (FAILED(outcome.hr))
        outcome.error = describe(outcome.hr, info);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    return outcome;
}

// Takes the first function description with this id: an ordinary method gives true, a property
// accessor false. The result is empty without type information or when no function has the id, and
// findMember then probes.
std::optional<bool> methodFromTypeInfo(DispatchRef& ref, DISPID id) {
    if (!ref.typeInfoRead) {
        ref.typeInfoRead = true;
        UINT count = 0;
        if (SUCCEEDED(ref.object->GetTypeInfoCount(&count)) && count > 0)
            ref.object->GetTypeInfo(0, LOCALE_USER_DEFAULT, ref.typeInfo.put());
    }
    if (!ref.typeInfo)
        return std::nullopt;
    TYPEATTR* attr = nullptr;
    if (FAILED(ref.typeInfo->GetTypeAttr(&attr)) || !attr)
        return std::nullopt;
    std::optional<bool> method;
    for (UINT i = 0; i < attr->cFuncs && !method; ++i) {
        FUNCDESC* desc = nullptr;
        if (SUCCEEDED(ref.typeInfo->GetFuncDesc(i, &desc)) && desc) {
            if (desc->memid == id)
                method = desc->invkind == INVOKE_FUNC;
            ref.typeInfo->ReleaseFuncDesc(desc);
        }
    }
    ref.typeInfo->ReleaseTypeAttr(attr);
    return method;
}

std::optional<Member> findMember(DispatchRef& ref, const std::string& name) {
    auto cached = ref.members.find(name);
    if (cached != ref.members.end())
        return cached->second;
    DISPID id = DISPID_UNKNOWN;
    std::optional<Member> member;
    HRESULT hr = ole::memberId(ref.object.get(), utf8ToUtf16(name), id, LOCALE_USER_DEFAULT);
    if (SUCCEEDED(hr)) {
        std::optional<bool> method = methodFromTypeInfo(ref, id);
        if (!method) {
            std::vector<ole::Variant> probe(kProbeArguments);
            method = invoke(ref, id, DISPATCH_METHOD, probe).hr != DISP_E_MEMBERNOTFOUND;
        }
        member = Member{id, *method};
    }
    ref.members[name] = member;
    return member;
}

// Gives null for a value that is no object, for an object without the hidden pointer and for a
// finalized target, since duk_get_pointer returns null for anything but a pointer.
DispatchRef* refOf(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index))
        return nullptr;
    duk_get_prop_string(ctx, index, kRef);
    auto* ref = static_cast<DispatchRef*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return ref;
}

std::string argumentList(const std::vector<ole::Variant>& args) {
    std::string text;
    for (const auto& a : args)
        text += (text.empty() ? "" : ", ") + formatVariant(a.get());
    return text;
}

duk_ret_t callMethod(duk_context* ctx, NativeFailure& failure) {
    if (stopsInstead(failure))
        return 0;
    duk_idx_t count = duk_get_top(ctx);
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kTarget);
    DispatchRef* ref = refOf(ctx, -1);
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, kMemberId);
    DISPID id = duk_get_int(ctx, -1);
    duk_pop(ctx);
    duk_get_prop_string(ctx, -1, kMemberName);
    std::string name = duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "?";
    duk_pop_2(ctx);
    if (!ref) {
        failure.set(DUK_ERR_TYPE_ERROR, name + ": the object is gone");
        return 0;
    }
    std::vector<ole::Variant> args;
    for (duk_idx_t i = 0; i < count; ++i)
        args.push_back(toVariant(ctx, i));
    std::string path = ref->path + "." + name;
    Outcome outcome = invoke(*ref, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, args);
    std::string line = "call " + path + "(" + argumentList(args) + ") -> ";
    Trace& trace = ScriptEngine::current().trace();
    if (FAILED(outcome.hr)) {
        trace.line(line + "error: " + outcome.error);
        failure.set(DUK_ERR_ERROR, path + ": " + outcome.error);
        return 0;
    }
    trace.line(line + formatVariant(outcome.value.get()));
    pushVariant(ctx, outcome.value.get(), path);
    return 1;
}

duk_ret_t objectText(duk_context* ctx, NativeFailure&) {
    duk_push_string(ctx, "[object]");
    return 1;
}

// The property key at `index` whole, NULs included (a NUL names no member).
std::string keyOf(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    const char* key = duk_get_lstring(ctx, index, &length);
    return std::string(key, length);
}

// get(target, key, receiver)
duk_ret_t getTrap(duk_context* ctx, NativeFailure& failure) {
    if (duk_is_symbol(ctx, 1)) {
        if (duk_is_string(ctx, 1) && std::string(duk_get_string(ctx, 1)) == kRef) {
            duk_get_prop_string(ctx, 0, kRef);
            return 1;
        }
        return 0;
    }
    if (!duk_is_string(ctx, 1))
        return 0;
    std::string name = keyOf(ctx, 1);
    if (name == "toString" || name == "valueOf") {
        duk_push_c_function(ctx, guardedNative<objectText>, 0);
        return 1;
    }
    if (pushEventMember(ctx, name))
        return 1;
    std::string cacheKey = kMethodPrefix + name;
    if (duk_get_prop_lstring(ctx, 0, cacheKey.data(), cacheKey.size()))
        return 1;
    duk_pop(ctx);
    DispatchRef* ref = refOf(ctx, 0);
    if (!ref || stopsInstead(failure))
        return 0;
    std::optional<Member> member = findMember(*ref, name);
    if (!member && name == "readyState") {
        duk_push_int(ctx, kReadyStateComplete); // the control was created and is hosted
        return 1;
    }
    if (!member)
        return 0;
    std::string path = ref->path + "." + name;
    if (member->method) {
        duk_push_c_function(ctx, guardedNative<callMethod>, DUK_VARARGS);
        duk_dup(ctx, 0);
        duk_put_prop_string(ctx, -2, kTarget);
        duk_push_int(ctx, member->id);
        duk_put_prop_string(ctx, -2, kMemberId);
        duk_push_string(ctx, name.c_str());
        duk_put_prop_string(ctx, -2, kMemberName);
        duk_dup_top(ctx);
        duk_put_prop_lstring(ctx, 0, cacheKey.data(), cacheKey.size());
        return 1;
    }
    std::vector<ole::Variant> none;
    Outcome outcome = invoke(*ref, member->id, DISPATCH_PROPERTYGET, none);
    Trace& trace = ScriptEngine::current().trace();
    if (FAILED(outcome.hr)) {
        trace.line("get " + path + " -> error: " + outcome.error);
        failure.set(DUK_ERR_ERROR, path + ": " + outcome.error);
        return 0;
    }
    trace.line("get " + path + " -> " + formatVariant(outcome.value.get()));
    pushVariant(ctx, outcome.value.get(), path);
    return 1;
}

// set(target, key, value, receiver)
duk_ret_t setTrap(duk_context* ctx, NativeFailure& failure) {
    if (!duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) {
        duk_push_false(ctx);
        return 1;
    }
    std::string name = keyOf(ctx, 1);
    DispatchRef* ref = refOf(ctx, 0);
    if (!ref) {
        duk_push_false(ctx);
        return 1;
    }
    if (stopsInstead(failure))
        return 0;
    std::string path = ref->path + "." + name;
    std::optional<Member> member = findMember(*ref, name);
    std::vector<ole::Variant> args;
    args.push_back(toVariant(ctx, 2));
    std::string line = "put " + path + " = " + formatVariant(args[0].get());
    Trace& trace = ScriptEngine::current().trace();
    if (!member) {
        trace.line(line + " -> error: no such member");
        failure.set(DUK_ERR_TYPE_ERROR, path + ": no such property");
        return 0;
    }
    Outcome outcome = invoke(*ref, member->id, DISPATCH_PROPERTYPUT, args);
    if (FAILED(outcome.hr)) {
        trace.line(line + " -> error: " + outcome.error);
        failure.set(DUK_ERR_ERROR, path + ": " + outcome.error);
        return 0;
    }
    trace.line(line);
    duk_push_true(ctx);
    return 1;
}

duk_ret_t finalizeTarget(duk_context* ctx, NativeFailure&) {
    duk_get_prop_string(ctx, 0, kRef);
    delete static_cast<DispatchRef*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    // Duktape may run a finalizer again for the same object; with the pointer cleared, a second
    // delete does nothing and refOf returns null.
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kRef);
    return 0;
}

} // namespace

void installDispatchBridge(duk_context* ctx) {
    duk_push_global_stash(ctx);
    duk_push_object(ctx);
    // One handler serves the whole heap. Operations without a trap here, such as `in`, act on the
    // target, which does not list the dispatch members.
    duk_push_c_function(ctx, guardedNative<getTrap>, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, guardedNative<setTrap>, 4);
    duk_put_prop_string(ctx, -2, "set");
    duk_put_prop_string(ctx, -2, kHandler);
    duk_pop(ctx);
}

void pushDispatch(duk_context* ctx, IDispatch* object, const std::string& path) {
    if (!object) {
        duk_push_null(ctx);
        return;
    }
    duk_push_object(ctx); // the target
    // Owned by the target and freed by its finalizer. Each push makes a new target, so the same
    // object read twice gives two proxies that are not ===, each with its own member cache.
    auto* ref = new DispatchRef{ole::ComPtr<IDispatch>::retain(object), path, {}, false, {}};
    duk_push_pointer(ctx, ref);
    duk_put_prop_string(ctx, -2, kRef);
    duk_push_c_function(ctx, guardedNative<finalizeTarget>, 1);
    duk_set_finalizer(ctx, -2);
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, kHandler);
    // duk_push_proxy expects the target directly below the handler, so the stash between them has
    // to go.
    duk_remove(ctx, -2);
    duk_push_proxy(ctx, 0);
}

void pushVariant(duk_context* ctx, const VARIANT& value, const std::string& path) {
    ole::Variant v;
    // Follows a VT_BYREF value to what it points to, so the cases below meet plain types.
    VariantCopyInd(v.ptr(), &value);
    const VARIANT& x = v.get();
    switch (x.vt) {
    case VT_EMPTY:
    case VT_ERROR:
        duk_push_undefined(ctx);
        return;
    case VT_NULL:
        duk_push_null(ctx);
        return;
    case VT_BOOL:
        duk_push_boolean(ctx, x.boolVal != VARIANT_FALSE);
        return;
    case VT_BSTR: {
        std::string text = utf16ToUtf8(ole::bstrView(x.bstrVal));
        duk_push_lstring(ctx, text.data(), text.size());
        return;
    }
    case VT_DISPATCH:
        pushDispatch(ctx, x.pdispVal, path.empty() ? "object" : path);
        return;
    default:
        break;
    }
    // Other types become a number if Automation can convert them: VT_I2 7 and VT_UI1 7 both give
    // 7. The rest give undefined.
    ole::Variant number(x);
    if (number.changeType(VT_R8))
        duk_push_number(ctx, number.get().dblVal);
    else
        duk_push_undefined(ctx);
}

ole::Variant toVariant(duk_context* ctx, int index) {
    switch (duk_get_type(ctx, index)) {
    case DUK_TYPE_NULL: {
        ole::Variant v;
        v.get().vt = VT_NULL;
        return v;
    }
    case DUK_TYPE_BOOLEAN:
        return ole::Variant(bool(duk_get_boolean(ctx, index)));
    case DUK_TYPE_NUMBER: {
        double d = duk_get_number(ctx, index);
        // The range is tested before the cast, which is undefined for a double that int cannot
        // hold. So 5 crosses as an integer, while 2.5, 3000000000 and NaN stay doubles.
        if (std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
            return ole::Variant(int(d));
        return ole::Variant(d);
    }
    case DUK_TYPE_STRING: {
        duk_size_t length = 0;
        const char* text = duk_get_lstring(ctx, index, &length);
        return ole::Variant(std::u16string_view(utf8ToUtf16(std::string_view(text, length))));
    }
    case DUK_TYPE_OBJECT:
        if (DispatchRef* ref = refOf(ctx, index))
            return ole::Variant(ref->object.get());
        // safeText replaces the value it converts, so it gets a copy and the argument stays as it
        // was. The array [1, 2] crosses as "1,2".
        duk_dup(ctx, index);
        {
            std::string text = safeText(ctx, -1);
            duk_pop(ctx);
            return ole::Variant(std::u16string_view(utf8ToUtf16(text)));
        }
    default:
        return ole::Variant();
    }
}

} // namespace kavo::host
