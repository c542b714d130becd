#pragma once
// CWinApp: a module's application object. A module defines at most one, as a static object;
// it joins the state of the module whose static data holds it (an object made elsewhere, on
// the heap or the stack, joins the current module state). While it lives, AfxGetApp() in
// that module's state gives it; when it is destroyed, the newest application object still
// alive in that state (normally none) comes back.
//
// The application profile: with no registry key set, the profile is the INI file
// m_pszProfileName (by default the module's name with ".ini", e.g. KAVOPLAYERVER20.ini) in
// the folder named by KAVO_PROFILE_DIR, else $XDG_CONFIG_HOME/kavo, else ~/.config/kavo.
// An absolute m_pszProfileName is used as it is.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/module_state.h"

#include <string>

class CWnd;

namespace kavo::afx {
// The folder of the application profiles (see above); also where programs keep files beside
// them.
std::string profileFolder();
} // namespace kavo::afx

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application's name; NULL takes the module's name.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // Runs the user-interface thread's message loop until WM_QUIT, every message going
    // through the class library's pre-translation first; returns the exit code.
    virtual int Run();

    // The integer of the entry (see kavo::afx::parseProfileInt), or nDefault when the entry
    // is missing or empty.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // A NULL value removes the entry; a NULL entry removes the whole section.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // The file that holds the profile.
    std::string profilePath() const;

    // The application's main window (AfxGetMainWnd, the owner of AfxMessageBox); not owned.
    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName;
    LPCSTR m_pszExeName;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszRegistryKey;
    HINSTANCE m_hInstance;

private:
    AFX_MODULE_STATE* m_pModuleState;
    std::string m_appName;
    std::string m_exeName;
    std::string m_profileName;
};

// A message box owned by the application's main window (else the active window), with the
// name of the current module's application as its caption (the platform's default caption
// when the module has no application object). The id form shows string nIDPrompt (0 when
// the string does not exist).
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = UINT(-1));
