#pragma once
// The class library: programs and modules include this header (it brings platform/win32.h).

#include "platform/win32.h"

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/afx/file_exception.h"
#include "platform/afx/module_state.h"
#include "platform/afx/object.h"
#include "platform/afx/point.h"
#include "platform/afx/rect.h"
#include "platform/afx/size.h"
#include "platform/afx/win_app.h"

// The control classes.
#include "platform/afx/control_site.h"
#include "platform/afx/ole_control.h"
#include "platform/afx/ole_control_factory.h"
#include "platform/afx/ole_control_module.h"
#include "platform/afx/ole_property_page.h"
