// Draws the sliders and the buffering bar in the states they can show and writes the screen
// (and a three-times enlarged copy) for a person to look at.
#include "platform/gdi/png.h"
#include "skin/buffering_bar.h"
#include "tests/skin/skin_fixture.h"
#include "tests/support/output_dir.h"

#include <memory>
#include <vector>

namespace kavo::skin::testing {
namespace {

constexpr int kZoom = 3;

class SkinSheetTest : public SkinTest {
protected:
    SkinSheetTest() : SkinTest(560, 250) {}

    CSeekSlider& seekAt(int y, int position) {
        auto& slider = *m_seeks.emplace_back(std::make_unique<CSeekSlider>());
        attachSeek(slider, 10, y);
        slider.SetThumbPos(position);
        return slider;
    }
    CVolumeSlider& volumeAt(int y, int position) {
        auto& slider = *m_volumes.emplace_back(std::make_unique<CVolumeSlider>());
        attachVolume(slider, 440, y);
        slider.SetThumbPos(position);
        return slider;
    }
    void barAt(int y, int percent) {
        auto& bar = *m_bars.emplace_back(std::make_unique<CProgressCtrl>());
        HWND hwnd = CreateWindowEx(0, PROGRESS_CLASS, "", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 440,
                                   y, 77, 7, m_parent, nullptr, nullptr, nullptr);
        bar.Attach(hwnd);
        ConfigureBufferingBar(bar);
        bar.SetPos(percent);
    }
    void TearDown() override {
        for (auto& bar : m_bars) {
            bar->Detach();
        }
    }

    void saveEnlarged(const std::string& name) const {
        const gdi::Surface& screen = m_desktop.screen();
        gdi::Surface big(screen.width() * kZoom, screen.height() * kZoom);
        for (int y = 0; y < big.height(); ++y) {
            for (int x = 0; x < big.width(); ++x) {
                big.at(x, y) = screen.at(x / kZoom, y / kZoom);
            }
        }
        const std::string path = (test::outputDir() / (name + ".png")).string();
        EXPECT_EQ(gdi::writePng(big, path), "");
    }

    std::vector<std::unique_ptr<CSeekSlider>> m_seeks;
    std::vector<std::unique_ptr<CVolumeSlider>> m_volumes;
    std::vector<std::unique_ptr<CProgressCtrl>> m_bars;
};

TEST_F(SkinSheetTest, SlidersAndBufferingBarInTheirStates) {
    // Left column: the seek slider at 0, 25, 50, 75 and 100 %; last, one held on its thumb
    // with the tracking tooltip (skinned with SKIN_TRACKTIP; the panel uses no tooltip).
    int y = 10;
    for (const int position : {0, 2500, 5000, 7500, 10000}) {
        seekAt(y, position);
        y += 30;
    }
    auto& held = *m_seeks.emplace_back(std::make_unique<CSeekSlider>());
    attachSeek(held, 10, y, kPanelOptions | SKIN_TRACKTIP);
    held.SetThumbPos(6000);

    // Right column: the volume slider at 0, 492 and 1000, and the buffering bar at 0, 25, 50
    // and 100 %.
    volumeAt(10, 0);
    volumeAt(40, 492);
    volumeAt(70, 1000);
    int barY = 110;
    for (const int percent : {0, 25, 50, 100}) {
        barAt(barY, percent);
        barY += 15;
    }
    m_desktop.pump();

    const POINT grab = onThumb(held);
    m_desktop.press(grab);
    m_desktop.moveTo({grab.x + 25, grab.y});
    m_desktop.moveTo({grab.x + 26, grab.y});
    EXPECT_NE(m_desktop.savePng("skin_sheet"), "");
    saveEnlarged("skin_sheet_x3");
    m_desktop.release({grab.x + 26, grab.y});
}

} // namespace
} // namespace kavo::skin::testing
