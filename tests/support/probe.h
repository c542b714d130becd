/*
 * Calls functions exported by a module that is already in the process, looking them up by name at
 * each use. The constructor takes a further handle on that module and the destructor gives it
 * back. The call template casts the symbol to the type its arguments imply, and the named methods
 * after it fix those types for each probe function. A missing function raises an exception that
 * names it.
 */
#pragma once
// The probing module's view into its newest control (tests/control/ctrl_probe.cpp), found in
// the loaded module by name. Each call names the control that was created last.

#include "control/play_info.h"
#include "platform/win32.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace kavo::test {

class Probe {
public:
    // The module must be loaded already (a control of it was created).
    explicit Probe(const std::string& path)
        : m_module(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {}
    // RTLD_NOLOAD still counts as an open when it succeeds, so this close is owed, and the module
    // stays loaded at least as long as the Probe.
    ~Probe() {
        if (m_module)
            dlclose(m_module);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool loaded() const { return m_module != nullptr; }

    // Nothing checks the cast: Result and the deduced Args must match the export's signature
    // exactly. Args come from the caller's types, so passing 1 calls through a pointer that takes
    // an int, even if the export takes a double; the wrappers below avoid that by declaring their
    // parameters.
    template <typename Result, typename... Args> Result call(const char* name, Args... args) const {
        auto function = reinterpret_cast<Result (*)(Args...)>(dlsym(m_module, name));
        if (!function)
            throw std::runtime_error(std::string("the probe lacks ") + name);
        return function(args...);
    }

    BOOL segDone(int slot) const { return call<BOOL>("kavoProbeSegDone", slot); }
    void setVideoShown(BOOL shown) const { call<void>("kavoProbeSetVideoShown", shown); }
    void setAtEnd(BOOL atEnd) const { call<void>("kavoProbeSetAtEnd", atEnd); }
    BOOL fullScreen() const { return call<BOOL>("kavoProbeFullScreen"); }
    int moveTime() const { return call<int>("kavoProbeMoveTime"); }
    int volume() const { return call<int>("kavoProbeVolume"); }
    BOOL mute() const { return call<BOOL>("kavoProbeMute"); }
    // The text is copied into a string at once, so the caller does not hold a pointer into the
    // module.
    std::string bookmark(int k) const { return call<const char*>("kavoProbeBookmark", k); }
    const PlayInfo* playInfo() const { return call<const PlayInfo*>("kavoProbePlayInfo"); }
    HWND playerWindow() const { return call<HWND>("kavoProbePlayerWindow"); }
    IDispatch* playerDispatch() const { return call<IDispatch*>("kavoProbePlayerDispatch"); }
    BOOL goToBookmark(int n) const { return call<BOOL>("kavoProbeGoToBookmark", n); }
    void panelCommand(int command) const { call<void>("kavoProbePanelCommand", command); }
    void jumpBy(int seconds, int direction) const {
        call<void>("kavoProbeJumpBy", seconds, direction);
    }
    // The control panel's entry points and the loop's pre-translation, as the panel and the
    // container's loop call them.
    void setSpeed(double speed) const { call<void>("kavoProbeSetSpeed", speed); }
    void changePageSize(int mode) const { call<void>("kavoProbeChangePageSize", mode); }
    void selectSetUp() const { call<void>("kavoProbeSelectSetUp"); }
    void selectUnit(const char* code) const { call<void>("kavoProbeSelectUnit", code); }
    BOOL preTranslate(MSG* message) const { return call<BOOL>("kavoProbePreTranslate", message); }
    int playerKind() const { return call<int>("kavoProbePlayerKind"); }
    HWND ctrlWnd() const { return call<HWND>("kavoProbeCtrlWnd"); }
    HHOOK hook() const { return call<HHOOK>("kavoProbeHook"); }
    int displaySize() const { return call<int>("kavoProbeDisplaySize"); }
    int readProfile() const { return call<int>("kavoProbeReadProfile"); }
    void writeProfile(int value) const { call<void>("kavoProbeWriteProfile", value); }

private:
    void* m_module;
};

} // namespace kavo::test
