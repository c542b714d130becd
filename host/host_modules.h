#pragma once
// The project's own modules, found beside the program: the two media players and the lecture
// control. Each one missing from the registry (or registered at a file that is gone) is
// registered by calling its DllRegisterServer.

#include "host/trace.h"

#include <string>

namespace kavo::host {

// The folder of the running program.
std::string programFolder();
void registerOwnModules(const std::string& folder, Trace& trace);

} // namespace kavo::host
