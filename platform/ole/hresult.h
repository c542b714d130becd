/*
 * Gives the component layer's result codes as compile-time constants in the global namespace, so
 * that calling code can use the usual Windows names. The values are written as unsigned
 * hexadecimal and pass through one conversion, because failures have the top bit set and become
 * negative as an HRESULT. A Win32 error number joins the same scheme through the function at the
 * end, which puts it into the low half of a failure code.
 */
#pragma once
// Result codes of the component layer, with Windows' values, and the Win32 error numbers
// that the component, registry and HTTP calls report.

#include "platform/base/types.h"
#include "platform/kernel/system.h" // the Win32 error numbers

namespace kavo::ole {
// An HRESULT from its documented unsigned value.
constexpr HRESULT hresult(std::uint32_t value) {
    // The cast keeps the bit pattern and changes only the reading: 0x80004005 becomes -2147467259,
    // which is why a test for a value below zero finds failures.
    return static_cast<HRESULT>(value);
}
} // namespace kavo::ole

constexpr HRESULT S_OK = 0;
// A success code although it is not zero, so a test for failure lets it pass. Code that must tell
// it from S_OK has to compare with S_OK itself, as ModuleTable::freeUnused does.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = kavo::ole::hresult(0x8000FFFF);
constexpr HRESULT E_NOTIMPL = kavo::ole::hresult(0x80004001);
// The codes that start with 0x8007 wrap a Win32 error in their low 16 bits. This one holds 14
// (0x0E), and E_ACCESSDENIED holds 5, so HRESULT_FROM_WIN32(5) equals E_ACCESSDENIED.
constexpr HRESULT E_OUTOFMEMORY = kavo::ole::hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = kavo::ole::hresult(0x80070057);
constexpr HRESULT E_NOINTERFACE = kavo::ole::hresult(0x80004002);
constexpr HRESULT E_POINTER = kavo::ole::hresult(0x80004003);
constexpr HRESULT E_HANDLE = kavo::ole::hresult(0x80070006);
constexpr HRESULT E_ABORT = kavo::ole::hresult(0x80004004);
constexpr HRESULT E_FAIL = kavo::ole::hresult(0x80004005);
constexpr HRESULT E_ACCESSDENIED = kavo::ole::hresult(0x80070005);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = kavo::ole::hresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = kavo::ole::hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = kavo::ole::hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = kavo::ole::hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = kavo::ole::hresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = kavo::ole::hresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = kavo::ole::hresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = kavo::ole::hresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = kavo::ole::hresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = kavo::ole::hresult(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = kavo::ole::hresult(0x8002000C);
constexpr HRESULT DISP_E_ARRAYISLOCKED = kavo::ole::hresult(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = kavo::ole::hresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = kavo::ole::hresult(0x8002000F);

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = kavo::ole::hresult(0x8002802B);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = kavo::ole::hresult(0x8002801D);
constexpr HRESULT TYPE_E_INVALIDSTATE = kavo::ole::hresult(0x80028029);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = kavo::ole::hresult(0x80029C4A);
constexpr HRESULT TYPE_E_REGISTRYACCESS = kavo::ole::hresult(0x8002801C);
constexpr HRESULT TYPE_E_UNSUPFORMAT = kavo::ole::hresult(0x80028019);

constexpr HRESULT CLASS_E_NOAGGREGATION = kavo::ole::hresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = kavo::ole::hresult(0x80040111);
constexpr HRESULT CLASS_E_NOTLICENSED = kavo::ole::hresult(0x80040112);
constexpr HRESULT REGDB_E_READREGDB = kavo::ole::hresult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = kavo::ole::hresult(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = kavo::ole::hresult(0x80040154);
constexpr HRESULT REGDB_E_IIDNOTREG = kavo::ole::hresult(0x80040155);
constexpr HRESULT CO_E_NOTINITIALIZED = kavo::ole::hresult(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = kavo::ole::hresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = kavo::ole::hresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = kavo::ole::hresult(0x800401F9);
constexpr HRESULT CO_E_IIDSTRING = kavo::ole::hresult(0x800401F4);
// SELFREG_E_TYPELIB below has this same value, and SELFREG_E_CLASS shares its value with
// CONNECT_E_ADVISELIMIT. The number alone does not tell them apart: the meaning depends on the
// call that returned it, and a switch cannot have both names of a pair as cases.
constexpr HRESULT CONNECT_E_NOCONNECTION = kavo::ole::hresult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = kavo::ole::hresult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = kavo::ole::hresult(0x80040202);
constexpr HRESULT CONNECT_E_OVERRIDDEN = kavo::ole::hresult(0x80040203);
constexpr HRESULT SELFREG_E_TYPELIB = kavo::ole::hresult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = kavo::ole::hresult(0x80040201);

// The Win32 view of an HRESULT that wraps a Win32 error, as HRESULT_FROM_WIN32 gives it.
constexpr HRESULT HRESULT_FROM_WIN32(LONG error) {
    // Zero stays S_OK, and a negative value is taken for an HRESULT already and passes unchanged,
    // so converting twice does no harm. A positive error keeps its low 16 bits: 2 becomes
    // 0x80070002.
    return error <= 0
               ? static_cast<HRESULT>(error)
               : static_cast<HRESULT>((static_cast<std::uint32_t>(error) & 0xFFFF) | 0x80070000u);
}
