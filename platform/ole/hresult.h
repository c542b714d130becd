#pragma once
// Result codes of the component layer, with Windows' values, and the Win32 error numbers
// that the component, registry and HTTP calls report.

#include "platform/base/types.h"
#include "platform/kernel/system.h" // the Win32 error numbers

constexpr HRESULT kavoHresult(std::uint32_t value) { return static_cast<HRESULT>(value); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_UNEXPECTED = kavoHresult(0x8000FFFF);
constexpr HRESULT E_NOTIMPL = kavoHresult(0x80004001);
constexpr HRESULT E_OUTOFMEMORY = kavoHresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = kavoHresult(0x80070057);
constexpr HRESULT E_NOINTERFACE = kavoHresult(0x80004002);
constexpr HRESULT E_POINTER = kavoHresult(0x80004003);
constexpr HRESULT E_HANDLE = kavoHresult(0x80070006);
constexpr HRESULT E_ABORT = kavoHresult(0x80004004);
constexpr HRESULT E_FAIL = kavoHresult(0x80004005);
constexpr HRESULT E_ACCESSDENIED = kavoHresult(0x80070005);

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = kavoHresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = kavoHresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = kavoHresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = kavoHresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = kavoHresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = kavoHresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = kavoHresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = kavoHresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = kavoHresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = kavoHresult(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = kavoHresult(0x8002000C);
constexpr HRESULT DISP_E_ARRAYISLOCKED = kavoHresult(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = kavoHresult(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = kavoHresult(0x8002000F);

constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = kavoHresult(0x8002802B);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = kavoHresult(0x8002801D);
constexpr HRESULT TYPE_E_INVALIDSTATE = kavoHresult(0x80028029);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = kavoHresult(0x80029C4A);
constexpr HRESULT TYPE_E_REGISTRYACCESS = kavoHresult(0x8002801C);
constexpr HRESULT TYPE_E_UNSUPFORMAT = kavoHresult(0x80028019);

constexpr HRESULT CLASS_E_NOAGGREGATION = kavoHresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = kavoHresult(0x80040111);
constexpr HRESULT CLASS_E_NOTLICENSED = kavoHresult(0x80040112);
constexpr HRESULT REGDB_E_READREGDB = kavoHresult(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = kavoHresult(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = kavoHresult(0x80040154);
constexpr HRESULT REGDB_E_IIDNOTREG = kavoHresult(0x80040155);
constexpr HRESULT CO_E_NOTINITIALIZED = kavoHresult(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = kavoHresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = kavoHresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = kavoHresult(0x800401F9);
constexpr HRESULT CO_E_IIDSTRING = kavoHresult(0x800401F4);
constexpr HRESULT CONNECT_E_NOCONNECTION = kavoHresult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = kavoHresult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = kavoHresult(0x80040202);
constexpr HRESULT CONNECT_E_OVERRIDDEN = kavoHresult(0x80040203);
constexpr HRESULT SELFREG_E_TYPELIB = kavoHresult(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = kavoHresult(0x80040201);


// The Win32 view of an HRESULT that wraps a Win32 error, as HRESULT_FROM_WIN32 gives it.
constexpr HRESULT HRESULT_FROM_WIN32(LONG error)
{
    return error <= 0 ? static_cast<HRESULT>(error)
                      : static_cast<HRESULT>((static_cast<std::uint32_t>(error) & 0xFFFF) | 0x80070000u);
}
