// Whole-process CPU time (all threads, from getrusage) of decoding, converting and scaling a
// 30-second 640 × 480 clip to 640 × 317 BGRx frames as fast as possible (sinks not syncing to
// the clock): through the engine, painting each new frame as a player window would, and
// through a bare GStreamer pipeline. The ratio of the two is printed at the end.
// KAVO_BENCH_CLIP overrides the clip the build made.

#include "bench/media/engine_waker.h"
#include "platform/gdi/surface.h"
#include "platform/media/engine.h"
#include "platform/media/gst_ptr.h"
#include "platform/media/play_state.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kavo::media;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 317;
constexpr auto kDeadline = std::chrono::seconds(120);

std::string clipPath() {
    const char* clip = std::getenv("KAVO_BENCH_CLIP");
    return clip ? clip : KAVO_BENCH_CLIP;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double g_engineCpu = 0;
double g_bareCpu = 0;
double g_bareScaleFirstCpu = 0;

// Plays the clip to its end through the engine; returns the frames painted, -1 on failure.
int playThroughEngine(const std::string& clip) {
    kavo::bench::EngineWaker waker{std::chrono::milliseconds(100)};
    auto engine = openEngine(
        clip, [&] { waker.wake(); }, EngineOptions{.realTime = false});
    kavo::gdi::Surface window(kWidth, kHeight);
    engine->setOutputSize(kWidth, kHeight);
    engine->play();
    std::uint64_t shown = engine->frameSerial();
    int painted = 0;
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        waker.wait();
        engine->processEvents();
        if (engine->frameSerial() != shown) {
            shown = engine->frameSerial();
            engine->paintFrame(window);
            ++painted;
        }
        int s = engine->playState();
        if (s == state::kMediaEnded)
            return painted;
        if (s == state::kUndefined)
            return -1;
    }
    return -1;
}

// Runs a bare pipeline with `chain` between the decoder and the sink to its end; returns the
// frames it rendered, -1 on failure.
int playThroughBarePipeline(const std::string& clip, const char* chain) {
    ensureGstreamer();
    std::string description = "filesrc location=\"" + clip + "\" ! decodebin ! " + chain +
                              " ! video/x-raw,format=BGRx,width=" + std::to_string(kWidth) +
                              ",height=" + std::to_string(kHeight) +
                              " ! fakesink name=sink sync=false";
    GError* error = nullptr;
    ElementPtr pipeline(gst_parse_launch(description.c_str(), &error));
    if (error) {
        std::fprintf(stderr, "bare pipeline: %s\n", error->message);
        g_error_free(error);
        return -1;
    }
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    BusPtr bus(gst_element_get_bus(pipeline.get()));
    auto timeout = GstClockTime(std::chrono::nanoseconds(kDeadline).count());
    MessagePtr message(gst_bus_timed_pop_filtered(
        bus.get(), timeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    bool ended = message && GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_EOS;
    guint64 rendered = 0;
    ElementPtr sink(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
    GstStructure* stats = nullptr;
    g_object_get(sink.get(), "stats", &stats, nullptr);
    if (stats) {
        gst_structure_get_uint64(stats, "rendered", &rendered);
        gst_structure_free(stats);
    }
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return ended ? int(rendered) : -1;
}

template <int (*Play)(const std::string&)>
void measure(benchmark::State& state, double& cpuPerRun) {
    std::string clip = clipPath();
    double cpu = 0;
    int frames = 0;
    for (auto _ : state) {
        double before = processCpuSeconds();
        frames = Play(clip);
        cpu += processCpuSeconds() - before;
        if (frames < 0) {
            state.SkipWithError(("cannot play " + clip).c_str());
            return;
        }
    }
    cpuPerRun = cpu / double(state.iterations());
    state.counters["cpu_seconds"] = cpuPerRun;
    state.counters["frames"] = frames;
}

int convertThenScale(const std::string& clip) {
    return playThroughBarePipeline(clip, "videoconvert ! videoscale");
}
int scaleThenConvert(const std::string& clip) {
    return playThroughBarePipeline(clip, "videoscale ! videoconvert");
}

void BM_Engine(benchmark::State& state) {
    measure<playThroughEngine>(state, g_engineCpu);
}
// The reference: decode, convert to BGRx, scale.
void BM_BarePipeline(benchmark::State& state) {
    measure<convertThenScale>(state, g_bareCpu);
}
// The order the engine uses: scale in the decoder's format, then convert the smaller picture.
void BM_BarePipelineScaleFirst(benchmark::State& state) {
    measure<scaleThenConvert>(state, g_bareScaleFirstCpu);
}

BENCHMARK(BM_BarePipeline)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_BarePipelineScaleFirst)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Engine)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_engineCpu > 0 && g_bareCpu > 0)
        std::printf("CPU seconds per run: engine %.3f, bare pipeline %.3f: ratio %.3f\n",
                    g_engineCpu, g_bareCpu, g_engineCpu / g_bareCpu);
    if (g_engineCpu > 0 && g_bareScaleFirstCpu > 0)
        std::printf("against the bare pipeline scaling first (%.3f): ratio %.3f\n",
                    g_bareScaleFirstCpu, g_engineCpu / g_bareScaleFirstCpu);
    return 0;
}
