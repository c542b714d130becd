#pragma once
// The calling thread's last-error value. The kernel area of the platform owns these calls
// when it exists; until then the component layer offers them.

#include "platform/base/types.h"

#if __has_include("platform/kernel/kernel.h")
#include "platform/kernel/kernel.h"
#else
DWORD GetLastError();
void SetLastError(DWORD error);
#endif
