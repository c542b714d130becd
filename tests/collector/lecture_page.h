#pragma once
// A lecture page for kavo-host whose control reports to a collector: user `user` plays the
// units one after the other, `seconds` each (virtual time), and the page closes after the last.

#include <string>
#include <vector>

namespace kavo::test {

inline std::string reportingPage(const std::string& address, const std::string& user,
                                 const std::vector<std::string>& units, int seconds) {
    std::string page = "<body onload=\"start()\">\n<object id=\"kavo\" "
                       "classid=\"clsid:9C651540-F94A-4AF9-BD85-EEDA21F5F35D\" width=\"320\" "
                       "height=\"240\"></object>\n<script>\nvar units = [";
    for (const std::string& unit : units)
        page += "\"" + unit + "\",";
    page += "];\nfunction play(n) {\n"
            "  kavo.FileOpen(\"sim:\" + units[n] + \"?duration=30\", units[n], 0, "
            "\"2026-12-18\");\n"
            "  if (n + 1 < units.length) setTimeout(function () { play(n + 1); }, " +
            std::to_string(seconds * 1000) +
            ");\n}\nfunction start() {\n"
            "  kavo.InitPlayInfo(\"" +
            address + "\", \"" + user +
            "\", \"R7\", \"LC1\", \"10.0.0.1\", 0);\n"
            "  play(0);\n}\n</script>\n";
    return page;
}

} // namespace kavo::test
