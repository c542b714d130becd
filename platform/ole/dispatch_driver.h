#pragma once
// The caller side of dispatch: calling members of an IDispatch by identifier, with the
// argument descriptions of the class library (VTS_ strings, one byte per argument) and a
// result type. Text arguments (VTS_BSTR) are ANSI const char* in code page 949; a VT_BSTR
// result is stored as ANSI text into a std::string. A VT_DISPATCH result is an IDispatch*
// with a reference the caller owns. On failure the result is set to its empty value (0,
// empty text, NULL) and the HRESULT is returned (the class library's callers ignore it).

#include "platform/ole/automation.h"

#include <cstdarg>
#include <string>
#include <string_view>

#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"

namespace kavo::ole {

// Arguments from `args` as `params` describes them: VTS_I2, VTS_I4 and VTS_BOOL are int,
// VTS_R4 and VTS_R8 double, VTS_BSTR const char*, VTS_VARIANT const VARIANT*, VTS_DISPATCH
// IDispatch*, VTS_UNKNOWN IUnknown*. A put (DISPATCH_PROPERTYPUT) sends its last argument as
// the named DISPID_PROPERTYPUT argument. `result` receives the converted result; `pvRet`
// points to SHORT (VT_I2), LONG (VT_I4), double (VT_R8), float (VT_R4), BOOL (VT_BOOL),
// std::string (VT_BSTR), IDispatch* (VT_DISPATCH), IUnknown* (VT_UNKNOWN) or VARIANT
// (VT_VARIANT), or is ignored for VT_EMPTY.
HRESULT invokeHelperV(IDispatch* object, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                      const BYTE* params, va_list args);
HRESULT invokeHelper(IDispatch* object, DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                     const BYTE* params, ...);

// The identifier of member `name` (UTF-16 with its length, as a script engine holds it)
// through GetIDsOfNames. A name holding a NUL is refused with DISP_E_UNKNOWNNAME: cut at
// the NUL, it would name another member.
HRESULT memberId(IDispatch* object, std::u16string_view name, DISPID& id, LCID lcid = 0);

} // namespace kavo::ole

// Holds an IDispatch and calls it, as the class library's driver class does.
class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    // Takes over the reference when autoRelease is TRUE.
    explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
        : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;
    ~COleDispatchDriver() { ReleaseDispatch(); }

    void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    HRESULT InvokeHelper(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* params,
                         ...);
    HRESULT GetProperty(DISPID id, VARTYPE vt, void* pvProp) const;
    HRESULT SetProperty(DISPID id, VARTYPE vt, ...);

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
