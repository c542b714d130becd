#pragma once
// Timed input for a run: one action a line, "@SECONDS VERB ARGS" (blank lines and lines
// starting with # are skipped):
//   click X Y | dblclick X Y | rclick X Y | move X Y   (screen pixels)
//   key NAME   (ENTER, ESC, SPACE, TAB, LEFT, RIGHT, UP, DOWN, HOME, END, F1..F12, A, 7, ...)
//   type TEXT  | menu TEXT | ok | cancel

#include <cstdint>
#include <string>
#include <vector>

namespace kavo::host {

struct InputAction {
    std::int64_t atMs = 0;
    std::string verb;
    int x = 0;
    int y = 0;
    std::string text;
    int line = 0;
};

// False with `error` (file and line) for a file that cannot be read or a line that is wrong.
bool loadInput(const std::string& path, std::vector<InputAction>& actions, std::string& error);
bool parseInputLine(const std::string& line, InputAction& action, std::string& error);
// The virtual-key code of a key name; 0 when unknown.
int virtualKeyOf(const std::string& name);

} // namespace kavo::host
