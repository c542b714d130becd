#pragma once
// Dispatch objects in script. A control (or an object it returns) appears to script as a
// Proxy: reading a member that is a method gives a function that calls it (DISPATCH_METHOD),
// reading a property gets it (DISPATCH_PROPERTYGET), assigning puts it
// (DISPATCH_PROPERTYPUT). Whether a member is a method comes from the object's type
// information, or, for an object without it, from a call with too many arguments (which a
// method refuses with DISP_E_BADPARAMCOUNT and a property with DISP_E_MEMBERNOTFOUND).
// Every call, get and put is traced with its arguments and result.
//
// Values cross as Automation does: integral numbers as VT_I4, other numbers VT_R8, strings
// VT_BSTR, booleans VT_BOOL, undefined VT_EMPTY, null VT_NULL, wrapped objects VT_DISPATCH.

#include "platform/ole/variant.h"

#include <string>

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

// Creates the traps (once per heap).
void installDispatchBridge(duk_context* ctx);
// Pushes the script object for `object` (null pushes null); `path` names it in the trace.
void pushDispatch(duk_context* ctx, IDispatch* object, const std::string& path);
// Pushes the script value of `value`; objects are named `path`.
void pushVariant(duk_context* ctx, const VARIANT& value, const std::string& path);
// The Automation value of the script value at `index`; never raises.
ole::Variant toVariant(duk_context* ctx, int index);

} // namespace kavo::host
