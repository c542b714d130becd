#pragma once
// Components, OLE Automation and the component registry: everything of COM and OLE that
// programs written against the platform call.

#include "platform/ole/automation.h"
#include "platform/ole/bstr.h"
#include "platform/ole/com.h"
#include "platform/ole/com_object.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/connection.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/ole/events.h"
#include "platform/ole/guid.h"
#include "platform/ole/hosting.h"
#include "platform/ole/hresult.h"
#include "platform/ole/object_factory.h"
#include "platform/ole/registration.h"
#include "platform/ole/registry.h"
#include "platform/ole/textconv.h"
#include "platform/ole/typelib.h"
#include "platform/ole/variant.h"
