#pragma once
// The class library: programs and modules include this header (it brings platform/win32.h).

#include "platform/win32.h"

#include "platform/afx/afx_string.h"
#include "platform/afx/bitmap.h"
#include "platform/afx/brush.h"
#include "platform/afx/button.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/data_exchange.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog.h"
#include "platform/afx/edit.h"
#include "platform/afx/exception.h"
#include "platform/afx/file.h"
#include "platform/afx/file_exception.h"
#include "platform/afx/font.h"
#include "platform/afx/gdi_object.h"
#include "platform/afx/load_image.h"
#include "platform/afx/menu.h"
#include "platform/afx/module_state.h"
#include "platform/afx/msg_map.h"
#include "platform/afx/object.h"
#include "platform/afx/palette.h"
#include "platform/afx/pen.h"
#include "platform/afx/point.h"
#include "platform/afx/progress_ctrl.h"
#include "platform/afx/rect.h"
#include "platform/afx/scroll_bar.h"
#include "platform/afx/size.h"
#include "platform/afx/slider_ctrl.h"
#include "platform/afx/static_ctrl.h"
#include "platform/afx/tooltip_ctrl.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

// The control classes.
#include "platform/afx/control_site.h"
#include "platform/afx/ole_control.h"
#include "platform/afx/ole_control_factory.h"
#include "platform/afx/ole_control_module.h"
#include "platform/afx/ole_property_page.h"
<<<<<<< HEAD
=======
#include "platform/afx/property_frame.h"
>>>>>>> main
