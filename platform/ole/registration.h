#pragma once
// The class library's registration helpers: registry entries for controls, property pages
// and plain server classes, written under HKEY_CLASSES_ROOT.
//
// Type names are string resources of the module (LoadString); where the module has no such
// string, the ProgID, else the CLSID text, stands in.

#include "platform/ole/guid.h"

#include <string>

constexpr int afxRegDefault = 0x0000;
constexpr int afxRegInsertable = 0x0001;
constexpr int afxRegApartmentThreading = 0x0002;
constexpr int afxRegFreeThreading = 0x0004;

constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_ONLYICONIC = 0x2;
constexpr DWORD OLEMISC_INSERTNOTREPLACE = 0x4;
constexpr DWORD OLEMISC_STATIC = 0x8;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_CANLINKBYOLE1 = 0x20;
constexpr DWORD OLEMISC_ISLINKOBJECT = 0x40;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_RENDERINGISDEVICEINDEPENDENT = 0x200;
constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x400;
constexpr DWORD OLEMISC_ALWAYSRUN = 0x800;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x1000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x2000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x4000;
constexpr DWORD OLEMISC_ALIGNABLE = 0x8000;
constexpr DWORD OLEMISC_SIMPLEFRAME = 0x10000;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// Writes CLSID\{clsid} (type name), ProgID, InprocServer32 (the module's file, with
// ThreadingModel "Apartment" or "Free" as the flags ask), Control, Insertable (only with
// afxRegInsertable), MiscStatus ("0", with subkey "1" holding the status as decimal text),
// ToolboxBitmap32 ("file, id"), TypeLib and Version ("major.minor"); and <ProgID> with the
// type name and its CLSID key.
BOOL AfxOleRegisterControlClass(HINSTANCE hInstance, REFCLSID clsid, LPCSTR pszProgID,
                                UINT idTypeName, UINT idBitmap, int nRegFlags, DWORD dwMiscStatus,
                                REFGUID tlid, WORD wVerMajor, WORD wVerMinor);
// CLSID\{clsid} with the type name and InprocServer32.
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE hInstance, REFCLSID clsid, UINT idTypeName,
                                     int nRegFlags = afxRegDefault);
// Removes CLSID\{clsid} and, when given, the ProgID key, each with everything below it.
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCSTR pszProgID);

namespace kavo::ole {

// CLSID\{clsid} (type name), ProgID, InprocServer32 = the module's file (+ ThreadingModel),
// and <ProgID>\CLSID.
BOOL registerServerClass(HINSTANCE module, REFCLSID clsid, const std::string& progId,
                         const std::string& typeName, int regFlags);

} // namespace kavo::ole
