/*
 * Checks the BSTR and VARIANT functions together with the Bstr and Variant wrappers over them. The
 * string tests follow length, termination and ownership through allocation, reallocation and
 * release. The conversion tests run tables of inputs through VariantChangeType and compare the
 * result code, the resulting type and the value. Raw strings and variants are freed by hand, while
 * the wrappers serve where a table or a result needs an owner.
 */
#include "platform/ole/variant.h"

#include <gtest/gtest.h>

#include <cmath>

using kavo::ole::Bstr;
using kavo::ole::Variant;

namespace {

// "강의" in code page 949.
const std::string kLectureCp949 = "\xB0\xAD\xC0\xC7";

// Reads bstrVal without looking at the type, so `v` must hold a VT_BSTR. The result is a copy and
// stays valid after `v` is gone.
std::u16string textOf(const Variant& v) {
    return std::u16string(kavo::ole::bstrView(v.get().bstrVal));
}

} // namespace

TEST(Bstr, LengthPrefixedAndMayHoldNul) {
    // The explicit length carries the inner NUL along: three units, six bytes. A search for the
    // terminator would stop after `a`.
    BSTR s = SysAllocStringLen(u"a\0b", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[3], 0) << "terminated after the last unit";
    // Takes the address because the string may move; the old pointer must not be used afterwards.
    EXPECT_TRUE(SysReAllocString(&s, u"longer text"));
    EXPECT_EQ(SysStringLen(s), 11u);
    SysFreeString(s);

    // A byte string may have an odd length. Its length in units is rounded down, so 3 bytes count
    // as 1 unit.
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(SysStringLen(bytes), 1u);
    SysFreeString(bytes);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    // An empty string is a real allocation that must be freed, unlike the null returned for a null
    // source, though both report length 0.
    BSTR empty = SysAllocString(u"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Bstr, AnsiBoundaryConvertsCodePage949) {
    Bstr lecture = Bstr::fromAnsi("A" + kLectureCp949);
    EXPECT_EQ(kavo::ole::bstrView(lecture.get()), u"A\uAC15\uC758");
    EXPECT_EQ(lecture.ansi(), "A" + kLectureCp949);
    // A byte that is not code page 949 becomes U+FFFD, and U+FFFD has no code-page form.
    Bstr broken = Bstr::fromAnsi("\xFFx");
    EXPECT_EQ(kavo::ole::bstrView(broken.get()), u"\uFFFDx");
    EXPECT_EQ(broken.ansi(), "?x");
}

TEST(Variant, CopyAndClearOwnTheirValues) {
    VARIANT a;
    VariantInit(&a);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"text");
    VARIANT b;
    VariantInit(&b);
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    EXPECT_NE(a.bstrVal, b.bstrVal) << "the copy owns its own string";
    EXPECT_EQ(VariantClear(&a), S_OK);
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_EQ(kavo::ole::bstrView(b.bstrVal), u"text");
    // Source and destination are the same, so clearing the destination first would destroy the
    // string about to be copied.
    EXPECT_EQ(VariantCopy(&b, &b), S_OK);
    EXPECT_EQ(VariantClear(&b), S_OK);

    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x0FFF;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);

    LONG target = 7;
    VARIANT ref;
    VariantInit(&ref);
    // With VT_BYREF the variant only points at `target`. VariantCopyInd follows the pointer and
    // stores the 7 itself, dropping the flag from the type.
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &target;
    VARIANT plain;
    VariantInit(&plain);
    ASSERT_EQ(VariantCopyInd(&plain, &ref), S_OK);
    EXPECT_EQ(plain.vt, VT_I4);
    EXPECT_EQ(plain.lVal, 7);
}

TEST(Variant, ChangesTypeAsAutomationDoes) {
    struct Case {
        Variant in;
        VARTYPE to;
        HRESULT hr;
        double number; // the expected value for numeric and boolean results
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.51
    // gives 3. True becomes -1 as a number, and a nonzero number becomes VARIANT_TRUE. Text has to
    // be a number as a whole, so `12abc` is a type mismatch and not 12, whereas 40000 is a valid
    // number that overflows VT_I2.
    const Case cases[] = {
        {Variant("12"), VT_I4, S_OK, 12},
        {Variant(" -12 "), VT_I2, S_OK, -12},
        {Variant("2.5"), VT_I4, S_OK, 2},
        {Variant(2.5), VT_I4, S_OK, 2},
        {Variant(3.5), VT_I4, S_OK, 4},
        {Variant(-2.5), VT_I2, S_OK, -2},
        {Variant(2.51), VT_I4, S_OK, 3},
        {Variant(true), VT_I4, S_OK, -1},
        {Variant(true), VT_R8, S_OK, -1},
        {Variant(0), VT_BOOL, S_OK, VARIANT_FALSE},
        {Variant(5), VT_BOOL, S_OK, VARIANT_TRUE},
        {Variant("true"), VT_BOOL, S_OK, VARIANT_TRUE},
        {Variant("False"), VT_BOOL, S_OK, VARIANT_FALSE},
        {Variant("0"), VT_BOOL, S_OK, VARIANT_FALSE},
        {Variant("1.5e2"), VT_R8, S_OK, 150},
        {Variant(), VT_I4, S_OK, 0},
        {Variant(SHORT(-3)), VT_R8, S_OK, -3},
        {Variant(40000), VT_I2, DISP_E_OVERFLOW, 0},
        {Variant(1e10), VT_I4, DISP_E_OVERFLOW, 0},
        {Variant("abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant(""), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant("12abc"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant("0x10"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant("true"), VT_I4, DISP_E_TYPEMISMATCH, 0},
        {Variant("nan"), VT_R8, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        Variant out;
        HRESULT hr = VariantChangeType(out.ptr(), &c.in.get(), 0, c.to);
        EXPECT_EQ(hr, c.hr) << "from type " << c.in.type() << " to " << c.to;
        // Skips the value when either side failed: a wrong result code is already reported above,
        // and `out` then holds nothing to compare.
        if (FAILED(hr) || FAILED(c.hr))
            continue;
        ASSERT_EQ(out.type(), c.to);
        // Widening a copy to VT_R8 lets one `number` column serve integers, reals and booleans;
        // VARIANT_TRUE arrives as -1.
        Variant asReal = out;
        ASSERT_TRUE(asReal.changeType(VT_R8));
        EXPECT_EQ(asReal.get().dblVal, c.number) << "from type " << c.in.type() << " to " << c.to;
    }
}

TEST(Variant, FormatsText) {
    struct Case {
        Variant in;
        USHORT flags;
        std::u16string text;
    };
    // Booleans print as -1 unless VARIANT_ALPHABOOL asks for words, and an empty variant gives an
    // empty string, not a failure.
    const Case cases[] = {
        {Variant(12), 0, u"12"},
        {Variant(SHORT(-7)), 0, u"-7"},
        {Variant(2.5), 0, u"2.5"},
        {Variant(0.1), 0, u"0.1"},
        {Variant(1e20), 0, u"1E+20"},
        {Variant(true), 0, u"-1"},
        {Variant(true), VARIANT_ALPHABOOL, u"True"},
        {Variant(false), VARIANT_ALPHABOOL, u"False"},
        {Variant(), 0, u""},
    };
    for (const auto& c : cases) {
        Variant out;
        ASSERT_EQ(VariantChangeType(out.ptr(), &c.in.get(), c.flags, VT_BSTR), S_OK);
        EXPECT_EQ(textOf(out), c.text);
    }
    // In place, with the string as its own source.
    Variant v("42");
    // The source string is released by its own conversion, so its value has to be read before the
    // result is stored.
    ASSERT_TRUE(v.changeType(VT_I2));
    EXPECT_EQ(v.get().iVal, 42);

    Variant error;
    error.get().vt = VT_ERROR;
    error.get().scode = DISP_E_PARAMNOTFOUND;
    Variant out;
    EXPECT_EQ(VariantChangeType(out.ptr(), &error.get(), 0, VT_I4), DISP_E_TYPEMISMATCH);
    // `v` holds a valid VT_I2 by now, so the failure can come only from the unknown target type.
    EXPECT_EQ(VariantChangeType(out.ptr(), &v.get(), 0, VARTYPE(0x0FFF)), DISP_E_BADVARTYPE);
}
