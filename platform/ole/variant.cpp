/*
 * Clears, copies and converts VARIANT values. A change of type first resolves by-reference data
 * into a private copy, converts that into a second local and replaces the destination only on
 * success, so source and destination may be the same variant. Conversions to numeric types pass
 * through Number, while text output and objects have branches of their own; an object wanted as a
 * plain value is asked for its value property. Destinations must be initialised, because their old
 * content is released before they are overwritten.
 */
#include "platform/ole/automation.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A number on its way between two variant types: integers stay exact.
struct Number {
    bool isInteger;
    long long integer;
    double real;
    double value() const { return isInteger ? double(integer) : real; }
};

std::string trimmed(std::u16string_view text) {
    std::string s;
    for (char16_t c : text) {
        // The single control character isn't empty, yet it parses as no number and matches none of
        // the boolean words.
        if (c >= 0x80)
            return "\x01"; // no number has non-ASCII units
        s.push_back(char(c));
    }
    size_t first = s.find_first_not_of(" \t");
    size_t last = s.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Parses a decimal number as Automation does in the "C" notation: optional sign, digits
// with an optional fraction and exponent, blanks around it allowed.
bool parseNumber(std::u16string_view text, Number& out) {
    std::string s = trimmed(text);
    if (s.empty())
        return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    // Text without a point or exponent is tried as an integer first, so 9007199254740993 stays
    // exact. A value beyond long long sets errno and falls through to the real parse:
    // 9223372036854775808 becomes a double.
    bool integral = s.find_first_of(".eE") == std::string::npos;
    if (integral) {
        errno = 0;
        long long v = std::strtoll(begin, &end, 10);
        if (end != begin && *end == '\0' && errno == 0 && std::isdigit((unsigned char)s.back())) {
            out = {true, v, 0};
            return true;
        }
    }
    // strtod would read 0x10 as 16 and accept inf and nan, so these are turned away before it
    // runs.
    if (s.find_first_of("xXnNiI") != std::string::npos) // no hexadecimal, inf or nan
        return false;
    double d = std::strtod(begin, &end);
    // The whole text must be used up, so 12abc fails; 1e999 fails too, because it overflows to
    // infinity.
    if (end == begin || *end != '\0' || !std::isfinite(d))
        return false;
    out = {false, 0, d};
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i]))
            return false;
    return true;
}

// Reads a variant as a Number. target matters only for text, where the words true and false count
// just when a boolean is wanted.
HRESULT numberOf(const VARIANT& v, VARTYPE target, Number& out) {
    switch (v.vt) {
    case VT_EMPTY:
        out = {true, 0, 0};
        return S_OK;
    case VT_I1:
        out = {true, v.cVal, 0};
        return S_OK;
    case VT_UI1:
        out = {true, v.bVal, 0};
        return S_OK;
    case VT_I2:
        out = {true, v.iVal, 0};
        return S_OK;
    case VT_UI2:
        out = {true, v.uiVal, 0};
        return S_OK;
    case VT_I4:
        out = {true, v.lVal, 0};
        return S_OK;
    case VT_UI4:
        out = {true, v.ulVal, 0};
        return S_OK;
    case VT_INT:
        out = {true, v.intVal, 0};
        return S_OK;
    case VT_UINT:
        out = {true, v.uintVal, 0};
        return S_OK;
    case VT_BOOL:
        // VARIANT_TRUE is -1, so true converts to -1 and not to 1.
        out = {true, v.boolVal ? -1 : 0, 0};
        return S_OK;
    case VT_R4:
        out = {false, 0, v.fltVal};
        return S_OK;
    case VT_R8:
    case VT_DATE:
        out = {false, 0, v.dblVal};
        return S_OK;
    case VT_BSTR: {
        auto text = kavo::ole::bstrView(v.bstrVal);
        if (parseNumber(text, out))
            return S_OK;
        // Reached only when the text is no number, so "0" and "1" have already been accepted as
        // numbers, for a boolean as well.
        if (target == VT_BOOL) {
            std::string s = trimmed(text);
            if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "#TRUE#")) {
                out = {true, -1, 0};
                return S_OK;
            }
            if (equalsIgnoringCase(s, "false") || equalsIgnoringCase(s, "#FALSE#")) {
                out = {true, 0, 0};
                return S_OK;
            }
        }
        return DISP_E_TYPEMISMATCH;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// Integers from reals round half to even, as Automation does.
HRESULT toInteger(const Number& n, long long min, long long max, long long& out) {
    if (n.isInteger) {
        out = n.integer;
    } else {
        double r = std::nearbyint(n.real); // the default rounding mode is to nearest, even
        // The range is tested before the cast, which is undefined for a value that doesn't fit.
        // Written as a negation, the test also rejects NaN. For a byte, 254.5 rounds to 254 and
        // passes, while 255.5 rounds to 256 and overflows.
        if (!(r >= double(min) && r <= double(max)))
            return DISP_E_OVERFLOW;
        out = static_cast<long long>(r);
    }
    return out < min || out > max ? DISP_E_OVERFLOW : S_OK;
}

BSTR asciiBstr(const char* text) {
    std::u16string wide(text, text + std::strlen(text));
    return kavo::ole::bstrFromUtf16(wide);
}

// out.vt is set only once the string exists, so after a failure out still has the type it came
// with and can be dropped without freeing anything.
HRESULT toText(const VARIANT& v, USHORT flags, VARIANT& out) {
    char buffer[64];
    switch (v.vt) {
    case VT_EMPTY:
        out.bstrVal = SysAllocStringLen(nullptr, 0);
        break;
    case VT_BOOL:
        if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
            out.bstrVal = asciiBstr(v.boolVal ? "True" : "False");
        else
            out.bstrVal = asciiBstr(v.boolVal ? "-1" : "0");
        break;
    case VT_R4:
        // Seven digits hide the binary noise of a float, so 0.1f gives 0.1. The 15 digits below do
        // the same for a double; large values switch to an exponent, 1e20 giving 1E+20.
        std::snprintf(buffer, sizeof buffer, "%.7G", double(v.fltVal));
        out.bstrVal = asciiBstr(buffer);
        break;
    case VT_R8:
        std::snprintf(buffer, sizeof buffer, "%.15G", v.dblVal);
        out.bstrVal = asciiBstr(buffer);
        break;
    // Integer types share one path through numberOf. A date comes back from it as a real and is
    // refused.
    default: {
        Number n;
        if (HRESULT hr = numberOf(v, VT_BSTR, n); FAILED(hr) || !n.isInteger)
            return DISP_E_TYPEMISMATCH;
        std::snprintf(buffer, sizeof buffer, "%lld", n.integer);
        out.bstrVal = asciiBstr(buffer);
    }
    }
    if (!out.bstrVal)
        return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    return S_OK;
}

// The value is stored before hr is looked at, but vt only on success, so after an overflow out
// keeps its former type and the stored bits mean nothing.
HRESULT fromNumber(const Number& n, VARTYPE vt, VARIANT& out) {
    long long i = 0;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1:
        hr = toInteger(n, -128, 127, i);
        out.cVal = CHAR(i);
        break;
    case VT_UI1:
        hr = toInteger(n, 0, 255, i);
        out.bVal = BYTE(i);
        break;
    case VT_I2:
        hr = toInteger(n, -32768, 32767, i);
        out.iVal = SHORT(i);
        break;
    case VT_UI2:
        hr = toInteger(n, 0, 65535, i);
        out.uiVal = USHORT(i);
        break;
    case VT_I4:
    case VT_INT:
        hr = toInteger(n, INT32_MIN, INT32_MAX, i);
        out.lVal = LONG(i);
        break;
    case VT_UI4:
    case VT_UINT:
        hr = toInteger(n, 0, UINT32_MAX, i);
        out.ulVal = ULONG(i);
        break;
    case VT_R4:
        if (std::fabs(n.value()) > 3.402823466e38)
            return DISP_E_OVERFLOW;
        out.fltVal = FLOAT(n.value());
        break;
    case VT_R8:
    case VT_DATE:
        out.dblVal = n.value();
        break;
    case VT_BOOL:
        // Nothing is rounded here, so a fraction such as 0.2 is true as well.
        out.boolVal = n.value() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr))
        out.vt = vt;
    return hr;
}

// Flag bits such as VT_BYREF are masked off, so a by-reference type counts as known when its base
// type is.
bool isKnownType(VARTYPE vt) {
    switch (vt & VT_TYPEMASK) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

HRESULT convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out);

HRESULT fromObject(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out) {
    IUnknown* unknown = src.vt == VT_DISPATCH ? static_cast<IUnknown*>(src.pdispVal) : src.punkVal;
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
        if (!unknown) {
            out.vt = vt;
            out.punkVal = nullptr;
            return S_OK;
        }
        void* p = nullptr;
        // QueryInterface returns a counted reference, which out takes over without another AddRef.
        if (FAILED(unknown->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &p)))
            return DISP_E_TYPEMISMATCH;
        out.vt = vt;
        out.byref = p;
        return S_OK;
    }
    // Any other type: the object's value property.
    if (src.vt != VT_DISPATCH || !src.pdispVal || (flags & VARIANT_NOVALUEPROP))
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = src.pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                      &value, nullptr, nullptr);
    if (FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    // An object as the value is refused, so the lookup goes one level deep and can't recurse
    // without end.
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
    }
    hr = convert(value, flags, vt, out);
    VariantClear(&value);
    return hr;
}

HRESULT convert(const VARIANT& src, USHORT flags, VARTYPE vt, VARIANT& out) {
    // The order of these tests matters. Equal types are plainly copied, which lets null and error
    // values through; a target of VT_EMPTY leaves out as the caller initialised it; objects are
    // handled before the test that refuses object targets for all other sources.
    if (src.vt == vt)
        return VariantCopy(&out, &src);
    if (vt == VT_EMPTY)
        return S_OK;
    if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN)
        return fromObject(src, flags, vt, out);
    if (src.vt == VT_NULL || src.vt == VT_ERROR || vt == VT_NULL || vt == VT_ERROR ||
        vt == VT_DISPATCH || vt == VT_UNKNOWN)
        return DISP_E_TYPEMISMATCH;
    if (vt == VT_BSTR)
        return toText(src, flags, out);
    Number n;
    if (HRESULT hr = numberOf(src, vt, n); FAILED(hr))
        return hr;
    return fromNumber(n, vt, out);
}

} // namespace

// Overwrites without releasing, so it is meant for new storage or for a variant whose content is
// gone or owned elsewhere.
void VariantInit(VARIANTARG* v) {
    if (!v)
        return;
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v)
        return E_INVALIDARG;
    // By-reference data belongs to someone else and is only forgotten. An unknown type returns
    // before the reset below, so the variant stays as it was.
    if (!(v->vt & VT_BYREF)) {
        switch (v->vt) {
        case VT_BSTR:
            SysFreeString(v->bstrVal);
            break;
        case VT_DISPATCH:
        case VT_UNKNOWN:
            if (v->punkVal)
                v->punkVal->Release();
            break;
        default:
            if (!isKnownType(v->vt))
                return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    if (!isKnownType(src->vt))
        return DISP_E_BADVARTYPE;
    // The new content is acquired before dest is cleared, so a failed allocation leaves dest
    // unchanged, and an object held by both variants survives the release.
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if (src->vt == VT_BSTR && src->bstrVal) {
            // Passing the stored length keeps zeros inside the string.
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) {
            src->punkVal->AddRef();
        }
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!(src->vt & VT_BYREF))
        return VariantCopy(dest, src);
    if (!src->byref)
        return E_INVALIDARG;
    VARIANT plain;
    VariantInit(&plain);
    VARTYPE vt = src->vt & ~VT_BYREF;
    switch (vt) {
    case VT_VARIANT:
        // The variant referred to may itself hold a reference, so it is resolved in turn.
        return VariantCopyInd(dest, src->pvarVal);
    case VT_I1:
    case VT_UI1:
        // Signed and unsigned types of one width share storage, so copying the bits serves both
        // and vt tells how to read them: byte 0xFF is -1 as VT_I1 and 255 as VT_UI1.
        plain.bVal = *src->pbVal;
        break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        plain.iVal = *src->piVal;
        break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        plain.lVal = *src->plVal;
        break;
    case VT_R4:
        plain.fltVal = *src->pfltVal;
        break;
    case VT_R8:
    case VT_DATE:
        plain.dblVal = *src->pdblVal;
        break;
    case VT_BSTR:
        plain.bstrVal = *src->pbstrVal;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        plain.punkVal = *src->ppunkVal;
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    plain.vt = vt;
    // plain only borrows the string or object. VariantCopy gives dest its own, so plain must not
    // be cleared.
    return VariantCopy(dest, &plain);
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!isKnownType(vt) || (vt & VT_BYREF) || vt == VT_VARIANT || !isKnownType(src->vt))
        return DISP_E_BADVARTYPE;
    VARIANT plain;
    VariantInit(&plain);
    if (HRESULT hr = VariantCopyInd(&plain, src); FAILED(hr))
        return hr;
    VARIANT out;
    VariantInit(&out);
    HRESULT hr = convert(plain, flags, vt, out);
    VariantClear(&plain);
    if (FAILED(hr))
        return hr;
    // The old content of dest is released, then out's content moves in by plain assignment, so out
    // must not be cleared afterwards.
    VariantClear(dest);
    *dest = out;
    return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags,
                            VARTYPE vt) {
    // The locale has no influence; the result is the same as without it.
    return VariantChangeType(dest, src, flags, vt);
}
