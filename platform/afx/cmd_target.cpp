#include "platform/afx/cmd_target.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
