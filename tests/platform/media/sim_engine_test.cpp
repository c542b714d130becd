/*
 * Drives simulated media through the `Engine` interface under a virtual clock. An engine derives
 * its state and position from the time since it was opened or started, so a test calls a method,
 * sets the clock and reads the result. Reading the state is not neutral: the end is reported once
 * as "media ended", and that read also stops and rewinds the media. The order of state and
 * position reads therefore matters throughout.
 */
#include "platform/base/clock.h"
#include "platform/gdi/png.h"
#include "platform/media/engine.h"
#include "platform/media/play_state.h"
#include "tests/support/output_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kavo::media;

namespace {

// Installs a virtual clock for the test and puts the previous one back afterwards.
class SimEngineTest : public ::testing::Test {
protected:
    // Tests open their engines after this, so connecting is timed on the virtual clock from the
    // start.
    void SetUp() override { m_previous = kavo::installClock(m_clock); }
    void TearDown() override { kavo::installClock(m_previous); }

    // Sets the absolute time in seconds, cut to whole milliseconds; it does not add to the current
    // time.
    void at(double seconds) { m_clock->set(static_cast<std::int64_t>(seconds * 1000)); }
    std::unique_ptr<Engine> open(const std::string& address) { return openEngine(address); }

    std::shared_ptr<kavo::VirtualClock> m_clock = std::make_shared<kavo::VirtualClock>(0);
    std::shared_ptr<kavo::Clock> m_previous;
};

std::string outputPath(const std::string& name) {
    return (kavo::test::outputDir() / name).string();
}

} // namespace

TEST_F(SimEngineTest, NetworkMediaFromOpeningToTheEndInBothNumberings) {
    auto engine =
        open("sim:net?duration=10&connect=2&buffer=4&width=320&height=240&bandwidth=250000");
    engine->play();
    struct Step {
        double at;
        int state;
        int state64;
        double position;
        int buffering;
    };
    // Each step reads the state once, then the position: the end reads as "media ended" once,
    // and the media is then stopped at the start.
    const Step steps[] = {
        {0, state::kConnecting, state64::kWaiting, 0, 0},
        {1.9, state::kConnecting, state64::kWaiting, 0, 0},
        {2, state::kBuffering, state64::kWaiting, 0, 0},
        {3, state::kBuffering, state64::kWaiting, 0, 25},
        {5.5, state::kBuffering, state64::kWaiting, 0, 87},
        {6, state::kPlaying, state64::kPlaying, 0, 100},
        {11, state::kPlaying, state64::kPlaying, 5, 100},
        {16, state::kMediaEnded, state64::kStopped, 0, 100},
        {16, state::kStopped, state64::kStopped, 0, 100},
        {20, state::kStopped, state64::kStopped, 0, 100},
    };
    // Connecting lasts until 2 and buffering four seconds more, until 6. At 3 one of the four has
    // passed, 25 percent; at 5.5 it is 87.5, cut to 87. Playing starts at 6, so the position is 5
    // at 11 and reaches the duration of 10 at 16.
    for (const Step& step : steps) {
        at(step.at);
        // Kept in a variable because asking again for the second numbering would already give
        // "stopped" at 16.
        int s = engine->playState();
        EXPECT_EQ(s, step.state) << "at " << step.at;
        EXPECT_EQ(playState64(s), step.state64) << "at " << step.at;
        EXPECT_DOUBLE_EQ(engine->position(), step.position) << "at " << step.at;
        EXPECT_EQ(engine->bufferingProgress(), step.buffering) << "at " << step.at;
    }
}

// Duration, picture size and bandwidth are given in the address, yet they read as 0 or an empty
// text until the connection is made at 2, as a caller of network media has to expect. Play is
// never called, so the state is then ready.
TEST_F(SimEngineTest, FiguresAreUnknownUntilConnected) {
    auto engine = open("sim:net?duration=10&connect=2&width=640&height=360&bandwidth=250000");
    EXPECT_EQ(engine->duration(), 0);
    EXPECT_EQ(engine->pictureWidth(), 0);
    EXPECT_EQ(engine->pictureHeight(), 0);
    EXPECT_EQ(engine->bandwidth(), 0);
    EXPECT_EQ(engine->durationText(), "");
    at(2);
    EXPECT_EQ(engine->playState(), state::kReady);
    EXPECT_EQ(playState64(engine->playState()), state64::kReady);
    EXPECT_EQ(engine->duration(), 10);
    EXPECT_EQ(engine->pictureWidth(), 640);
    EXPECT_EQ(engine->pictureHeight(), 360);
    EXPECT_EQ(engine->bandwidth(), 250000);
    EXPECT_EQ(engine->durationText(), "00:10");
}

// Each case lets four seconds pass: rate 2 goes from 10 to 18, and rate -1 from 10 back to 6,
// which still counts as playing. The scans move 20 seconds in that time, five times normal speed.
TEST_F(SimEngineTest, PositionAdvancesAtTheRate) {
    struct Case {
        const char* how;
        double rate; // 0: scan instead
        int scan;    // +1 forward, -1 back
        double from;
        double expected; // after four seconds
        int state;
    };
    const Case cases[] = {
        {"rate 1", 1, 0, 10, 14, state::kPlaying},
        {"rate 2", 2, 0, 10, 18, state::kPlaying},
        {"rate 0.5", 0.5, 0, 10, 12, state::kPlaying},
        {"rate -1", -1, 0, 10, 6, state::kPlaying},
        {"rate 10", 10, 0, 10, 50, state::kPlaying},
        {"scan forward", 0, 1, 10, 30, state::kScanForward},
        {"scan back", 0, -1, 30, 10, state::kScanReverse},
    };
    double t = 0;
    for (const Case& c : cases) {
        auto engine = open("sim:rates?duration=100");
        engine->setPosition(c.from);
        engine->play();
        if (c.scan > 0)
            engine->scanForward();
        else if (c.scan < 0)
            engine->scanReverse();
        else
            engine->setRate(c.rate);
        // While scanning, `rate` gives the scan speed with its direction as the sign, not the rate
        // last set.
        EXPECT_DOUBLE_EQ(engine->rate(), c.scan ? c.scan * kScanRate : c.rate) << c.how;
        t += 4;
        at(t);
        EXPECT_EQ(engine->playState(), c.state) << c.how;
        EXPECT_DOUBLE_EQ(engine->position(), c.expected) << c.how;
        // The clock runs on between cases, so later engines start at a time other than 0. Their
        // positions must count from their own start, not from the clock's zero.
        t += 100;
        at(t);
    }
}

TEST_F(SimEngineTest, PlayAfterScanningGoesBackToTheRateSet) {
    auto engine = open("sim:scan?duration=100");
    engine->setRate(2);
    engine->play();
    engine->scanForward();
    at(1);
    // Scanning replaces the set rate of 2 instead of multiplying it: one second gives 5, not 10.
    EXPECT_DOUBLE_EQ(engine->position(), 5);
    engine->play();
    EXPECT_DOUBLE_EQ(engine->rate(), 2);
    EXPECT_EQ(engine->playState(), state::kPlaying);
    // Play keeps the position 5 reached by scanning, and one second at rate 2 adds 2.
    at(2);
    EXPECT_DOUBLE_EQ(engine->position(), 7);
    engine->setRate(0); // ignored
    EXPECT_DOUBLE_EQ(engine->rate(), 2);
}

TEST_F(SimEngineTest, PauseHoldsThePositionStopRewinds) {
    auto engine = open("sim:pause?duration=100");
    EXPECT_EQ(engine->playState(), state::kReady);
    engine->play();
    at(3);
    engine->pause();
    EXPECT_EQ(engine->playState(), state::kPaused);
    // Seven seconds pass in pause and must not count. Playing again at 10 continues from 3, which
    // gives 5 at 12.
    at(10);
    EXPECT_DOUBLE_EQ(engine->position(), 3);
    engine->play();
    at(12);
    EXPECT_DOUBLE_EQ(engine->position(), 5);
    engine->stop();
    EXPECT_EQ(engine->playState(), state::kStopped);
    EXPECT_DOUBLE_EQ(engine->position(), 0);
    // After a stop the media starts from 0, not from the 5 it had reached.
    engine->play();
    at(13);
    EXPECT_DOUBLE_EQ(engine->position(), 1);
}

TEST_F(SimEngineTest, TargetsAreClampedToTheMedia) {
    auto engine = open("sim:clamp?duration=100");
    engine->setPosition(-5);
    EXPECT_DOUBLE_EQ(engine->position(), 0);
    engine->setPosition(250);
    EXPECT_DOUBLE_EQ(engine->position(), 100);
    engine->setPosition(42.5);
    EXPECT_DOUBLE_EQ(engine->position(), 42.5);
    EXPECT_EQ(engine->positionText(), "00:42");

    // A jump past the end while playing ends the media at once.
    engine->play();
    engine->setPosition(1000);
    // The position is read before the state on purpose: it still shows the end, 100, because no
    // state read has rewound the media yet.
    EXPECT_DOUBLE_EQ(engine->position(), 100);
    EXPECT_EQ(engine->playState(), state::kMediaEnded);
    EXPECT_EQ(engine->playState(), state::kStopped);
    // Play after the end starts again from the start.
    engine->play();
    at(2);
    EXPECT_DOUBLE_EQ(engine->position(), 2);
}

TEST_F(SimEngineTest, ReversePlaybackEndsAtTheStart) {
    auto engine = open("sim:back?duration=100");
    engine->setPosition(10);
    engine->play();
    engine->scanReverse();
    at(1);
    EXPECT_DOUBLE_EQ(engine->position(), 5);
    // Three seconds of scanning back from 10 would give -5; the position is held at 0, and
    // reaching the start counts as the end of the media.
    at(3);
    EXPECT_DOUBLE_EQ(engine->position(), 0);
    EXPECT_EQ(engine->playState(), state::kMediaEnded);
    EXPECT_EQ(engine->playState(), state::kStopped);
    EXPECT_DOUBLE_EQ(engine->position(), 0);
}

TEST_F(SimEngineTest, TextsFollowThePosition) {
    auto engine = open("sim:long?duration=7200");
    EXPECT_EQ(engine->durationText(), "02:00:00");
    engine->setPosition(65);
    EXPECT_EQ(engine->positionText(), "01:05");
    engine->setPosition(3725.9);
    EXPECT_EQ(engine->positionText(), "01:02:05");
}

TEST_F(SimEngineTest, AddressesThatCannotBeOpenedEndInTheErrorState) {
    auto refusing = open("sim:refuse?connect=1&fail=open");
    EXPECT_EQ(refusing->playState(), state::kConnecting);
    // Asking to play while connecting must not hide the failure that comes when the connect time
    // is over.
    refusing->play();
    at(1);
    EXPECT_EQ(refusing->playState(), state::kUndefined);
    EXPECT_EQ(playState64(refusing->playState()), state64::kError);
    EXPECT_FALSE(refusing->errorText().empty());
    EXPECT_EQ(refusing->duration(), 0);
    // After a failure, play and a new position are accepted without effect: the position stays 0
    // and the state undefined.
    refusing->play();
    refusing->setPosition(3);
    EXPECT_EQ(refusing->position(), 0);
    EXPECT_EQ(refusing->playState(), state::kUndefined);

    auto malformed = open("sim:bad?duration=x");
    EXPECT_EQ(malformed->playState(), state::kUndefined);
    // The error names the parameter at fault, so a wrong address can be found from the text.
    EXPECT_NE(malformed->errorText().find("duration=x"), std::string::npos);

    // Schemes the players do not play never reach the media framework: fd://0 would read the
    // container's standard input.
    for (const char* address :
         {"fd://0", "FD://0", "appsrc://", "data:video/webm;base64,AAAA", "javascript:x"}) {
        auto refused = open(address);
        EXPECT_EQ(refused->playState(), state::kUndefined) << address;
        EXPECT_EQ(playState64(refused->playState()), state64::kError) << address;
        EXPECT_NE(refused->errorText().find("scheme are not played"), std::string::npos)
            << refused->errorText();
    }
}

TEST_F(SimEngineTest, VolumeAndMuteAreKeptInRange) {
    auto engine = open("sim:vol");
    EXPECT_EQ(engine->volume(), kMaxVolume);
    // Values outside the range go to the nearest limit: 101 becomes 100 and -1 becomes 0.
    engine->setVolume(50);
    EXPECT_EQ(engine->volume(), 50);
    engine->setVolume(101);
    EXPECT_EQ(engine->volume(), 100);
    engine->setVolume(-1);
    EXPECT_EQ(engine->volume(), 0);
    engine->setMute(true);
    EXPECT_TRUE(engine->mute());
    EXPECT_EQ(engine->volume(), 0);
}

TEST_F(SimEngineTest, FramesShowTheNameColourAndThePosition) {
    auto engine = open("sim:lecture1?duration=600&connect=1");
    kavo::gdi::Surface frame(320, 240);
    EXPECT_FALSE(engine->paintFrame(frame)) << "no picture while connecting";
    EXPECT_EQ(frame.at(0, 0), 0u);

    at(1);
    // 83 seconds shows as 01:23 in the picture, which is where the PNG file gets its name.
    engine->setPosition(83);
    engine->play();
    std::uint64_t serial = engine->frameSerial();
    ASSERT_TRUE(engine->paintFrame(frame));
    kavo::gdi::Pixel background = frame.at(0, 0);
    EXPECT_NE(background, 0u);
    // The digits are drawn in pure white, so counting those pixels shows that a text was painted
    // without fixing its shape. Each comparison adds 1 or 0.
    int white = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            white += frame.at(x, y) == 0x00FFFFFF;
    EXPECT_GT(white, 1000) << "the position's digits";
    EXPECT_EQ(kavo::gdi::writePng(frame, outputPath("sim_frame_01_23.png")), "");

    // The position moves from 83 to 83.5, and the picture shows whole seconds. At 2 it is 84, so
    // the serial must change, which tells a window to paint again.
    at(1.5);
    EXPECT_EQ(engine->frameSerial(), serial) << "same second, same picture";
    at(2);
    EXPECT_NE(engine->frameSerial(), serial);

    // A surface far too small for the digits must still be painted with the background colour.
    kavo::gdi::Surface small(33, 7);
    ASSERT_TRUE(engine->paintFrame(small));
    EXPECT_EQ(small.at(0, 0), background);

    auto other = open("sim:lecture2");
    other->play();
    other->paintFrame(frame);
    EXPECT_NE(frame.at(0, 0), background) << "another name, another colour";

    // `frame` still holds the picture of the other media, so a black corner shows that the stopped
    // engine cleared it.
    engine->stop();
    EXPECT_FALSE(engine->paintFrame(frame));
    EXPECT_EQ(frame.at(0, 0), 0u);

    // A size of 0 × 0 stands for media without a picture: it plays, but `paintFrame` returns
    // false.
    auto soundOnly = open("sim:radio?width=0&height=0");
    soundOnly->play();
    EXPECT_FALSE(soundOnly->paintFrame(frame));
}
