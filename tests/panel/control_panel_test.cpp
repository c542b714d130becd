// The control panel under the video, driven by input at screen points.

#include "tests/panel/control_panel_fixture.h"

using namespace kavo::test;
using namespace kavo::panel;

namespace {

TEST_F(PanelTest, Screenshots) {
    createPanel();
    desktop().savePng("panel_640x480_idle");
    openUnit(600, 5000);
    desktop().savePng("panel_640x480_playing");
}

} // namespace
