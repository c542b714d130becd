#pragma once
// The control's one property page, "General": it edits no property.

#include "platform/afx.h"

class CKavoPlayerVer20PropPage : public COlePropertyPage {
    DECLARE_DYNAMIC(CKavoPlayerVer20PropPage)
    DECLARE_OLECREATE_EX(CKavoPlayerVer20PropPage)
public:
    CKavoPlayerVer20PropPage();
};
