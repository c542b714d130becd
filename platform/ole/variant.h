#pragma once
// Variant: owns one VARIANT and clears it when it goes. Constructors pick the Automation
// type of a C++ value: SHORT is VT_I2, LONG and int VT_I4, double VT_R8, bool VT_BOOL,
// ANSI text VT_BSTR (converted from code page 949), IDispatch* VT_DISPATCH (retained).

#include "platform/ole/automation.h"

#include <string>
#include <string_view>

namespace kavo::ole {

class Variant {
public:
    Variant() { VariantInit(&m_v); }
    Variant(SHORT value) : Variant() { set(VT_I2).iVal = value; }
    Variant(int value) : Variant() { set(VT_I4).lVal = value; }
    Variant(double value) : Variant() { set(VT_R8).dblVal = value; }
    Variant(bool value) : Variant() { set(VT_BOOL).boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; }
    Variant(const char* ansi) : Variant(std::string_view(ansi ? ansi : "")) {}
    Variant(const std::string& ansi) : Variant(std::string_view(ansi)) {}
    Variant(std::string_view ansi) : Variant() { set(VT_BSTR).bstrVal = bstrFromAnsi(ansi); }
    Variant(std::u16string_view text) : Variant() { set(VT_BSTR).bstrVal = bstrFromUtf16(text); }
    Variant(const char16_t* text) : Variant(std::u16string_view(text ? text : u"")) {}
    Variant(IDispatch* object) : Variant() {
        set(VT_DISPATCH).pdispVal = object;
        if (object)
            object->AddRef();
    }
    Variant(const VARIANT& other) : Variant() { VariantCopy(&m_v, &other); }
    Variant(const Variant& other) : Variant() { VariantCopy(&m_v, &other.m_v); }
    Variant(Variant&& other) noexcept : m_v(other.m_v) { VariantInit(&other.m_v); }
    Variant& operator=(Variant other) noexcept {
        std::swap(m_v, other.m_v);
        return *this;
    }
    ~Variant() { VariantClear(&m_v); }

    // Takes over `v` (which is left VT_EMPTY).
    static Variant adopt(VARIANT& v) {
        Variant result;
        result.m_v = v;
        VariantInit(&v);
        return result;
    }

    VARTYPE type() const { return m_v.vt; }
    const VARIANT& get() const { return m_v; }
    VARIANT& get() { return m_v; }
    VARIANT* ptr() { return &m_v; }
    // Clears the value and returns the slot for an out-parameter that fills it.
    VARIANT* put() {
        VariantClear(&m_v);
        return &m_v;
    }
    // Gives the value up to a caller who now owns it.
    VARIANT detach() {
        VARIANT v = m_v;
        VariantInit(&m_v);
        return v;
    }
    // Converts in place; false (the value unchanged) when Automation has no such conversion.
    bool changeType(VARTYPE vt, USHORT flags = 0) {
        return SUCCEEDED(VariantChangeType(&m_v, &m_v, flags, vt));
    }

private:
    VARIANT& set(VARTYPE vt) {
        m_v.vt = vt;
        return m_v;
    }
    VARIANT m_v;
};

} // namespace kavo::ole
