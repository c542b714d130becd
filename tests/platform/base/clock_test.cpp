/*
 * Checks that virtual time never runs backwards and that an installed clock is the one callers
 * get.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

using kavo::VirtualClock;

TEST(VirtualClock, MovesOnlyForwardWhenSet) {
    VirtualClock clock(100);
    EXPECT_EQ(clock.now(), 100);
    clock.set(250);
    EXPECT_EQ(clock.now(), 250);
    clock.set(200);
    EXPECT_EQ(clock.now(), 250);
}

TEST(Clock, InstalledClockIsTheCurrentOne) {
    auto virtualClock = std::make_shared<VirtualClock>(42);
    auto previous = kavo::installClock(virtualClock);
    EXPECT_TRUE(kavo::currentClock().isVirtual());
    EXPECT_EQ(kavo::currentClock().now(), 42);
    // Puts the old clock back, since the installed one is shared by the process.
    kavo::installClock(previous);
}
