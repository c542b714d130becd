#pragma once
// The functions of the probing module (tests/control/ctrl_probe.cpp), one typed table that the
// module exports under one name and the tests' Probe (probe.h) reads. Every entry names the
// control that was created last; the module fills every entry.

#include "control/play_info.h"
#include "platform/win32.h"

namespace kavo::test {

struct ProbeTable {
    BOOL (*segDone)(int slot);
    BOOL (*fullScreen)();
    int (*moveTime)();
    int (*volume)();
    BOOL (*mute)();
    const char* (*bookmark)(int k);
    const PlayInfo* (*playInfo)();
    HWND (*playerWindow)();
    // The hosted player's dispatch interface, without a reference (null without a player).
    IDispatch* (*playerDispatch)();
    BOOL (*goToBookmark)(int n);
    void (*panelCommand)(int command);
    void (*jumpBy)(int seconds, int direction);
    // The control panel's entry points and the loop's pre-translation, as the panel and the
    // container's loop call them.
    void (*setSpeed)(double speed);
    void (*changePageSize)(int mode);
    void (*selectSetUp)();
    void (*selectUnit)(const char* code);
    BOOL (*preTranslate)(MSG* message);
    int (*playerKind)();
    HWND (*ctrlWnd)();
    HHOOK (*hook)();
    int (*displaySize)();
    int (*readProfile)();
    void (*writeProfile)(int value);
};

// The name the module exports its table under, and the type of that export.
constexpr char kProbeTableName[] = "kavoProbeTable";
using ProbeTableFunction = const ProbeTable* (*)();

} // namespace kavo::test
