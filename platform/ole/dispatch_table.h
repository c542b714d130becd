/*
 * Turns late-bound calls into typed member calls. A table entry holds pointers to instantiations
 * of detail::call, one for each way the member can be used, and the signature is a template
 * argument of each. DispatchTable::invoke picks the pointer and puts the arguments into C++ order;
 * detail::call converts them through Arg, calls the member and stores its value through Result. A
 * table does not change after construction, so the objects of a class can share one. Supporting
 * another C++ type means adding an Arg or Result specialization.
 */
#pragma once
// Dispatch tables: a class lists its dispatch members once, each as a member function (or a
// getter/setter pair) bound to a dispatch identifier and name. The templates here generate
// the argument count checks and conversions from the member functions' C++ types:
//
//   const kavo::ole::DispatchTable<Ctrl>& Ctrl::dispatchTable() {
//       static const kavo::ole::DispatchTable<Ctrl> table{
//           kavo::ole::dispatchMethod<Iface::FilePlay, &Ctrl::FilePlay>(),    // described
//           kavo::ole::dispatchMethod<&Ctrl::GetName>(5, "GetName"),           // inferred
//           kavo::ole::dispatchProperty<&Ctrl::getUrl, &Ctrl::setUrl>(1, "URL"),
//       };
//       return table;
//   }
//
// A described member (a kavo::ole::Member from the interface compiler) gives the Automation
// types; the C++ types are checked against them when the table is compiled. An inferred
// member takes the types from C++: SHORT VT_I2, LONG/int VT_I4, double VT_R8, bool VT_BOOL,
// const char*/std::string VT_BSTR (code page 949), BSTR VT_BSTR, IDispatch* VT_DISPATCH,
// const VARIANT& VT_VARIANT. A BOOL result is VT_BOOL only when described (BOOL is int).
//
// Ownership at the boundary: text parameters live for the call; a BSTR, IDispatch* or
// VARIANT result belongs to the caller (the member returns a new BSTR, an added reference).
// Exceptions thrown by a member become DISP_E_EXCEPTION with the message in EXCEPINFO.

#include "platform/ole/member.h"
#include "platform/ole/variant.h"

#include <array>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kavo::ole {

namespace detail {

// Splits a member function pointer type into class, result and parameters. The const and noexcept
// forms below inherit from the plain one; a form without a specialization, such as a ref-qualified
// member, does not compile.
template <typename F> struct MemberFn;
template <typename C, typename R, typename... A> struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <typename C, typename R, typename... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <typename C, typename R, typename... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

// How one C++ parameter type is made from a variant already converted to `vt`.
template <typename P> struct Arg;

template <> struct Arg<SHORT> {
    static constexpr VARTYPE natural = VT_I2;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_I2; }
    using Holder = SHORT;
    static Holder hold(const VARIANT& v) { return v.iVal; }
    static SHORT pass(Holder& h) { return h; }
};
template <> struct Arg<int> {
    static constexpr VARTYPE natural = VT_I4;
    // Wider than `natural` because BOOL is int: a described VT_BOOL or VT_I2 parameter may be an
    // int in C++, while an inferred int is always VT_I4.
    static constexpr bool accepts(VARTYPE vt) {
        return vt == VT_I4 || vt == VT_BOOL || vt == VT_I2;
    }
    using Holder = int;
    static Holder hold(const VARIANT& v) {
        // The variant's own type decides which union field is valid. VARIANT_TRUE is -1, so it is
        // mapped to TRUE (1) and a member may compare with TRUE.
        return v.vt == VT_BOOL ? (v.boolVal ? TRUE : FALSE) : v.vt == VT_I2 ? v.iVal : v.lVal;
    }
    static int pass(Holder& h) { return h; }
};
template <> struct Arg<double> {
    static constexpr VARTYPE natural = VT_R8;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_R8; }
    using Holder = double;
    static Holder hold(const VARIANT& v) { return v.dblVal; }
    static double pass(Holder& h) { return h; }
};
template <> struct Arg<float> {
    static constexpr VARTYPE natural = VT_R4;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_R4; }
    using Holder = float;
    static Holder hold(const VARIANT& v) { return v.fltVal; }
    static float pass(Holder& h) { return h; }
};
template <> struct Arg<bool> {
    static constexpr VARTYPE natural = VT_BOOL;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BOOL; }
    using Holder = bool;
    static Holder hold(const VARIANT& v) { return v.boolVal != VARIANT_FALSE; }
    static bool pass(Holder& h) { return h; }
};
// The holder owns the converted text. The pointers, references and views that the derived types
// pass point into it, so it has to outlive the member call; `held` in call() sees to that.
struct AnsiArg {
    static constexpr VARTYPE natural = VT_BSTR;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BSTR; }
    using Holder = std::string;
    static Holder hold(const VARIANT& v) { return bstrToAnsi(v.bstrVal); }
};
template <> struct Arg<const char*> : AnsiArg {
    static const char* pass(Holder& h) { return h.c_str(); }
};
template <> struct Arg<std::string> : AnsiArg {
    static std::string pass(Holder& h) { return h; }
};
template <> struct Arg<const std::string&> : AnsiArg {
    static const std::string& pass(Holder& h) { return h; }
};
template <> struct Arg<std::string_view> : AnsiArg {
    static std::string_view pass(Holder& h) { return h; }
};
template <> struct Arg<BSTR> {
    static constexpr VARTYPE natural = VT_BSTR;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BSTR; }
    using Holder = BSTR; // owned by the converted variant for the call
    // Borrowed without a copy: a member that keeps the text must copy it and must not free this
    // one.
    static Holder hold(const VARIANT& v) { return v.bstrVal; }
    static BSTR pass(Holder& h) { return h; }
};
template <> struct Arg<IDispatch*> {
    static constexpr VARTYPE natural = VT_DISPATCH;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_DISPATCH; }
    using Holder = IDispatch*;
    // No reference is added for the member, so one that stores the pointer must call AddRef
    // itself. The pointer can be null, since a VT_DISPATCH variant may hold NULL.
    static Holder hold(const VARIANT& v) { return v.pdispVal; }
    static IDispatch* pass(Holder& h) { return h; }
};
template <> struct Arg<const VARIANT&> {
    static constexpr VARTYPE natural = VT_VARIANT;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_VARIANT; }
    using Holder = const VARIANT*;
    // Points at the converted copy in call(), not at the caller's variant, so the reference is
    // valid only until the member returns.
    static Holder hold(const VARIANT& v) { return &v; }
    static const VARIANT& pass(Holder& h) { return *h; }
};

// How one C++ result is stored into the caller's variant of type `vt`.
template <typename R> struct Result;

// Has no store(): call() branches on a void result before it would need one.
template <> struct Result<void> {
    static constexpr VARTYPE natural = VT_EMPTY;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_EMPTY || vt == VT_VOID; }
};
template <typename N, VARTYPE Natural> struct NumberResult {
    static constexpr VARTYPE natural = Natural;
    static void store(N value, VARTYPE vt, VARIANT* out) {
        if (!out)
            return;
        Variant v(value);
        // Tests for non-zero instead of converting the number, so a BOOL member that returns 2
        // still gives a proper VARIANT_TRUE.
        if (vt == VT_BOOL)
            v = Variant(value != 0);
        else if (vt != v.type())
            v.changeType(vt);
        *out = v.detach();
    }
};
template <> struct Result<SHORT> : NumberResult<SHORT, VT_I2> {
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_I2; }
};
template <> struct Result<int> : NumberResult<int, VT_I4> {
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_I4 || vt == VT_BOOL; }
};
template <> struct Result<double> : NumberResult<double, VT_R8> {
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_R8; }
};
template <> struct Result<bool> : NumberResult<bool, VT_BOOL> {
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BOOL; }
};
template <> struct Result<BSTR> {
    static constexpr VARTYPE natural = VT_BSTR;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BSTR; }
    // Takes over the string: it is moved into `out` without a copy, or freed when the caller wants
    // no result. As in the other store() functions, `out` is overwritten without being cleared,
    // which relies on invoke() having initialised it.
    static void store(BSTR value, VARTYPE, VARIANT* out) {
        if (!out) {
            SysFreeString(value);
            return;
        }
        out->vt = VT_BSTR;
        out->bstrVal = value;
    }
};
template <> struct Result<std::string> {
    static constexpr VARTYPE natural = VT_BSTR;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_BSTR; }
    static void store(const std::string& value, VARTYPE, VARIANT* out) {
        if (out)
            *out = Variant(value).detach();
    }
};
template <> struct Result<IDispatch*> {
    static constexpr VARTYPE natural = VT_DISPATCH;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_DISPATCH; }
    static void store(IDispatch* value, VARTYPE, VARIANT* out) {
        if (!out) {
            // Unlike SysFreeString, Release cannot be called on a null pointer, so a member
            // returning NULL needs this test.
            if (value)
                value->Release();
            return;
        }
        out->vt = VT_DISPATCH;
        out->pdispVal = value;
    }
};
template <> struct Result<VARIANT> {
    static constexpr VARTYPE natural = VT_VARIANT;
    static constexpr bool accepts(VARTYPE vt) { return vt == VT_VARIANT; }
    // The bitwise copy carries ownership of the contents to the caller; clearing `value` as well
    // would free them twice. With no `out`, this is the last owner and must clear it.
    static void store(VARIANT value, VARTYPE, VARIANT* out) {
        if (out)
            *out = value;
        else
            VariantClear(&value);
    }
};

// Picks the Arg specialization for a parameter type. References to std::string go to the const
// std::string& form; otherwise only top-level const is dropped, so const VARIANT& stays as it is.
// A type such as int& finds no specialization and fails to compile.
template <typename P>
using ArgOf = Arg<std::conditional_t<std::is_same_v<std::remove_cvref_t<P>, std::string> &&
                                         std::is_reference_v<P>,
                                     const std::string&, std::remove_cv_t<P>>>;

// Builds the signature from the natural types at compile time. For std::string f(int, bool) it
// gives result VT_BSTR, count 2 and params VT_I4, VT_BOOL.
template <auto Fn> constexpr Signature inferredSignature() {
    using F = MemberFn<decltype(Fn)>;
    Signature s;
    s.result = Result<typename F::Result>::natural;
    // The null tuple pointer exists only so that the lambda can deduce the parameter types; it is
    // never dereferenced.
    [&]<typename... A>(std::tuple<A...>*) {
        static_assert(sizeof...(A) <= kMaxDispatchParams, "too many dispatch parameters");
        s.count = int(sizeof...(A));
        int i = 0;
        ((s.params[i++] = ArgOf<A>::natural), ...);
    }(static_cast<typename F::Args*>(nullptr));
    return s;
}

// Compares by accepts(), not by the natural type, so an int parameter fits a described VT_BOOL.
// The count is compared first, which keeps the fold below from pairing parameters with unused
// slots.
template <auto Fn> constexpr bool matches(const Signature& s) {
    using F = MemberFn<decltype(Fn)>;
    if (!Result<typename F::Result>::accepts(s.result))
        return false;
    return [&]<typename... A>(std::tuple<A...>*) {
        if (s.count != int(sizeof...(A)))
            return false;
        int i = 0;
        return (ArgOf<A>::accepts(s.params[i++]) && ...);
    }(static_cast<typename F::Args*>(nullptr));
}

// The arguments of one call in C++ order, with their positions in DISPPARAMS::rgvarg.
struct CallArgs {
    // Borrowed pointers into the caller's rgvarg. Only the first `count` entries are meaningful.
    VARIANT* values[kMaxDispatchParams];
    UINT positions[kMaxDispatchParams];
    UINT count;
};

HRESULT convertArgument(const VARIANT& in, VARTYPE vt, VARIANT& out);

// Converts the arguments to the signature's types, calls Fn and stores its result.
template <auto Fn, Signature Sig>
HRESULT call(typename MemberFn<decltype(Fn)>::Class& self, const CallArgs& args, VARIANT* result,
             UINT* argError) {
    using F = MemberFn<decltype(Fn)>;
    constexpr int n = Sig.count;
    // The count must match exactly: there are no optional or default parameters.
    if (int(args.count) != n)
        return DISP_E_BADPARAMCOUNT;
    // Conversions go into separate variants, so the caller's arguments are left as passed. All of
    // them must succeed before the member runs; a bad last argument therefore causes no side
    // effects.
    std::array<Variant, n> converted;
    for (int i = 0; i < n; ++i) {
        if (HRESULT hr = convertArgument(*args.values[i], Sig.params[i], converted[i].get());
            FAILED(hr)) {
            // Reports the index in rgvarg, not the C++ position. With three arguments, a failure
            // in the first C++ parameter reports 2.
            if (argError)
                *argError = args.positions[i];
            return hr;
        }
    }
    return [&]<typename... A, size_t... I>(std::tuple<A...>*, std::index_sequence<I...>) {
        // The holders are a named tuple rather than temporaries because pass() may return a
        // pointer or reference into them.
        std::tuple<typename ArgOf<A>::Holder...> held{ArgOf<A>::hold(converted[I].get())...};
        using R = typename F::Result;
        // A void member leaves `result` as invoke() initialised it, VT_EMPTY. Exceptions from the
        // member are not caught here but in DispatchTable::invoke.
        if constexpr (std::is_void_v<R>)
            (self.*Fn)(ArgOf<A>::pass(std::get<I>(held))...);
        else
            Result<std::remove_cv_t<R>>::store((self.*Fn)(ArgOf<A>::pass(std::get<I>(held))...),
                                               Sig.result, result);
        return S_OK;
    }(static_cast<typename F::Args*>(nullptr), std::make_index_sequence<n>{});
}

} // namespace detail

template <typename T> struct DispatchEntry {
    using Call = HRESULT (*)(T&, const detail::CallArgs&, VARIANT*, UINT*);
    DISPID id;
    // A view, not a copy: the text must live as long as the table, as a string literal does.
    std::string_view name;
    // A null pointer in one of these three slots means that the member cannot be used in that way.
    Call method = nullptr; // DISPATCH_METHOD
    Call get = nullptr;    // DISPATCH_PROPERTYGET
    Call put = nullptr;    // DISPATCH_PROPERTYPUT
};

// The member table of one class. Answers GetIDsOfNames and Invoke for an object of T.
template <typename T> class DispatchTable {
public:
    DispatchTable(std::initializer_list<DispatchEntry<T>> entries) : m_entries(entries) {}

    // Linear search in listed order, as in idOf(), so with duplicate identifiers the first entry
    // wins. The returned pointer stays valid as long as the table does.
    const DispatchEntry<T>* find(DISPID id) const {
        for (const auto& e : m_entries)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    // Case-insensitive, as Automation compares names.
    std::optional<DISPID> idOf(std::u16string_view name) const {
        for (const auto& e : m_entries)
            if (namesEqual(e.name, name))
                return e.id;
        return std::nullopt;
    }
    const std::vector<DispatchEntry<T>>& entries() const { return m_entries; }

    HRESULT getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
        if (!names || !ids || count == 0)
            return E_INVALIDARG;
        HRESULT hr = S_OK;
        // Every slot gets a defined value first, so a caller that ignores the HRESULT does not use
        // stale identifiers.
        for (UINT i = 0; i < count; ++i)
            ids[i] = DISPID_UNKNOWN;
        // The null test must come first, because a string view cannot be built from a null
        // pointer.
        if (auto id = names[0] ? idOf(names[0]) : std::nullopt)
            ids[0] = *id;
        else
            hr = DISP_E_UNKNOWNNAME;
        // Parameter names are not resolved.
        return count > 1 ? DISP_E_UNKNOWNNAME : hr;
    }

    // Finds the entry, checks the argument block, chooses the slot from `flags`, then collects the
    // arguments and calls through the slot. The count and type checks for the member itself are
    // left to detail::call.
    HRESULT invoke(T& self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) const {
        const DispatchEntry<T>* e = find(id);
        if (!e)
            return DISP_E_MEMBERNOTFOUND;
        // Null `params` is treated as a call without arguments.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        const DISPPARAMS& p = params ? *params : none;
        if (p.cArgs > 0 && !p.rgvarg)
            return E_INVALIDARG;
        // Must precede the reads of rgdispidNamedArgs below.
        if (p.cNamedArgs > p.cArgs || (p.cNamedArgs > 0 && !p.rgdispidNamedArgs))
            return E_INVALIDARG;
        // Only initialises and frees nothing, so the caller must not pass a variant that still
        // owns a value. Returns above this point leave `result` untouched.
        if (result)
            VariantInit(result);
        detail::CallArgs args{};
        typename DispatchEntry<T>::Call call = nullptr;
        // Put flags are tested first and win over other flags. Both kinds of put use the same
        // setter.
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (!e->put)
                return DISP_E_MEMBERNOTFOUND;
            // Automation passes the new value as the one argument named DISPID_PROPERTYPUT.
            // Together with the count check below, this rules out properties with index arguments.
            if (p.cNamedArgs != 1 || p.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTOPTIONAL;
            if (p.cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            args.values[0] = &p.rgvarg[0];
            args.positions[0] = 0;
            args.count = 1;
            call = e->put;
        } else {
            if (p.cNamedArgs != 0)
                return DISP_E_NONAMEDARGS;
            // Script engines often send METHOD and PROPERTYGET together because their syntax
            // cannot tell the two apart. A method is preferred, then a getter; a plain PROPERTYGET
            // on a method calls the method.
            if ((flags & DISPATCH_METHOD) && e->method)
                call = e->method;
            else if ((flags & DISPATCH_PROPERTYGET) && (e->get || e->method))
                call = e->get ? e->get : e->method;
            if (!call)
                return DISP_E_MEMBERNOTFOUND;
            // Guards the fixed arrays in CallArgs, which the loop below fills before detail::call
            // compares the count.
            if (p.cArgs > UINT(kMaxDispatchParams))
                return DISP_E_BADPARAMCOUNT;
            args.count = p.cArgs;
            for (UINT i = 0; i < p.cArgs; ++i) {
                // Automation stores arguments last first. For f(a, b, c), rgvarg[2] holds a, so i
                // = 0 gives position 2 and i = 2 gives position 0.
                args.positions[i] = p.cArgs - 1 - i;
                args.values[i] = &p.rgvarg[args.positions[i]];
            }
        }
        // C++ exceptions must not cross a COM call. When the member throws, nothing has been
        // stored and `result` is still empty.
        try {
            return call(self, args, result, argError);
        } catch (const std::exception& failure) {
            fillException(exception, failure.what());
        } catch (...) {
            fillException(exception, "unexpected failure");
        }
        return DISP_E_EXCEPTION;
    }

private:
    static bool namesEqual(std::string_view a, std::u16string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // The cast stops sign extension: where char is signed, byte 0xE9 would otherwise
            // become 0xFFE9. Only A to Z are folded; other characters must match exactly.
            char16_t x = char16_t((unsigned char)a[i]), y = b[i];
            if (x >= 'A' && x <= 'Z')
                x += 'a' - 'A';
            if (y >= 'A' && y <= 'Z')
                y += 'a' - 'A';
            if (x != y)
                return false;
        }
        return true;
    }
    static void fillException(EXCEPINFO* exception, const char* message) {
        if (!exception)
            return;
        // The caller's structure may be uninitialised, so unused pointers must become null.
        // Earlier contents are not released. The caller frees the description.
        std::memset(exception, 0, sizeof *exception);
        exception->bstrDescription = bstrFromAnsi(message);
        exception->scode = DISP_E_EXCEPTION;
    }

    std::vector<DispatchEntry<T>> m_entries;
};

// A method with the types and name of a described member.
template <const Member& M, auto Fn>
DispatchEntry<typename detail::MemberFn<decltype(Fn)>::Class> dispatchMethod() {
    static_assert(M.kind == MemberKind::Method || M.kind == MemberKind::Event,
                  "the described member is not a method");
    // The only check of C++ types against the description; at run time just the caller's arguments
    // are checked.
    static_assert(detail::matches<Fn>(M.signature),
                  "the member function does not have the described dispatch signature");
    return {M.id, M.name, &detail::call<Fn, M.signature>};
}

// A method whose Automation types follow from its C++ types.
template <auto Fn>
DispatchEntry<typename detail::MemberFn<decltype(Fn)>::Class>
dispatchMethod(DISPID id, std::string_view name) {
    // The entry belongs to the class that declares the function. For a member inherited from a
    // base, the pointer type names the base, and the entry does not fit the derived class's table.
    return {id, name, &detail::call<Fn, detail::inferredSignature<Fn>()>};
}

namespace detail {
// A described property keeps its type in signature.result. For a VT_BSTR property the getter's
// signature has result VT_BSTR and no parameters, the setter's has one VT_BSTR parameter and the
// default result.
template <const Member& M> constexpr Signature described(bool put) {
    Signature s;
    if (put) {
        s.count = 1;
        s.params[0] = M.signature.result;
    } else {
        s.result = M.signature.result;
    }
    return s;
}
} // namespace detail

// A property with a getter and, unless Set is nullptr, a setter; types from C++.
template <auto Get, auto Set = nullptr>
DispatchEntry<typename detail::MemberFn<decltype(Get)>::Class>
dispatchProperty(DISPID id, std::string_view name) {
    DispatchEntry<typename detail::MemberFn<decltype(Get)>::Class> e{id, name};
    e.get = &detail::call<Get, detail::inferredSignature<Get>()>;
    // Must be `if constexpr`: detail::call cannot be instantiated for a null setter. The setter
    // must be declared in the same class as the getter, or the pointer types differ.
    if constexpr (!std::is_null_pointer_v<decltype(Set)>)
        e.put = &detail::call<Set, detail::inferredSignature<Set>()>;
    return e;
}

// A property with the type and name of a described member: with a setter unless it is
// described read-only.
template <const Member& M, auto Get, auto Set = nullptr>
DispatchEntry<typename detail::MemberFn<decltype(Get)>::Class> dispatchProperty() {
    static_assert(M.kind == MemberKind::Property, "the described member is not a property");
    // Works in both directions: a forgotten setter and a setter on a read-only property both stop
    // the build.
    static_assert(M.readOnly == std::is_null_pointer_v<decltype(Set)>,
                  "a described property has a setter exactly when it is not read-only");
    static_assert(detail::matches<Get>(detail::described<M>(false)),
                  "the getter does not have the described property type");
    DispatchEntry<typename detail::MemberFn<decltype(Get)>::Class> e{M.id, M.name};
    e.get = &detail::call<Get, detail::described<M>(false)>;
    if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
        static_assert(detail::matches<Set>(detail::described<M>(true)),
                      "the setter does not have the described property type");
        e.put = &detail::call<Set, detail::described<M>(true)>;
    }
    return e;
}

} // namespace kavo::ole
