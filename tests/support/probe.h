/*
 * Finds a module among those already loaded, fetches its table of function pointers once, and
 * forwards the calls of a test through that table. The constructor settles everything: without the
 * module both pointers stay null, loaded() is false and a forwarding call throws. The module
 * reference taken there is held until destruction, so the functions behind the table stay mapped
 * while the object lives.
 */
#pragma once
// The probing module's view into its newest control (tests/control/ctrl_probe.cpp), found in
// the loaded module through its one exported table. Each call names the control that was
// created last.

#include "tests/support/probe_table.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace kavo::test {

class Probe {
public:
    // The module must be loaded already (a control of it was created).
    explicit Probe(const std::string& path)
        : m_module(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        // RTLD_NOLOAD gives null instead of loading the file, so an absent module is no error yet;
        // it shows in loaded() or at the first forwarded call.
        if (!m_module)
            return;
        auto table = reinterpret_cast<ProbeTableFunction>(dlsym(m_module, kProbeTableName));
        if (!table)
            throw std::runtime_error(std::string("the probe lacks ") + kProbeTableName);
        m_table = table();
    }
    ~Probe() {
        if (m_module)
            dlclose(m_module);
    }
    // A copy would close the one module reference a second time.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    bool loaded() const { return m_module != nullptr; }

    BOOL segDone(int slot) const { return table().segDone(slot); }
    BOOL fullScreen() const { return table().fullScreen(); }
    int moveTime() const { return table().moveTime(); }
    int volume() const { return table().volume(); }
    BOOL mute() const { return table().mute(); }
    // The characters are copied into the string, so the result does not depend on the module's
    // buffer afterwards.
    std::string bookmark(int k) const { return table().bookmark(k); }
    const PlayInfo* playInfo() const { return table().playInfo(); }
    HWND playerWindow() const { return table().playerWindow(); }
    IDispatch* playerDispatch() const { return table().playerDispatch(); }
    BOOL goToBookmark(int n) const { return table().goToBookmark(n); }
    void panelCommand(int command) const { table().panelCommand(command); }
    void jumpBy(int seconds, int direction) const { table().jumpBy(seconds, direction); }
    void setSpeed(double speed) const { table().setSpeed(speed); }
    void changePageSize(int mode) const { table().changePageSize(mode); }
    void selectSetUp() const { table().selectSetUp(); }
    void selectUnit(const char* code) const { table().selectUnit(code); }
    BOOL preTranslate(MSG* message) const { return table().preTranslate(message); }
    int playerKind() const { return table().playerKind(); }
    HWND ctrlWnd() const { return table().ctrlWnd(); }
    HHOOK hook() const { return table().hook(); }
    int displaySize() const { return table().displaySize(); }
    int readProfile() const { return table().readProfile(); }
    void writeProfile(int value) const { table().writeProfile(value); }

private:
    const ProbeTable& table() const {
        // Turns a call without the module into a test failure with a message rather than a null
        // dereference.
        if (!m_table)
            throw std::runtime_error("the probing module is not loaded");
        return *m_table;
    }

    void* m_module;
    const ProbeTable* m_table = nullptr;
};

} // namespace kavo::test
