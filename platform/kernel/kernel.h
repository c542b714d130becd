#pragma once
// Kernel-side Win32 calls: modules and their handles, resources, the version query, time,
// the last-error value and a few small helpers. Included by platform/win32.h.

#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "platform/kernel/templates.h"
