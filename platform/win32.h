#pragma once
// Every Win32-shaped call, type and constant that the platform offers. Programs written
// against the platform include this one header.

#include "platform/base/types.h"
#include "platform/controls/commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/kernel.h"
#include "platform/ole/ole.h"
#include "platform/win/user.h"
