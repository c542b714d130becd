// response_probe CLIP [RUNS]: how quickly the engine answers, in wall-clock milliseconds,
// playing in real time as a player does. Prints one line a run:
//   open MS   from opening the clip (and asking it to play) to its first frame
//   seek MS   from a seek while playing to the first frame at the new position
// bench/player/run sets these beside the same figures of mpv.

#include "bench/media/engine_waker.h"
#include "platform/media/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kavo::media;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kDeadline = std::chrono::seconds(20);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for a frame after `serial` at `from` seconds or later (a frame from before a seek
// can still arrive while it starts); false at the deadline.
bool waitForFrame(Engine& engine, kavo::bench::EngineWaker& waker, std::uint64_t serial,
                  double from = 0) {
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
        waker.wait();
        engine.processEvents();
        if (engine.frameSerial() != serial) {
            serial = engine.frameSerial();
            if (engine.position() >= from)
                return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: response_probe CLIP [RUNS]\n");
        return 2;
    }
    const std::string clip = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 20;
    for (int i = 0; i < runs; ++i) {
        kavo::bench::EngineWaker waker{std::chrono::milliseconds(5)};
        const auto start = Clock::now();
        auto engine = openEngine(clip, [&] { waker.wake(); });
        engine->play();
        if (!waitForFrame(*engine, waker, engine->frameSerial())) {
            std::fprintf(stderr, "response_probe: no first frame from %s\n", clip.c_str());
            return 1;
        }
        std::printf("open %.1f\n", millisecondsSince(start));
    }
    kavo::bench::EngineWaker waker{std::chrono::milliseconds(5)};
    auto engine = openEngine(clip, [&] { waker.wake(); });
    engine->play();
    if (!waitForFrame(*engine, waker, engine->frameSerial()))
        return 1;
    const double duration = engine->duration();
    for (int i = 0; i < runs; ++i) {
        // Targets spread over the clip, never at its very end.
        const double target = 0.5 + std::fmod(i * 3.7, std::max(duration - 1.5, 1.0));
        const auto start = Clock::now();
        engine->setPosition(target);
        if (!waitForFrame(*engine, waker, engine->frameSerial(), target - 0.05)) {
            std::fprintf(stderr, "response_probe: no frame after the seek to %.1f s\n", target);
            return 1;
        }
        std::printf("seek %.1f\n", millisecondsSince(start));
    }
    return 0;
}
