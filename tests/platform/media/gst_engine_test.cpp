// Real playback of a clip the build made (KAVO_MEDIA_CLIP: 5 s, 320 × 240, SMPTE picture and
// a tone), from a file and over HTTP from a listener on 127.0.0.1. Every wait has a deadline,
// so a broken pipeline fails the test instead of hanging it.

#include "dispatch_caller.h"
#include "http_file_server.h"
#include "tests/support/module_file.h"
#include "tests/support/output_dir.h"

#include "platform/base/codepage.h"
#include "platform/display/headless_display.h"
#include "platform/gdi/png.h"
#include "platform/media/engine.h"
#include "platform/media/gst_engine.h"
#include "platform/media/media_address.h"
#include "platform/media/play_state.h"
#include "platform/media/player64_control.h"
#include "platform/media/player7_control.h"
#include "platform/ole/com.h"
#include "platform/win/window_system.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gst/audio/streamvolume.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace kavo::media;
using namespace std::chrono_literals;

namespace {

// The figures the engine's answers are compared with. A clip made with another length or picture
// size fails these tests even if the engine is right.
constexpr double kClipSeconds = 5.0;
constexpr int kClipWidth = 320;
constexpr int kClipHeight = 240;

// getenv returns null for an unset variable and a std::string cannot be built from null, so that
// case is handled apart. SetUp then stops the test.
std::string clipPath() {
    const char* clip = std::getenv("KAVO_MEDIA_CLIP");
    return clip ? clip : "";
}

using kavo::test::outputDir;

// Polls until `done` holds or `seconds` have passed; says whether it held.
template <class Done> bool waitUntil(Engine& engine, Done done, double seconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The deadline is looked at only after the condition has failed, so a condition that
        // already holds succeeds without a sleep and without taking in any events.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // The test plays the owner's part here and takes the engine's events in on its own thread;
        // sleeping alone would leave them waiting.
        engine.processEvents();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Lets the pipeline run for a while, taking in its events.
void run(Engine& engine, std::chrono::milliseconds time) {
    // Unlike waitUntil this always lasts the full time. It serves where nothing is supposed to
    // change, or where there is no condition to wait for.
    auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        engine.processEvents();
        std::this_thread::sleep_for(10ms);
    }
}

// Waits for exactly this state. An engine that settles in another one, such as the error state,
// uses up the whole deadline before the wait fails, which is why callers print errorText().
bool waitForState(Engine& engine, int state, double seconds = 10) {
    return waitUntil(
        engine, [&] { return engine.playState() == state; }, seconds);
}

// How many distinct colours and how many black pixels a frame has.
struct FrameLook {
    // Counted only up to 1000, so that value means "1000 or more".
    std::size_t colours = 0;
    int black = 0;
};

FrameLook look(const kavo::gdi::Surface& frame) {
    std::set<kavo::gdi::Pixel> colours;
    FrameLook result;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            kavo::gdi::Pixel p = frame.at(x, y);
            // The mask drops the low four bits of each colour channel and the whole top byte, so
            // nearly black counts as black: 0x0F0F0F is counted, 0x100000 is not.
            result.black += (p & 0xF0F0F0) == 0;
            // The limit keeps the set small on a picture with many shades; the tests only ask for
            // more than 8 colours.
            if (colours.size() < 1000)
                colours.insert(p);
        }
    result.colours = colours.size();
    return result;
}

class GstEngineTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing clip is reported
    // once, with its path, and not as a series of timeouts.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(clipPath())) << "KAVO_MEDIA_CLIP=" << clipPath();
    }

    // Opens an address and waits until it can be played. It returns a value, so it can use only
    // EXPECT and not ASSERT: after a failure the caller still gets the engine and goes on with it.
    std::unique_ptr<Engine> openReady(const std::string& address) {
        auto engine = openEngine(address);
        EXPECT_TRUE(waitForState(*engine, state::kReady)) << address << ": " << engine->errorText();
        return engine;
    }
};

} // namespace

TEST_F(GstEngineTest, OpensAFileAndKnowsItsFigures) {
    auto engine = openEngine(clipPath());
    // Read before any events are taken in, so this is the state an engine has straight after
    // opening.
    EXPECT_EQ(engine->playState(), state::kConnecting);
    ASSERT_TRUE(waitForState(*engine, state::kReady)) << engine->errorText();
    EXPECT_NEAR(engine->duration(), kClipSeconds, 0.1);
    EXPECT_EQ(engine->durationText(), "00:05");
    EXPECT_EQ(engine->pictureWidth(), kClipWidth);
    EXPECT_EQ(engine->pictureHeight(), kClipHeight);
    // A local file has nothing to wait for and has to read as fully buffered. The slow stream test
    // below covers the rising values.
    EXPECT_EQ(engine->bufferingProgress(), 100);
    EXPECT_GT(engine->bandwidth(), 10000);
    EXPECT_DOUBLE_EQ(engine->position(), 0);
    EXPECT_EQ(engine->positionText(), "00:00");
    EXPECT_EQ(engine->errorText(), "");
}

TEST_F(GstEngineTest, PlaysPausesAndSeeks) {
    auto engine = openReady(clipPath());
    engine->play();
    ASSERT_TRUE(waitForState(*engine, state::kPlaying));
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 0.5; }));

    // The state must follow the call at once; no events are processed between pause() and the
    // check.
    engine->pause();
    EXPECT_EQ(engine->playState(), state::kPaused);
    // The pipeline gets 200 ms to come to rest before the position is sampled. Sampled at once, a
    // last bit of movement could look like a position that does not hold.
    run(*engine, 200ms);
    double held = engine->position();
    run(*engine, 400ms);
    EXPECT_NEAR(engine->position(), held, 0.05) << "the position holds while paused";

    // A seek while paused lands and shows its picture (the preroll frame).
    std::uint64_t serial = engine->frameSerial();
    // The serial is read before the seek, so a picture that arrives quickly still counts as a
    // change. A changed serial shows that a frame was delivered, which the position alone would
    // not.
    engine->setPosition(3.2);
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->frameSerial() != serial; }));
    run(*engine, 100ms);
    // The tolerance is wide because the seek need not land exactly on the target.
    EXPECT_NEAR(engine->position(), 3.2, 0.5);
    EXPECT_EQ(engine->playState(), state::kPaused);

    engine->play();
    // From about 3.2 this takes half a second of playing and stays well clear of the end at 5 s.
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 3.7; }));
    EXPECT_EQ(engine->playState(), state::kPlaying);

    engine->stop();
    EXPECT_EQ(engine->playState(), state::kStopped);
    run(*engine, 100ms);
    EXPECT_NEAR(engine->position(), 0, 0.1);
}

TEST_F(GstEngineTest, TargetsAreClampedAndTheEndReadsAsEndedThenStopped) {
    auto engine = openReady(clipPath());
    // A target before the start has to become 0, not an error.
    engine->setPosition(-4);
    run(*engine, 100ms);
    EXPECT_NEAR(engine->position(), 0, 0.1);
    // 99 lies far behind the 5 s clip, so the position must read as the duration. It is checked at
    // once, before any events are processed.
    engine->setPosition(99);
    EXPECT_NEAR(engine->position(), engine->duration(), 0.01);

    // Starting at 3.8 leaves 1.2 s to play, so the end comes long before the 10 s deadline.
    engine->setPosition(kClipSeconds - 1.2);
    engine->play();
    int seen = state::kPlaying;
    // The state is stored inside the condition because kMediaEnded is handed out by a single read:
    // the next call to playState() already gives kStopped. Asking again after the wait would miss
    // it.
    ASSERT_TRUE(waitUntil(*engine, [&] {
        seen = engine->playState();
        return seen != state::kPlaying;
    }));
    // These two checks depend on their order: the stored value is the end, and the fresh read
    // after it is the stop that follows.
    EXPECT_EQ(seen, state::kMediaEnded);
    EXPECT_EQ(engine->playState(), state::kStopped);
    EXPECT_NEAR(engine->position(), 0, 0.1);

    // Play after the end starts from the start.
    engine->play();
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 0.3; }));
    // A position below 3 rules out that playing went on from the earlier seek to 3.8 or from the
    // end.
    EXPECT_LT(engine->position(), 3);
    EXPECT_EQ(engine->playState(), state::kPlaying);
}

TEST_F(GstEngineTest, ScansAndPlaysAtAnyRate) {
    auto engine = openReady(clipPath());
    engine->play();
    ASSERT_TRUE(waitForState(*engine, state::kPlaying));
    engine->scanForward();
    EXPECT_EQ(engine->playState(), state::kScanForward);
    EXPECT_DOUBLE_EQ(engine->rate(), kScanRate);
    // Going past 2.5 gives the reverse scan below enough clip to move back through.
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 2.5; }));

    engine->scanReverse();
    EXPECT_EQ(engine->playState(), state::kScanReverse);
    EXPECT_DOUBLE_EQ(engine->rate(), -kScanRate);
    // The position is now around 2.5 or later, so moving back by one second cannot run into the
    // start.
    double from = engine->position();
    ASSERT_TRUE(waitUntil(
        *engine, [&] { return engine->position() < from - 1; }, 5))
        << "reverse playback moves back from " << from;

    // Goes straight from reverse to forward. A rate set by hand reads as kPlaying, while the scan
    // calls above have states of their own.
    engine->setRate(2);
    EXPECT_EQ(engine->playState(), state::kPlaying);
    from = engine->position();
    ASSERT_TRUE(waitUntil(
        *engine, [&] { return engine->position() > from + 1; }, 5));

    // Back to the start in reverse: the end of the media once, then stopped.
    engine->setRate(-10);
    int seen = state::kPlaying;
    // The position is checked on each poll as well, because at ten times the speed a step could
    // easily overshoot the start. It must stay between 0 and the duration, also on the poll that
    // sees the end.
    ASSERT_TRUE(waitUntil(*engine, [&] {
        seen = engine->playState();
        double p = engine->position();
        EXPECT_GE(p, 0);
        EXPECT_LE(p, engine->duration());
        return seen != state::kPlaying;
    }));
    EXPECT_EQ(seen, state::kMediaEnded);
    EXPECT_EQ(engine->playState(), state::kStopped);
}

// The tempo filter applies the rate to the sound itself, so the sound output plays it at
// rate 1 and the voice keeps its pitch; without it the output would get the rate to apply.
TEST_F(GstEngineTest, TheVoiceKeepsItsPitchAtOtherRates) {
    auto engine = openReady(clipPath());
    // The pipeline can be reached only through the concrete class, not through the Engine
    // interface.
    auto* gst = dynamic_cast<GstEngine*>(engine.get());
    ASSERT_NE(gst, nullptr);
    GstElement* filter = nullptr;
    GstElement* sink = nullptr;
    // g_object_get hands out a new reference for each object property. Both are given back at the
    // end of the test.
    g_object_get(gst->pipeline(), "audio-filter", &filter, "audio-sink", &sink, nullptr);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(sink, nullptr);
    // The factory still belongs to the element and must not be released here.
    GstElementFactory* factory = gst_element_get_factory(filter);
    EXPECT_STREQ(factory ? GST_OBJECT_NAME(factory) : "", "scaletempo");

    // The probe writes from a streaming thread while the test thread reads, so each access to the
    // list takes the lock.
    struct Segments {
        std::mutex lock;
        std::vector<std::pair<double, double>> seen; // rate, applied rate
    } segments;
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    ASSERT_NE(pad, nullptr);
    // Watches the events that reach the sound output. The callback captures nothing, as a C
    // function pointer requires, and gets the list through the user data; the list must therefore
    // exist for as long as events can arrive.
    gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM,
        [](GstPad*, GstPadProbeInfo* info, gpointer data) {
            GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
            if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
                const GstSegment* segment = nullptr;
                // The parsed segment is owned by the event, so its two rates are copied and the
                // pointer is not kept.
                gst_event_parse_segment(event, &segment);
                auto* found = static_cast<Segments*>(data);
                std::lock_guard<std::mutex> hold(found->lock);
                found->seen.emplace_back(segment->rate, segment->applied_rate);
            }
            // This result lets the event travel on and leaves the probe in place for later
            // segments.
            return GST_PAD_PROBE_OK;
        },
        &segments, nullptr);
    engine->play();
    ASSERT_TRUE(waitForState(*engine, state::kPlaying));
    engine->setRate(1.4);
    // Finds the first segment whose applied rate is not 1, or gives a pair of zeros if there is
    // none yet. Playing at normal speed sends (1, 1), which is skipped; after setRate(1.4) the
    // filter should send (1, 1.4).
    auto seenRate = [&] {
        std::lock_guard<std::mutex> hold(segments.lock);
        for (auto [rate, applied] : segments.seen)
            if (applied != 1.0)
                return std::pair{rate, applied};
        return std::pair{0.0, 0.0};
    };
    ASSERT_TRUE(waitUntil(
        *engine, [&] { return seenRate().second != 0; }, 5));
    EXPECT_DOUBLE_EQ(seenRate().first, 1.0) << "the output plays the stretched sound as it is";
    EXPECT_NEAR(seenRate().second, 1.4, 1e-9);
    // Beyond the segment figures, the clip must really move on at the new rate.
    double from = engine->position();
    ASSERT_TRUE(waitUntil(
        *engine, [&] { return engine->position() > from + 1; }, 5));
    engine->stop();
    // Gives back the references taken from gst_element_get_static_pad and g_object_get.
    gst_object_unref(pad);
    gst_object_unref(sink);
    gst_object_unref(filter);
}

TEST_F(GstEngineTest, FramesArriveStretchedToTheOutputSize) {
    auto engine = openReady(clipPath());
    // 400 × 150 is twice as wide in proportion as the 320 × 240 clip. Fitted with its shape kept,
    // the picture would be 200 wide with 100 black columns on either side, which the edge checks
    // below would find.
    kavo::gdi::Surface frame(400, 150);
    engine->setOutputSize(frame.width(), frame.height());
    engine->setPosition(1);
    engine->play();
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 1.5; }));
    run(*engine, 100ms);
    ASSERT_TRUE(engine->paintFrame(frame));
    FrameLook seen = look(frame);
    EXPECT_GT(seen.colours, 8u) << "the colour bars of the test picture";
    // The limit is 20000 of the 60000 pixels; the test picture has black parts of its own, so some
    // black is expected.
    EXPECT_LT(seen.black, frame.width() * frame.height() / 3);
    // Stretched, not letterboxed: the colour bars (the upper two thirds of the test picture)
    // reach the edges, with no border above them or at their sides.
    for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {0, 75}, {399, 75}, {200, 0}})
        EXPECT_NE(frame.at(x, y), 0u) << x << "," << y;
    EXPECT_EQ(kavo::gdi::writePng(frame, (outputDir() / "gst_frame_400x150.png").string()), "");

    kavo::gdi::Surface window(640, 317);
    // Changes the size in the middle of playing, without a seek or a restart.
    engine->setOutputSize(window.width(), window.height());
    // Leaves time for frames of the new size to come through before one is painted.
    run(*engine, 300ms);
    ASSERT_TRUE(engine->paintFrame(window));
    EXPECT_GT(look(window).colours, 8u);
    EXPECT_EQ(kavo::gdi::writePng(window, (outputDir() / "gst_frame_640x317.png").string()), "");

    engine->stop();
    // The surface still holds the earlier picture. Painting after the stop must report that there
    // is no frame and yet overwrite the old one, as the next check shows.
    EXPECT_FALSE(engine->paintFrame(frame));
    EXPECT_EQ(frame.at(200, 75), 0u) << "black once stopped";
}

TEST_F(GstEngineTest, VolumeAndMuteReachThePipeline) {
    auto engine = openReady(clipPath());
    auto* gst = dynamic_cast<GstEngine*>(engine.get());
    ASSERT_NE(gst, nullptr);
    // Reads the volume on the cubic scale, where the engine's 50 is 0.5. On the linear scale the
    // same loudness would read as 0.125.
    auto pipelineVolume = [&] {
        return gst_stream_volume_get_volume(GST_STREAM_VOLUME(gst->pipeline()),
                                            GST_STREAM_VOLUME_FORMAT_CUBIC);
    };
    auto pipelineMute = [&] {
        gboolean mute = FALSE;
        g_object_get(gst->pipeline(), "mute", &mute, nullptr);
        return mute == TRUE;
    };
    EXPECT_NEAR(pipelineVolume(), 1.0, 1e-6);
    engine->setVolume(50);
    EXPECT_NEAR(pipelineVolume(), 0.5, 1e-6);
    engine->setVolume(0);
    EXPECT_NEAR(pipelineVolume(), 0.0, 1e-6);
    // Volume 0 and mute are separate settings: turning the sound down fully must not set the mute
    // flag.
    EXPECT_FALSE(pipelineMute());
    engine->setMute(true);
    EXPECT_TRUE(pipelineMute());
    engine->setMute(false);
    EXPECT_FALSE(pipelineMute());
}

TEST_F(GstEngineTest, WakesTheOwnerOnceUntilItTakesTheEventsIn) {
    // Atomic because the callback may run on a streaming thread. It is declared before the engine
    // so that it outlives the engine that calls it.
    std::atomic<int> wakes{0};
    auto engine = openEngine(clipPath(), [&] { ++wakes; });
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // A plain loop and not waitUntil, which would process events and so allow a second wake.
    while (wakes == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(wakes, 1);
    std::this_thread::sleep_for(300ms); // more messages and the preroll frame arrive meanwhile
    EXPECT_EQ(wakes, 1);
    // Taking the events in is what allows the next wake; play() then gives the pipeline something
    // new to report.
    engine->processEvents();
    engine->play();
    deadline = std::chrono::steady_clock::now() + 10s;
    while (wakes < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Exactly two: nothing has processed events since the second wake, so further messages must
    // stay silent.
    EXPECT_EQ(wakes, 2);
    EXPECT_TRUE(waitForState(*engine, state::kPlaying));
}

TEST_F(GstEngineTest, PlaysOverHttpWithRangeRequests) {
    // Declared before the engine, so the engine is gone and its connections are closed before the
    // server is destroyed.
    kavo::test::HttpFileServer server(clipPath());
    auto engine = openReady(server.url());
    EXPECT_NEAR(engine->duration(), kClipSeconds, 0.1);
    EXPECT_EQ(engine->pictureWidth(), kClipWidth);
    EXPECT_EQ(engine->pictureHeight(), kClipHeight);
    engine->play();
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 0.5; }));
    engine->pause();
    std::uint64_t serial = engine->frameSerial();
    // Seeking over HTTP needs data from another part of the file, so the new frame shows that the
    // request was answered. As in the file test, the serial is read first.
    engine->setPosition(3);
    ASSERT_TRUE(waitUntil(*engine, [&] { return engine->frameSerial() != serial; }));
    run(*engine, 100ms);
    EXPECT_NEAR(engine->position(), 3, 0.5);
    engine->play();
    // Makes sure the seek was not met by a server that simply sent the whole file.
    EXPECT_GT(server.rangeRequests(), 0);
    int seen = state::kPlaying;
    // Buffering can interrupt playing over HTTP and must not be taken for the end. The first other
    // state is kept, since the end is reported only once.
    ASSERT_TRUE(waitUntil(*engine, [&] {
        seen = engine->playState();
        return seen != state::kPlaying && seen != state::kBuffering;
    }));
    EXPECT_EQ(seen, state::kMediaEnded);
    EXPECT_EQ(engine->playState(), state::kStopped);
}

// A server without range requests answers every request with the whole file: the clip
// cannot be sought, yet it plays to its end, reports that end and keeps its duration. A
// server that says nothing of ranges is not asked for one; one that claims them and then
// refuses a seek has the stream opened anew.
TEST_F(GstEngineTest, AClipFromAServerWithoutRangesEndsAndKeepsItsDuration) {
    using Ranges = kavo::test::HttpFileServer::Ranges;
    for (Ranges ranges : {Ranges::Ignored, Ranges::Claimed}) {
        SCOPED_TRACE(ranges == Ranges::Ignored ? "ranges not offered" : "ranges claimed");
        // The 0 means no speed limit, so only the handling of ranges differs between the two
        // rounds.
        kavo::test::HttpFileServer server(clipPath(), 0, ranges);
        auto engine = openReady(server.url());
        EXPECT_NEAR(engine->duration(), kClipSeconds, 0.1);
        engine->play();
        ASSERT_TRUE(waitUntil(*engine, [&] { return engine->position() > 1; }));
        engine->setPosition(3); // cannot be done
        // Gives the refused seek time to come back as a message; it must not turn into an error.
        run(*engine, 200ms);
        EXPECT_EQ(engine->errorText(), "");
        int seen = state::kPlaying;
        // Twice the usual deadline, because the stream may be opened anew and then plays the 5 s
        // clip from its beginning.
        ASSERT_TRUE(waitUntil(
            *engine,
            [&] {
                seen = engine->playState();
                return seen != state::kPlaying && seen != state::kBuffering;
            },
            20))
            << engine->errorText();
        EXPECT_EQ(seen, state::kMediaEnded) << engine->errorText();
        EXPECT_EQ(engine->errorText(), "");
        EXPECT_NEAR(engine->duration(), kClipSeconds, 0.1) << "the end keeps the duration";
        EXPECT_EQ(engine->playState(), state::kStopped);
        EXPECT_EQ(engine->position(), 0) << "rewound, as any clip after its end";
        // Played again it starts from the beginning.
        engine->play();
        ASSERT_TRUE(waitForState(*engine, state::kPlaying)) << engine->errorText();
        EXPECT_LT(engine->position(), 2.0);
    }
}

TEST_F(GstEngineTest, ASlowStreamBuffersWithRisingPercentages) {
    std::size_t size = std::filesystem::file_size(clipPath());
    // The whole clip in about four seconds.
    kavo::test::HttpFileServer server(clipPath(), size / 4);
    // openEngine and not openReady: play is asked for while the clip is still being fetched, so
    // the buffering state can be seen.
    auto engine = openEngine(server.url());
    engine->play();
    std::vector<int> percentages;
    bool sawBuffering = false;
    ASSERT_TRUE(waitUntil(
        *engine,
        [&] {
            int s = engine->playState();
            if (s == state::kBuffering) {
                sawBuffering = true;
                int p = engine->bufferingProgress();
                // Notes a percentage only when it differs from the last one, since polling every
                // 10 ms reads the same value many times.
                if (percentages.empty() || percentages.back() != p)
                    percentages.push_back(p);
            }
            // The error state also ends the wait, so a broken stream fails the checks below
            // without using up the 20 seconds.
            return s == state::kPlaying || s == state::kMediaEnded || s == state::kUndefined;
        },
        20))
        << engine->errorText();
    EXPECT_TRUE(sawBuffering);
    ASSERT_GE(percentages.size(), 2u);
    EXPECT_LT(percentages.front(), percentages.back());
    EXPECT_GE(percentages.back(), 50);
    // The percentage rises; it may start again while the stream opens (each range request
    // the demuxer makes, e.g. for the end of the file, refills the queue), so only the last
    // run, after the last restart, must rise steadily.
    std::string seen;
    int lastRun = 0;
    // Counts the rises since the last fall. For 10 40 70 5 20 60 90 the count goes 0 1 2, falls to
    // 0 at the 5 and ends at 3, which is just enough.
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        seen += std::to_string(percentages[i]) + " ";
        lastRun = (i > 0 && percentages[i] > percentages[i - 1]) ? lastRun + 1 : 0;
    }
    EXPECT_GE(lastRun, 3) << seen;
    EXPECT_EQ(playState64(state::kBuffering), state64::kWaiting);
}

TEST_F(GstEngineTest, AddressesThatCannotBeOpenedEndInTheErrorState) {
    std::filesystem::path garbage = outputDir() / "not_media.webm";
    // The file exists and can be read, so the failure has to come from its contents and not from
    // opening it.
    std::ofstream(garbage) << std::string(4096, 'x');
    // Three ways to fail: no such file, a file that is not media, and a loopback port where no
    // server is expected to listen.
    const std::string addresses[] = {
        (outputDir() / "missing.webm").string(),
        garbage.string(),
        "http://127.0.0.1:9/clip.webm",
    };
    for (const std::string& address : addresses) {
        auto engine = openEngine(address);
        ASSERT_TRUE(waitForState(*engine, state::kUndefined, 15)) << address;
        EXPECT_FALSE(engine->errorText().empty()) << address;
        EXPECT_EQ(playState64(engine->playState()), state64::kError);
        // Neither call may bring the engine out of the error state or raise an exception.
        engine->play();
        engine->setPosition(2);
        EXPECT_EQ(engine->playState(), state::kUndefined);
        EXPECT_EQ(engine->duration(), 0);
        kavo::gdi::Surface frame(8, 8);
        EXPECT_FALSE(engine->paintFrame(frame));
    }
}

TEST_F(GstEngineTest, AHangulFileNameInTheSystemCodePagePlays) {
    // The control holds addresses in code page 949; the file system names files in UTF-8.
    const std::filesystem::path named = outputDir() / "강의 1 첫째.webm";
    // Overwrites, because a copy from an earlier run may still be in the output folder.
    std::filesystem::copy_file(clipPath(), named,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string path = kavo::utf8ToCp949(named.string());
    // If the conversion left the name as it was, the test would pass without trying the code page
    // at all.
    ASSERT_NE(path, named.string()) << "the name differs in the two encodings";
    // The second form puts the raw code page bytes into a file address, without percent escapes.
    for (const std::string& address : {path, "file://" + path}) {
        auto engine = openReady(address);
        EXPECT_EQ(engine->errorText(), "") << address;
        EXPECT_NEAR(engine->duration(), kClipSeconds, 0.1) << address;
        engine->play();
        EXPECT_TRUE(waitForState(*engine, state::kPlaying)) << address;
        EXPECT_TRUE(waitUntil(*engine, [&] { return engine->position() > 0.2; })) << address;
    }
}

TEST_F(GstEngineTest, AddressesBecomeTheURIsGStreamerOpens) {
    struct Case {
        std::string address; // code page 949
        // No value means that the address must be refused.
        std::optional<std::string> uri;
    };
    const std::string root = std::filesystem::current_path().string();
    // Names become UTF-8 and are then percent-escaped, while an escape already in a file address
    // is kept and not escaped twice. A backslash is an ordinary character here, so the drive path
    // counts as a relative name. In the query, "?" and "=" stay and the space becomes %20. The
    // last three schemes do not name a file or a server and are refused.
    const Case cases[] = {
        {"/media/강의.webm", "file:///media/%EA%B0%95%EC%9D%98.webm"},
        {"relative.webm", "file://" + root + "/relative.webm"},
        {"C:\\lecture.webm", "file://" + root + "/C:%5Clecture.webm"},
        {"http://lecture/강의 1.webm?u=a b", "http://lecture/%EA%B0%95%EC%9D%98%201.webm?u=a%20b"},
        {"HTTPS://lecture/a.webm", "HTTPS://lecture/a.webm"},
        {"file:///media/a%20b.webm", "file:///media/a%20b.webm"},
        {"fd://0", std::nullopt},
        {"appsrc://", std::nullopt},
        {"data:video/webm;base64,AAAA", std::nullopt},
    };
    for (const Case& c : cases) {
        // The table is written in UTF-8 like this source, so each address is converted first to
        // what the control would hold.
        const std::string address = kavo::utf8ToCp949(c.address);
        std::string error;
        auto uri = mediaUri(address, error);
        EXPECT_EQ(uri, c.uri) << c.address << ": " << error;
        // An error text and a URI exclude each other: exactly one of them must be given.
        EXPECT_EQ(error.empty(), c.uri.has_value()) << c.address << ": " << error;
    }
}

// GStreamer's file source would block the user-interface thread in its open() of a FIFO, and
// would read standard input or any file the process holds open: a local path is played only
// when it names a regular file outside /dev and /proc, however it is spelled.
TEST_F(GstEngineTest, LocalPathsThatAreNotRegularFilesOrTheProcesssOwnAreRefused) {
    const std::filesystem::path folder = outputDir() / "not_regular";
    // Clears what an earlier run left behind; mkfifo and create_symlink fail if the name already
    // exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "fifo.webm").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK); // an open that cannot block
    // While this descriptor is open the FIFO has a writer, so even an engine that did open it for
    // reading would not block there.
    ASSERT_GE(writer, 0);
    // This link hides /proc behind a folder name, and the two below hide /dev/stdin behind one
    // link and then a second. Comparing only the beginning of the path would miss them all.
    std::filesystem::create_symlink("/proc/self", folder / "self");
    std::filesystem::create_symlink("/dev/stdin", folder / "input.webm");
    std::filesystem::create_symlink("input.webm", folder / "link-to-link.webm");
    // Standard input is the clip itself, so that only the refusal keeps it from playing.
    const int savedInput = dup(0);
    const int clip = open(clipPath().c_str(), O_RDONLY);
    ASSERT_GE(clip, 0);
    dup2(clip, 0);
    // Descriptor 0 now keeps the clip open, so this one is no longer needed.
    close(clip);
    // The same few targets in different spellings: plain paths, file addresses with and without a
    // host, a path with "..", and links. A folder and a device complete the list.
    const std::string addresses[] = {
        fifo,
        "file://" + fifo,
        "/dev/stdin",
        "/proc/self/fd/0",
        "/dev/fd/0",
        "file:///dev/stdin",
        "file://localhost/proc/self/fd/0",
        "/tmp/../dev/stdin",
        (folder / "self" / "fd" / "0").string(),
        (folder / "link-to-link.webm").string(),
        folder.string(),
        "/dev/zero",
    };
    for (const std::string& address : addresses) {
        auto engine = openEngine(address);
        // Checked without processing any events: the refusal has to happen inside openEngine,
        // before a pipeline could touch the path.
        EXPECT_EQ(engine->playState(), state::kUndefined) << address;
        EXPECT_FALSE(engine->errorText().empty()) << address;
    }
    // Standard input is put back before the last part, so that later tests find it as it was.
    dup2(savedInput, 0);
    close(savedInput);
    close(writer);
    // The clip itself, through a link of the folder, still plays.
    std::filesystem::create_symlink(clipPath(), folder / "clip.webm");
    auto engine = openReady((folder / "clip.webm").string());
    EXPECT_EQ(engine->errorText(), "");
}

// The whole path of a real picture: streaming threads wake the player window with a posted
// message, the window takes the events in on this thread and paints the new frame.
TEST_F(GstEngineTest, APlayerWindowIsWokenAndPaintsRealFrames) {
    kavo::win::installDisplay(std::make_shared<kavo::display::HeadlessDisplay>(640, 480));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "GstPlayerHost";
    RegisterClass(&wc);
    HWND host = CreateWindowEx(0, "GstPlayerHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                               nullptr, nullptr, nullptr, nullptr);
    auto* raw = new Player7Control;
    // Holds the object for the whole test, while raw reaches the class's own methods that
    // IDispatch does not offer. raw must not be used after control is gone.
    auto control = kavo::ole::ComPtr<IDispatch>::adopt(raw->primary());
    HWND window = nullptr;
    ASSERT_EQ(raw->CreateControlWindow(host, RECT{0, 0, 640, 317}, 1, WS_VISIBLE, &window), S_OK);
    raw->setStretchToFit(true);
    raw->setUrl(clipPath());
    raw->player().play();

    int wakes = 0;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    auto pictureShown = [] {
        FrameLook seen = look(kavo::win::screenSurface());
        // The control covers 317 of the 480 rows. Even if the 104320 pixels below it were all
        // black, a real picture would stay under the limit of 153600.
        return seen.colours > 8 && seen.black < 640 * 480 / 2;
    };
    // Both conditions are needed: a single preroll frame could already fill the screen, while more
    // than five wakes show that frames keep coming.
    while (std::chrono::steady_clock::now() < deadline && !(wakes > 5 && pictureShown())) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            wakes += msg.message == kWakeMessage;
            // The loop never calls processEvents itself; the window has to do that when it handles
            // the wake message, which is the path under test.
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(wakes, 5);
    EXPECT_TRUE(pictureShown());
    EXPECT_EQ(raw->playState(), state::kPlaying)
        << (raw->player().engine() ? raw->player().engine()->errorText() : "");
    EXPECT_EQ(kavo::gdi::writePng(kavo::win::screenSurface(),
                                  (outputDir() / "player_window_real_frame.png").string()),
              "");
    // The control's window is closed before the host it sits in, and the window system is reset
    // last, when no window of this test is left.
    raw->DestroyControlWindow();
    DestroyWindow(host);
    kavo::win::resetWindowSystem();
}

// The 6.4 player module, registered and created by class identifier, plays the real clip
// with GStreamer inside the loaded module.
TEST_F(GstEngineTest, ThePlayerModulePlaysARealClip) {
    // The process id in the name keeps test processes that run at the same time from sharing one
    // registry file.
    std::string registry = (outputDir() / ("registry-gst-" + std::to_string(getpid()))).string();
    std::filesystem::remove(registry);
    // Has to be set before the module registers itself, so that the entry goes to this test's own
    // file.
    setenv("KAVO_REGISTRY", registry.c_str(), 1);
    std::string module = kavo::test::modulePath("kavoplayer64.so");
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    // Registration comes before CoCreateInstance, which is given only the class identifier and
    // needs the entry to find the module.
    ASSERT_EQ(registerServer(), S_OK);

    kavo::ole::ComPtr<IDispatch> player;
    ASSERT_EQ(CoCreateInstance(kPlayer64Clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               player.putVoid()),
              S_OK);
    // Goes through IDispatch like a script would, so the values belong to state64 and not to the
    // state numbers the engine uses.
    auto playerState = [&] {
        return kavo::test::asInt(kavo::test::get(player.get(), player64::kPlayState));
    };
    ASSERT_EQ(kavo::test::put(player.get(), player64::kAddress, kavo::ole::Variant(clipPath())),
              S_OK);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // There is no engine at hand whose events could be processed, so this loop only sleeps; the
    // module has to take its events in by itself.
    while (playerState() != state64::kReady && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(playerState(), state64::kReady);
    EXPECT_NEAR(kavo::test::asDouble(kavo::test::get(player.get(), player64::kDuration)),
                kClipSeconds, 0.1);
    EXPECT_EQ(kavo::test::asInt(kavo::test::get(player.get(), player64::kPictureWidth)),
              kClipWidth);
    EXPECT_EQ(kavo::test::asInt(kavo::test::get(player.get(), player64::kPictureHeight)),
              kClipHeight);
    EXPECT_EQ(kavo::test::call(player.get(), player64::kPlay), S_OK);
    deadline = std::chrono::steady_clock::now() + 10s;
    while (kavo::test::asDouble(kavo::test::get(player.get(), player64::kPosition)) < 0.5 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(playerState(), state64::kPlaying);
    EXPECT_GE(kavo::test::asDouble(kavo::test::get(player.get(), player64::kPosition)), 0.5);
    // The player must be released before dlclose, because its release runs code that lives in the
    // module.
    player.reset();
    dlclose(handle);
    unsetenv("KAVO_REGISTRY");
    std::filesystem::remove(registry);
}
