#pragma once
// Every Win32-shaped call, type and constant that the platform offers. Programs written
// against the platform include this one header.

#include "platform/base/types.h"

#if __has_include("platform/kernel/kernel.h")
#include "platform/kernel/kernel.h"
#endif
#if __has_include("platform/gdi/gdi.h")
#include "platform/gdi/gdi.h"
#endif
#if __has_include("platform/win/user.h")
#include "platform/win/user.h"
#endif
#if __has_include("platform/controls/commctrl.h")
#include "platform/controls/commctrl.h"
#endif
#if __has_include("platform/ole/ole.h")
#include "platform/ole/ole.h"
#endif
#if __has_include("platform/inet/wininet.h")
#include "platform/inet/wininet.h"
#endif
