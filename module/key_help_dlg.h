#pragma once
// The keyboard help shown before full screen begins; OK or Esc closes it.

#include "platform/afx.h"

class CKeyHelpDlg : public CDialog {
public:
    explicit CKeyHelpDlg(CWnd* pParent);
};
