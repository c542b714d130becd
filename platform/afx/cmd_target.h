#pragma once
// The base of objects that receive commands. Message and dispatch tables join it with the
// window classes; for now it is a run-time-typed object with a virtual destructor.

#include "platform/afx/object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
};
