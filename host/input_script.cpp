/*
 * Turns an input file into a list of actions sorted by due time. loadInput reads the whole file,
 * passes over blank and # lines and hands each other line to parseInputLine, which checks the
 * time, the verb and its arguments. The first bad line ends the load, and its message gains the
 * path and line number; actions read before it stay in the list.
 */
#include "host/input_script.h"

#include "host/bounded_file.h"
#include "host/options.h"
#include "platform/win32.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace kavo::host {

int virtualKeyOf(const std::string& rawName) {
    std::string name = rawName;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    static const std::map<std::string, int> named{
        {"ENTER", VK_RETURN},   {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},
        {"ESCAPE", VK_ESCAPE},  {"SPACE", VK_SPACE},   {"TAB", VK_TAB},
        {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE}, {"LEFT", VK_LEFT},
        {"RIGHT", VK_RIGHT},    {"UP", VK_UP},         {"DOWN", VK_DOWN},
        {"HOME", VK_HOME},      {"END", VK_END},       {"PAGEUP", VK_PRIOR},
        {"PAGEDOWN", VK_NEXT},  {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL},
        {"CTRL", VK_CONTROL},   {"ALT", VK_MENU},
    };
    if (auto it = named.find(name); it != named.end())
        return it->second;
    // Windows gives digits and capital letters virtual-key codes equal to their ASCII codes, so
    // "a", upper-cased above, yields 65.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return name[0];
    // VK_F1 to VK_F12 are consecutive: "f5" gives n = 5 and VK_F1 + 4. A lone "F" has already been
    // taken as a letter.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12)
            return VK_F1 + n - 1;
    }
    return 0;
}

bool parseInputLine(const std::string& line, InputAction& action, std::string& error) {
    std::istringstream in(line);
    std::string at;
    in >> at;
    double seconds = -1;
    // The size test comes first because the later ones index `at`. atof returns 0 for text that is
    // no number, so the digit test is what turns "@x" away; it refuses "@.5" as well.
    if (at.size() < 2 || at[0] != '@' || (seconds = std::atof(at.c_str() + 1)) < 0 ||
        !(seconds <= kMaxRunForSeconds) || !std::isdigit(static_cast<unsigned char>(at[1]))) {
        error = "a line starts with @SECONDS";
        return false;
    }
    action.atMs = std::llround(seconds * 1000);
    in >> action.verb;
    const std::string& v = action.verb;
    if (v == "click" || v == "dblclick" || v == "rclick" || v == "move") {
        if (!(in >> action.x >> action.y)) {
            error = v + " needs X Y";
            return false;
        }
    } else if (v == "key" || v == "type" || v == "menu") {
        // The argument is the rest of the line with its inner and trailing spaces, so a menu text
        // may hold several words.
        std::getline(in >> std::ws, action.text);
        if (action.text.empty() || (v == "key" && !virtualKeyOf(action.text))) {
            error = v == "key" ? "unknown key " + action.text : v + " needs a text";
            return false;
        }
    } else if (v != "ok" && v != "cancel") {
        error = "unknown action " + v;
        return false;
    }
    return true;
}

bool loadInput(const std::string& path, std::vector<InputAction>& actions, std::string& error) {
    std::string text;
    if (!readBoundedFile(path, kMaxFileBytes, text, error))
        return false;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline splits at the line feed alone; a carriage return left here would become part of
        // a key name or text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        InputAction action;
        // Skipped lines are counted too, so the number matches what an editor shows.
        action.line = number;
        if (!parseInputLine(line.substr(first), action, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        actions.push_back(action);
    }
    // The sort must be stable: two actions with the same time play in the order the file lists
    // them.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const InputAction& a, const InputAction& b) { return a.atMs < b.atMs; });
    return true;
}

} // namespace kavo::host
