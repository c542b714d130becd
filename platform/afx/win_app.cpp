/*
 * Ties an application object to its module's state and keeps its settings in an INI file. The
 * constructor derives the default names from the module's file name and appends the object to the
 * state's list; the destructor takes it out and makes the last one left current. Profile calls
 * work out the path afresh and build their own IniFile, so a changed m_pszProfileName takes effect
 * at the next call.
 */
#include "platform/afx/win_app.h"
#include "platform/afx/ini_file.h"
#include "platform/afx/wnd.h"
#include "platform/kernel/module.h"
#include "platform/win/loop.h"

#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

// The module's file name without folder, extension and the "lib" of a shared object.
std::string moduleName(HINSTANCE module) {
    std::vector<char> path(4096);
    // A failed lookup returns 0, which leaves the name empty and ends in the "kavo" fallback
    // below.
    DWORD n = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    std::string name(path.data(), n);
    if (std::size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    // Cutting at the first ".so" drops a version suffix too: "libdemo.so.2" becomes "libdemo",
    // then "demo".
    std::size_t so = name.find(".so");
    if (so != std::string::npos && so > 0) {
        name.erase(so);
        // A bare "lib" is kept, since stripping it would leave no name.
        if (name.size() > 3 && name.compare(0, 3, "lib") == 0)
            name.erase(0, 3);
    } else if (std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name.empty() ? std::string("kavo") : name;
}

} // namespace

std::string kavo::afx::profileFolder() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* dir = std::getenv("KAVO_PROFILE_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::string(config) + "/kavo";
    const char* home = std::getenv("HOME");
    // Without HOME the folder is relative to the current directory: "./.config/kavo".
    return std::string(home && *home ? home : ".") + "/.config/kavo";
}

namespace {

std::string orEmpty(LPCSTR s) {
    return s ? s : "";
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszExeName(nullptr), m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr), m_hInstance(nullptr), m_pModuleState(nullptr) {
    HINSTANCE home = kavo::kernel::moduleFromAddress(this);
    m_pModuleState = home ? kavo::afx::moduleStateOf(home) : AfxGetModuleState();
    m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
    m_exeName = moduleName(m_hInstance);
    m_appName = lpszAppName ? lpszAppName : m_exeName;
    m_profileName = m_exeName + ".ini";
    // The public pointers point into the member strings, so those must be complete here and must
    // not be changed afterwards.
    m_pszExeName = m_exeName.c_str();
    m_pszAppName = m_appName.c_str();
    m_pszProfileName = m_profileName.c_str();
    m_pModuleState->m_apps.push_back(this);
    m_pModuleState->m_pCurrentWinApp = this;
    m_pModuleState->m_lpszCurrentAppName = m_pszAppName;
}

CWinApp::~CWinApp() {
    // Erasing by value lets objects go in any order: with A then B registered, destroying A leaves
    // B current.
    std::erase(m_pModuleState->m_apps, this);
    CWinApp* newest = m_pModuleState->m_apps.empty() ? nullptr : m_pModuleState->m_apps.back();
    m_pModuleState->m_pCurrentWinApp = newest;
    m_pModuleState->m_lpszCurrentAppName = newest ? newest->m_pszAppName : nullptr;
}

std::string CWinApp::profilePath() const {
    std::string name = orEmpty(m_pszProfileName);
    // A NULL or empty name falls back to the default, which also keeps name[0] below valid.
    if (name.empty())
        name = m_exeName + ".ini";
    return name[0] == '/' ? name : kavo::afx::profileFolder() + "/" + name;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (!lpszSection || !lpszEntry)
        return static_cast<UINT>(nDefault);
    auto value = kavo::afx::IniFile(profilePath()).read(lpszSection, lpszEntry);
    // An empty value counts as missing here, whereas GetProfileString returns it as an empty
    // string.
    if (!value || value->empty())
        return static_cast<UINT>(nDefault);
    return static_cast<UINT>(kavo::afx::parseProfileInt(*value));
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (!lpszSection || !lpszEntry)
        return FALSE;
    return kavo::afx::IniFile(profilePath()).write(lpszSection, lpszEntry, std::to_string(nValue))
               ? TRUE
               : FALSE;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    if (!lpszSection || !lpszEntry)
        return CString(lpszDefault);
    auto value = kavo::afx::IniFile(profilePath()).read(lpszSection, lpszEntry);
    return value ? CString(value->c_str(), static_cast<int>(value->size())) : CString(lpszDefault);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    if (!lpszSection)
        return FALSE;
    kavo::afx::IniFile file(profilePath());
    if (!lpszEntry)
        return file.removeSection(lpszSection) ? TRUE : FALSE;
    // Stays without a value for NULL, so that removing an entry differs from storing an empty
    // string.
    std::optional<std::string> value;
    if (lpszValue)
        value = lpszValue;
    return file.write(lpszSection, lpszEntry, value) ? TRUE : FALSE;
}

int CWinApp::Run() {
    // Installed before the loop starts, so pre-translation works even if no class library window
    // exists yet.
    kavo::afx::installPumpHook();
    return kavo::win::MessageLoop().run();
}
