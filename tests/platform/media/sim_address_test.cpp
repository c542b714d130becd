/*
 * Checks `parseSimAddress`, which turns a "sim:" address into a description of simulated media. It
 * returns either the parsed media or nothing plus a reason in `error`, so the tests look at both.
 */
#include "platform/media/sim_address.h"

#include <gtest/gtest.h>

using namespace kavo::media;

TEST(SimAddress, ReadsEveryParameter) {
    std::string error;
    auto media = parseSimAddress("sim:lecture1?duration=600.5&width=640&height=480&connect=1&"
                                 "buffer=2.5&bandwidth=300000&fail=open",
                                 error);
    ASSERT_TRUE(media) << error;
    EXPECT_EQ(media->name, "lecture1");
    EXPECT_DOUBLE_EQ(media->duration, 600.5);
    EXPECT_EQ(media->width, 640);
    EXPECT_EQ(media->height, 480);
    EXPECT_DOUBLE_EQ(media->connect, 1);
    EXPECT_DOUBLE_EQ(media->buffer, 2.5);
    EXPECT_EQ(media->bandwidth, 300000);
    EXPECT_TRUE(media->failOpen);
}

// The default duration is only required to be above 0; its value is left open here.
TEST(SimAddress, DefaultsWithoutParameters) {
    std::string error;
    auto media = parseSimAddress("sim:plain", error);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->name, "plain");
    EXPECT_GT(media->duration, 0);
    EXPECT_FALSE(media->failOpen);
    EXPECT_EQ(media->connect, 0);
}

// Covers a foreign scheme, values out of range or not whole, an unknown parameter, an unknown
// failure kind and a parameter without a value. 1e400 is too large for a double, and "nan" is a
// number to some parsers, yet both must be refused.
TEST(SimAddress, RejectsMalformedAddressesWithAReason) {
    const char* bad[] = {
        "file:x",           "sim:a?duration=-1",    "sim:a?duration=abc",
        "sim:a?width=1.5",  "sim:a?height=99999",   "sim:a?colour=red",
        "sim:a?fail=later", "sim:a?duration=1e400", "sim:a?duration=nan",
        "sim:a?connect",
    };
    for (const char* address : bad) {
        std::string error;
        EXPECT_FALSE(parseSimAddress(address, error)) << address;
        EXPECT_FALSE(error.empty()) << address;
    }
}
