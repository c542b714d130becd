/*
 * Creates the object inside its module's state, or returns null when the module cannot start.
 */
#include "platform/afx/ole_control_factory.h"

#include "platform/afx/ole_control_module.h"

namespace kavo::afx {

IUnknown* ControlFactory::OnCreateObject() {
    AFX_MANAGE_STATE(moduleStateOf(GetModule()));
    if (!startControlModule())
        return nullptr;
    return createObject();
}

} // namespace kavo::afx
