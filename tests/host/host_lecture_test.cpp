// kavo-host hosting the lecture control as a browser of the time hosted it: the keys that
// browser kept for itself, clip addresses relative to the page, and real clips under the
// virtual clock.

#include "host_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using kavo::test::HostResult;
using kavo::test::HostTest;
using kavo::test::kLectureControl;
using kavo::test::lectureControlBuilt;
using kavo::test::readFile;

namespace {

// The lecture control in a 640 x 643 window at the screen's top-left corner; its panel's
// jump-step edit is at (392, 526).
std::string lecturePage(const std::string& script) {
    return std::string("<object id=\"kavo\" classid=\"") + kLectureControl +
           "\" width=\"640\" height=\"643\"></object>\n<script>\n" + script + "\n</script>\n";
}

} // namespace

TEST_F(HostTest, TheNavigationKeysReachTheJumpStepEditOnlyThroughThePreTranslation) {
    if (!lectureControlBuilt())
        GTEST_SKIP() << "the lecture control is not built";
    m_folder.write("keys.txt", "@1 click 392 526\n@1.1 key END\n@1.2 key BACKSPACE\n"
                               "@1.3 key BACKSPACE\n@1.4 type 15\n@1.5 key LEFT\n@1.6 type 0\n"
                               "@2 click 320 200\n");
    HostResult r =
        runPage(lecturePage("kavo.FileOpen(\"sim:u1?duration=60\", \"U1\", 0, \"2026-12-18\");"),
                {"--run-for", "3", "--input", "keys.txt"});
    EXPECT_EQ(r.status, 0) << r.dump();
    // Left moved the caret one place, between 1 and 5: the step stored when the edit was left
    // (and written to the profile as the control is destroyed) is 105.
    EXPECT_NE(readFile(m_folder.file("profile/KAVOPLAYERVER20.ini")).find("MoveTime=105"),
              std::string::npos)
        << readFile(m_folder.file("profile/KAVOPLAYERVER20.ini")) << r.dump();
}
