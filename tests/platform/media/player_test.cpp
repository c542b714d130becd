/*
 * Checks what `Player` adds around an engine. Without an address there is no engine, and calls
 * must be harmless and figures neutral. Volume, mute and rate belong to the player, so an engine
 * opened later receives them. The virtual clock makes positions exact.
 */
#include "platform/base/clock.h"
#include "platform/media/play_state.h"
#include "platform/media/player.h"

#include <gtest/gtest.h>

using namespace kavo::media;

namespace {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = kavo::installClock(m_clock); }
    void TearDown() override { kavo::installClock(m_previous); }

    std::shared_ptr<kavo::VirtualClock> m_clock = std::make_shared<kavo::VirtualClock>(0);
    std::shared_ptr<kavo::Clock> m_previous;
};

} // namespace

TEST_F(PlayerTest, WithoutAnAddressEverythingIsNeutral) {
    Player player;
    player.play();
    player.setPosition(5);
    EXPECT_EQ(player.engine(), nullptr);
    EXPECT_EQ(player.playState(), state::kUndefined);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.duration(), 0);
    EXPECT_EQ(player.positionText(), "");
    EXPECT_EQ(player.durationText(), "");
    EXPECT_EQ(player.pictureWidth(), 0);
    EXPECT_EQ(player.bufferingProgress(), 0);
    EXPECT_EQ(player.bandwidth(), 0);
    kavo::gdi::Surface frame(4, 4);
    // Filled with a colour first, so that reading 0 afterwards proves `paintFrame` blackens the
    // surface even though it returns false.
    frame.fill(0x123456);
    EXPECT_FALSE(player.paintFrame(frame));
    EXPECT_EQ(frame.at(1, 1), 0u);
}

TEST_F(PlayerTest, SettingsOutliveAnAddress) {
    Player player;
    player.setVolume(40);
    player.setMute(true);
    player.setRate(2);
    player.open("sim:first?duration=100");
    EXPECT_EQ(player.engine()->volume(), 40);
    EXPECT_TRUE(player.engine()->mute());
    player.play();
    // One second at rate 2 gives position 2. The rate was set before any engine existed.
    m_clock->set(1000);
    EXPECT_DOUBLE_EQ(player.position(), 2);

    std::uint64_t serial = player.frameSerial();
    // 130 is above the range and arrives at the next engine as 100.
    player.setVolume(130);
    player.open("sim:second?duration=50");
    EXPECT_EQ(player.address(), "sim:second?duration=50");
    EXPECT_EQ(player.engine()->volume(), 100);
    EXPECT_TRUE(player.engine()->mute());
    EXPECT_EQ(player.playState(), state::kReady);
    EXPECT_DOUBLE_EQ(player.duration(), 50);
    EXPECT_GT(player.frameSerial(), serial) << "a new address is a new picture";
    player.play();
    // The second media was started at clock time 1, so one second at rate 2 again gives 2.
    m_clock->set(2000);
    EXPECT_DOUBLE_EQ(player.position(), 2) << "the rate carries over";

    player.open("");
    EXPECT_EQ(player.engine(), nullptr);
    EXPECT_EQ(player.playState(), state::kUndefined);
}
