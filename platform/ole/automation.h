/*
 * Declares the data and interfaces through which a caller reaches an object's members by name or
 * number at run time. A caller turns a name into a DISPID with GetIDsOfNames, packs the arguments
 * as VARIANTs into a DISPPARAMS and passes both to Invoke, which answers with a VARIANT and, on an
 * exception, an EXCEPINFO. ITypeLib and ITypeInfo describe the same members to callers that want
 * to list them. Numeric values, field order and method order are all part of the binary contract.
 */
#pragma once
// OLE Automation data: VARIANT, DISPPARAMS, EXCEPINFO, the dispatch constants and the
// IDispatch, ITypeInfo and ITypeLib interfaces (Windows' method order).

#include "platform/ole/bstr.h"
#include "platform/ole/unknown.h"

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
using DISPID = LONG;
using MEMBERID = DISPID;
using HREFTYPE = DWORD;
using DATE = double;

// All bits are set, so a test for 1 misses it; compare with VARIANT_FALSE instead.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    // A flag combined with a base type: VT_BYREF | VT_I4 is 0x4003 and means that plVal points to
    // a LONG held elsewhere. Masking with VT_TYPEMASK gives back 3.
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct IDispatch;
struct ITypeInfo;
struct ITypeLib;
// Declared so that signatures can name it; this header gives it no methods.
struct ITypeComp;

// The value union sits at offset 8, after the type and three reserved words, as on Windows.
struct VARIANT {
    // Tells which union member is valid, so it must change together with the value.
    VARTYPE vt;
    // These three words fill bytes 2 to 7, which puts the union at 8.
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    // A plain bstrVal, punkVal or pdispVal belongs to the variant and is freed or released by
    // VariantClear. With VT_BYREF the pointer is only borrowed, and clearing leaves its target
    // alone.
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        PVOID byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

// VariantChangeType flags.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;
constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
constexpr USHORT VARIANT_LOCALBOOL = 0x10;

// For raw memory: it marks the variant empty and frees nothing, so a value already held would
// leak.
void VariantInit(VARIANTARG* v);
HRESULT VariantClear(VARIANTARG* v);
// Clears `dest` before copying, so `dest` must have been initialised. That is why
// RememberedProperties::invoke calls VariantInit on its result first.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// Copies the value a VT_BYREF variant points to (a plain copy otherwise).
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts as Automation does: numbers, text and booleans into one another (text is parsed
// in the "C" notation, numbers to integers round half to even, TRUE is -1). `dest` may be
// `src`. DISP_E_TYPEMISMATCH when no conversion exists, DISP_E_OVERFLOW out of range.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid, USHORT flags,
                            VARTYPE vt);

// For a call f(a, b, c) rgvarg[0] is c and rgvarg[2] is a. Named arguments come first in rgvarg,
// and rgdispidNamedArgs[i] names rgvarg[i]. A property put passes its new value as an argument
// named DISPID_PROPERTYPUT.
struct DISPPARAMS {
    VARIANTARG* rgvarg;        // arguments, last argument first
    DISPID* rgdispidNamedArgs; // identifiers of the named arguments
    UINT cArgs;
    UINT cNamedArgs;
};

// The strings pass to the caller of Invoke, which frees them.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    // When set, it has to be called before the other fields are read, as the object put off
    // filling them in.
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};
using LPEXCEPINFO = EXCEPINFO*;

// These are bits and may be combined: a caller that cannot tell a method from a property read
// sends 0x3. Test them with & and not with ==.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

constexpr DISPID DISPID_UNKNOWN = -1;
// The default member, used when an object is read or called without a member name.
constexpr DISPID DISPID_VALUE = 0;
// Names the value argument of a put and is not the identifier of a member.
constexpr DISPID DISPID_PROPERTYPUT = -3;
// The member that returns an enumerator, which is how scripts loop over a collection.
constexpr DISPID DISPID_NEWENUM = -4;
constexpr DISPID DISPID_ABOUTBOX = -552;

constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

// The order of the virtual methods fixes their slots in the table, so adding or moving one breaks
// callers built against the old order.
struct IDispatch : IUnknown {
    static constexpr IID kIid = kavo::ole::guid("{00020400-0000-0000-C000-000000000046}");
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // The first name is the member and the following ones are its parameters, so ids needs room
    // for count entries.
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;

protected:
    // Protected, so an object cannot be deleted through the interface and its users must call
    // Release. It is not virtual, as that would add slots to the table.
    ~IDispatch() = default;
};
using LPDISPATCH = IDispatch*;
constexpr IID IID_IDispatch = IDispatch::kIid;

// Type descriptions. The structures carry the fields this platform fills; the type library
// answers dispatch interfaces, their members and coclasses.
enum TYPEKIND {
    // The values count up from 0 in this order, so TKIND_DISPATCH is 4 and a new entry in the
    // middle would shift those after it.
    TKIND_ENUM,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX
};
// The same bits as the DISPATCH_ flags, so a member's kind can be compared with the flags of a
// call.
enum INVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
};
enum FUNCKIND { FUNC_VIRTUAL, FUNC_PUREVIRTUAL, FUNC_NONVIRTUAL, FUNC_STATIC, FUNC_DISPATCH };
enum CALLCONV {
    CC_FASTCALL,
    CC_CDECL,
    CC_MSCPASCAL,
    // An alias with the value 2; counting goes on from it, which makes CC_MACPASCAL 3 and
    // CC_STDCALL 4.
    CC_PASCAL = CC_MSCPASCAL,
    CC_MACPASCAL,
    CC_STDCALL
};
enum SYSKIND { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64 };
// Passed to ITypeInfo::GetDocumentation, it asks about the type itself and not one of its members.
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;
constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
// Marks an interface that the coclass calls and its clients implement, as for events. Together
// with IMPLTYPEFLAG_FDEFAULT it gives 3, the default event interface.
constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;

struct TYPEDESC {
    void* lptdesc;
    VARTYPE vt;
};
struct PARAMDESC {
    void* pparamdescex;
    USHORT wParamFlags;
};
struct ELEMDESC {
    TYPEDESC tdesc;
    PARAMDESC paramdesc;
};
struct TYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    // The counts bound the index arguments of ITypeInfo: cFuncs for GetFuncDesc, cVars for
    // GetVarDesc and cImplTypes for GetRefTypeOfImplType.
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};
struct FUNCDESC {
    MEMBERID memid;
    SCODE* lprgscode;
    // An array of cParams entries, one for each parameter; the return type is in elemdescFunc.
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    SHORT oVft;
    SHORT cScodes;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
};
// Incomplete here, so code can pass pointers to it but not read its fields.
struct VARDESC;
struct TLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
};

struct ITypeInfo : IUnknown {
    static constexpr IID kIid = kavo::ole::guid("{00020401-0000-0000-C000-000000000046}");
    // The structure stays the property of the type description and goes back through
    // ReleaseTypeAttr on the same object. GetFuncDesc and GetVarDesc pair with their own release
    // methods in the same way.
    virtual HRESULT GetTypeAttr(TYPEATTR** attr) = 0;
    virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) = 0;
    virtual HRESULT GetVarDesc(UINT index, VARDESC** desc) = 0;
    // The member's name comes first and its parameters follow; the caller frees the strings.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) = 0;
    // Gives only a handle, which GetRefTypeInfo on the same ITypeInfo turns into the description.
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) = 0;
    virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    virtual HRESULT Invoke(PVOID instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* argError) = 0;
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name,
                                WORD* ordinal) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) = 0;
    virtual HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, PVOID* address) = 0;
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, PVOID* object) = 0;
    virtual HRESULT GetMops(MEMBERID id, BSTR* mops) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attr) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* desc) = 0;
    virtual void ReleaseVarDesc(VARDESC* desc) = 0;

protected:
    ~ITypeInfo() = default;
};
using LPTYPEINFO = ITypeInfo*;

struct ITypeLib : IUnknown {
    static constexpr IID kIid = kavo::ole::guid("{00020402-0000-0000-C000-000000000046}");
    // Returns the count itself and not an HRESULT; valid indexes run from 0 to one less.
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attr) = 0;
    virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
    // An index of -1 asks about the library itself.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                                     BSTR* helpFile) = 0;
    virtual HRESULT IsName(LPOLESTR name, ULONG hash, BOOL* found) = 0;
    virtual HRESULT FindName(LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids,
                             USHORT* found) = 0;
    // Takes back what GetLibAttr gave out.
    virtual void ReleaseTLibAttr(TLIBATTR* attr) = 0;

protected:
    ~ITypeLib() = default;
};
using LPTYPELIB = ITypeLib*;
