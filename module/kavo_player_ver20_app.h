#pragma once
// The module object of the control module: one static instance.

#include "platform/afx.h"

class CKavoPlayerVer20App : public COleControlModule {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
};
