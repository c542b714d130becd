/*
 * Binds the dialog to its template; CDialog supplies the behaviour.
 */
#include "module/key_help_dlg.h"

#include "control/constants.h"

CKeyHelpDlg::CKeyHelpDlg(CWnd* pParent) : CDialog(kavo::control::kKeyHelpTemplate, pParent) {}
