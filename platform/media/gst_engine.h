#pragma once
// Real playback with GStreamer: playbin with the engine's own video bin (GstVideoSink) and
// the default sound output, or a fake one where the machine has none.
//
// Threading (see engine.h): GStreamer's threads only queue bus messages and frames and call
// the wake callback; the pipeline is driven, and its messages are handled, on the
// user-interface thread in processEvents(), which every query calls first.
//
// Network streams buffer as players do: below 100 % a playing pipeline pauses and reports the
// buffering state with the percentage; at 100 % it plays on.

#include "platform/base/clock.h"
#include "platform/media/engine.h"
#include "platform/media/gst_ptr.h"
#include "platform/media/gst_video_sink.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace kavo::media {

class GstEngine final : public Engine {
public:
    GstEngine(std::string_view address, Wake wake, EngineOptions options);
    ~GstEngine() override;

    void play() override;
    void pause() override;
    void stop() override;
    void scanForward() override;
    void scanReverse() override;
    void setRate(double rate) override;
    double rate() const override;

    double position() override;
    void setPosition(double seconds) override;
    double duration() override;
    int pictureWidth() override;
    int pictureHeight() override;

    int playState() override;
    int bufferingProgress() override;
    int bandwidth() override;
    std::string errorText() override;

    void setOutputSize(int width, int height) override;
    bool paintFrame(gdi::Surface& target) override;
    std::uint64_t frameSerial() override;
    bool lendFrame(const ShowFrame& show) override;

    void processEvents() override;

    // The playbin, for tests and measurements that look at what reached the pipeline.
    GstElement* pipeline() const { return m_pipeline.get(); }

protected:
    void applyVolume() override;

private:
    // Hands the heap memory that the pipeline's threads freed back to the system when the
    // engine is gone: each pipeline's threads leave free memory in malloc arenas of their own,
    // which a page that opens clip after clip would otherwise keep growing.
    struct HeapTrim {
        HeapTrim() = default;
        HeapTrim(const HeapTrim&) = delete;
        HeapTrim& operator=(const HeapTrim&) = delete;
        ~HeapTrim();
    };

    // What the owner asked for; the pipeline follows it once it can.
    enum class Target { Ready, Stopped, Paused, Playing };

    static GstBusSyncReply onBusMessage(GstBus* bus, GstMessage* message, gpointer self);
    void wake();
    // Holds real time while the media opens or plays (clock.h).
    void updateRealTimeHold();
    void fail(std::string reason);
    void handle(GstMessage* message);
    void onPrerolled();
    void onEndOfStream();
    void onBuffering(int percent);
    void readMediaFacts();
    void follow();
    void seek(double seconds, double rate);
    // A stream that cannot be sought (an HTTP server without range requests) starts again
    // from its beginning by opening it anew.
    void restart();
    bool readSeekable() const;
    void onHttpHeaders(const GstStructure* message);
    double effectiveRate() const { return m_scan != 0 ? m_scan * kScanRate : m_rate; }
    double queryPosition() const;
    // The pipeline's position, asked again only when the last answer is older than
    // kPositionReuse or the transport moved since (a status tick reads it several times).
    double pipelinePosition() const;
    void forgetPosition() const { m_positionAt.reset(); }

    HeapTrim m_heapTrim; // first, so that it is destroyed last
    Wake m_wake;
    std::string m_uri; // what the error hook names
    std::atomic<bool> m_wakePosted{false};
    EngineOptions m_options;
    std::unique_ptr<GstVideoSink> m_video;
    ElementPtr m_pipeline;
    ElementPtr m_audioSink; // also held by the pipeline
    BusPtr m_bus;

    Target m_target = Target::Ready;
    int m_scan = 0; // +1 scanning forward, -1 scanning back
    double m_rate = 1;
    double m_segmentRate = 1; // the rate of the last seek
    bool m_prerolled = false;
    bool m_hadPreroll = false;    // prerolled once: its figures are known even while it reopens
    bool m_seekable = true;       // as the prerolled pipeline answers the seeking query
    bool m_rewindPending = false; // not seekable: the next play opens it again
    std::optional<bool> m_serverTakesRanges; // known once an HTTP reply came
    bool m_failed = false;
    std::string m_error;
    bool m_buffering = false; // a network stream is below 100 %
    int m_bufferPercent = -1; // -1 until a buffering message arrived
    bool m_endPending = false;
    double m_endPosition = 0;
    std::optional<double> m_seekTarget; // reported as the position until the seek completes
    mutable std::optional<std::chrono::steady_clock::time_point> m_positionAt;
    mutable double m_position = 0;
    double m_duration = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bandwidth = 0;
    RealTimeHold m_realTime;
};

} // namespace kavo::media
