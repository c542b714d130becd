#include "platform/media/gst_engine.h"

#include "platform/base/media_hooks.h"
#include "platform/media/audio_output.h"
#include "platform/media/play_state.h"

#include <gst/audio/streamvolume.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace kavo::media {

namespace {

// playbin's flags: video, audio and software volume, with the native-video flag so that the
// engine's own bin converts and stretches the picture (playbin would letterbox it).
constexpr guint kPlayFlagVideo = 0x01;
constexpr guint kPlayFlagAudio = 0x02;
constexpr guint kPlayFlagSoftVolume = 0x10;
constexpr guint kPlayFlagNativeVideo = 0x40;
constexpr guint kPlayFlags =
    kPlayFlagVideo | kPlayFlagAudio | kPlayFlagSoftVolume | kPlayFlagNativeVideo;

// Worker threads of a software video decoder. Left to itself libav starts one frame thread
// a core, each holding frames of its own (about 9 MiB each at 640 × 480, 20 at 1080p). A
// lecture's picture decodes far ahead of real time on one (a 1080p one in about a tenth of a
// core), and one thread costs the least CPU in all: frame threads hand each frame between
// threads and wait for each other's rows.
constexpr gint kDecoderThreads = 1;

constexpr double kNsPerSecond = 1e9;
// How long one answer of the pipeline's position query serves: the calls of one status tick
// are microseconds apart; the time shown moves in whole seconds.
constexpr auto kPositionReuse = std::chrono::milliseconds(10);

gint64 toNs(double seconds) {
    return static_cast<gint64>(std::llround(seconds * kNsPerSecond));
}

// A file path becomes a file:// URI; anything with a scheme is taken as it is.
std::string uriFor(std::string_view address) {
    std::string text(address);
    if (gst_uri_is_valid(text.c_str()))
        return text;
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(text.c_str(), &error);
    if (error)
        g_error_free(error);
    std::string result = uri ? uri : "";
    g_free(uri);
    return result;
}

GstElement* makeAudioSink(bool realTime) {
    if (realTime && hasSoundOutput())
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr))
            return sink;
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (sink)
        g_object_set(sink, "sync", realTime ? TRUE : FALSE, nullptr);
    return sink;
}

// Called on a streaming thread as playbin's decoding bins make elements, before they start.
void limitDecoderThreads(GstBin*, GstBin*, GstElement* element, gpointer) {
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads"))
        g_object_set(element, "max-threads", kDecoderThreads, nullptr);
}

} // namespace

GstEngine::GstEngine(std::string_view address, Wake wake, EngineOptions options)
    : m_wake(std::move(wake)), m_options(options) {
    ensureGstreamer();
    std::string uri = uriFor(address);
    m_uri = uri.empty() ? std::string(address) : uri;
    m_video = std::make_unique<GstVideoSink>([this] { this->wake(); }, options.realTime);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin || !m_video->bin() || uri.empty()) {
        if (playbin)
            gst_object_unref(gst_object_ref_sink(playbin));
        fail(uri.empty() ? "cannot make an address of " + std::string(address)
                         : "the GStreamer playback elements are missing");
        return;
    }
    m_pipeline.reset(GST_ELEMENT(gst_object_ref_sink(playbin)));
    g_object_set(playbin, "uri", uri.c_str(), "flags", kPlayFlags, "video-sink", m_video->bin(),
                 nullptr);
    g_signal_connect(playbin, "deep-element-added", G_CALLBACK(limitDecoderThreads), nullptr);
    if (GstElement* audio = makeAudioSink(options.realTime)) {
        m_audioSink.reset(GST_ELEMENT(gst_object_ref_sink(audio)));
        g_object_set(playbin, "audio-sink", audio, nullptr);
    }
    // At rates other than 1 the voice keeps its pitch: the tempo filter stretches the sound.
    if (GstElement* tempo = gst_element_factory_make("scaletempo", nullptr))
        g_object_set(playbin, "audio-filter", tempo, nullptr);
    applyVolume();

    m_bus.reset(gst_element_get_bus(playbin));
    gst_bus_set_sync_handler(m_bus.get(), &GstEngine::onBusMessage, this, nullptr);
    if (gst_element_set_state(playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
        processEvents(); // an error message says why
        fail("cannot open " + uri);
    }
    updateRealTimeHold();
}

GstEngine::HeapTrim::~HeapTrim() {
    malloc_trim(0);
}

GstEngine::~GstEngine() {
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    if (m_bus)
        gst_bus_set_sync_handler(m_bus.get(), nullptr, nullptr, nullptr);
}

GstBusSyncReply GstEngine::onBusMessage(GstBus*, GstMessage*, gpointer self) {
    static_cast<GstEngine*>(self)->wake();
    return GST_BUS_PASS; // the message stays queued for processEvents()
}

void GstEngine::updateRealTimeHold() {
    // Opening (prerolling) or playing on; ended, paused, stopped and failed media does not move.
    m_realTime.set(!m_failed && (!m_prerolled || m_target == Target::Playing));
}

void GstEngine::wake() {
    if (!m_wakePosted.exchange(true) && m_wake)
        m_wake();
}

void GstEngine::fail(std::string reason) {
    if (m_failed)
        return;
    m_failed = true;
    m_error = std::move(reason);
    if (mediaHooks().error)
        mediaHooks().error(m_uri, m_error);
    m_target = Target::Stopped;
    if (m_pipeline)
        gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    m_video->clear();
    updateRealTimeHold();
}

void GstEngine::processEvents() {
    m_wakePosted.store(false);
    if (!m_bus)
        return;
    while (!m_failed) {
        MessagePtr message(gst_bus_pop(m_bus.get()));
        if (!message)
            break;
        handle(message.get());
    }
    updateRealTimeHold();
}

void GstEngine::handle(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // A server that refuses a seek only shows that the stream cannot be sought: it is
        // opened again from its start and goes on as it was asked to.
        if (error && m_hadPreroll &&
            g_error_matches(error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_SEEK)) {
            m_serverTakesRanges = false;
            m_seekable = false;
            restart();
            follow();
        } else {
            fail(error ? error->message : "playback failed");
        }
        if (error)
            g_error_free(error);
        break;
    }
    case GST_MESSAGE_ELEMENT:
        if (const GstStructure* s = gst_message_get_structure(message);
            s && gst_structure_has_name(s, "http-headers"))
            onHttpHeaders(s);
        break;
    case GST_MESSAGE_ASYNC_DONE:
        m_seekTarget.reset();
        forgetPosition();
        if (!m_prerolled)
            onPrerolled();
        break;
    case GST_MESSAGE_EOS:
        onEndOfStream();
        break;
    case GST_MESSAGE_BUFFERING: {
        gint percent = 0;
        gst_message_parse_buffering(message, &percent);
        onBuffering(percent);
        break;
    }
    case GST_MESSAGE_DURATION_CHANGED:
        readMediaFacts();
        break;
    default:
        break;
    }
}

void GstEngine::onPrerolled() {
    m_prerolled = true;
    m_hadPreroll = true;
    m_seekable = readSeekable();
    readMediaFacts();
    if (m_seekTarget)
        seek(*m_seekTarget, m_segmentRate);
    follow();
}

void GstEngine::readMediaFacts() {
    gint64 ns = 0;
    if (gst_element_query_duration(m_pipeline.get(), GST_FORMAT_TIME, &ns) && ns > 0)
        m_duration = double(ns) / kNsPerSecond;
    int w = 0, h = 0;
    if (m_video->nativeSize(w, h)) {
        m_width = w;
        m_height = h;
    }
    // The stream's size in bytes is known to the source element (a file's size, an HTTP
    // reply's length); spread over the duration it gives the bandwidth.
    GstElement* source = nullptr;
    g_object_get(m_pipeline.get(), "source", &source, nullptr);
    ElementPtr sourceHolder(source);
    gint64 bytes = 0;
    if (source && m_duration > 0 && gst_element_query_duration(source, GST_FORMAT_BYTES, &bytes) &&
        bytes > 0)
        m_bandwidth = static_cast<int>(std::min(double(bytes) * 8 / m_duration, 2e9));
}

bool GstEngine::readSeekable() const {
    GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
    gboolean seekable = TRUE;
    if (gst_element_query(m_pipeline.get(), query))
        gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
    gst_query_unref(query);
    return seekable != FALSE && m_serverTakesRanges.value_or(true);
}

// An HTTP reply tells whether its server takes range requests: "Accept-Ranges: bytes".
// Without it a seek would ask for a range the server answers with the whole stream.
void GstEngine::onHttpHeaders(const GstStructure* message) {
    const GValue* value = gst_structure_get_value(message, "response-headers");
    if (!value || !GST_VALUE_HOLDS_STRUCTURE(value))
        return;
    const GstStructure* headers = gst_value_get_structure(value);
    bool ranges = false;
    for (int i = 0, n = gst_structure_n_fields(headers); i < n; ++i) {
        const char* name = gst_structure_nth_field_name(headers, i);
        const char* text = gst_structure_get_string(headers, name);
        if (!name || !text || g_ascii_strcasecmp(name, "Accept-Ranges") != 0)
            continue;
        std::string units(text);
        std::transform(units.begin(), units.end(), units.begin(),
                       [](unsigned char c) { return char(g_ascii_tolower(char(c))); });
        ranges = ranges || units.find("bytes") != std::string::npos;
    }
    m_serverTakesRanges = m_serverTakesRanges.value_or(false) || ranges;
}

void GstEngine::restart() {
    m_rewindPending = false;
    m_prerolled = false;
    m_seekTarget.reset();
    m_segmentRate = 1;
    forgetPosition();
    gst_element_set_state(m_pipeline.get(), GST_STATE_READY);
    // What the old run still had to say (its errors from the refused seek, its end) is past.
    gst_bus_set_flushing(m_bus.get(), TRUE);
    gst_bus_set_flushing(m_bus.get(), FALSE);
}

// The end leaves the pipeline playing; it is rewound and paused, so that play() starts again
// from the start, and reports the end once.
void GstEngine::onEndOfStream() {
    if (m_target != Target::Playing)
        return;
    m_endPending = true;
    m_endPosition = effectiveRate() > 0 ? m_duration : 0;
    m_target = Target::Stopped;
    m_scan = 0;
    gst_element_set_state(m_pipeline.get(), GST_STATE_PAUSED);
    seek(0, 1);
    updateRealTimeHold();
}

void GstEngine::onBuffering(int percent) {
    m_bufferPercent = std::clamp(percent, 0, 100);
    bool buffering = m_bufferPercent < 100;
    if (buffering != m_buffering) {
        m_buffering = buffering;
        follow();
    }
}

// Moves the pipeline to what the owner asked for: playing only once prerolled and not
// buffering, with a rate seek first when the rate to play at differs from the segment's.
void GstEngine::follow() {
    updateRealTimeHold();
    if (m_failed || !m_pipeline)
        return;
    forgetPosition();
    if (m_rewindPending && m_target == Target::Playing)
        restart();
    bool play = m_target == Target::Playing && m_prerolled && !m_buffering;
    if (play && effectiveRate() != m_segmentRate)
        seek(queryPosition(), effectiveRate());
    gst_element_set_state(m_pipeline.get(), play ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

// A flushing, accurate seek. Forward it plays from `seconds` on; backwards from `seconds`
// down to the start.
void GstEngine::seek(double seconds, double rate) {
    m_seekTarget = seconds;
    forgetPosition();
    if (!m_prerolled)
        return; // done once prerolled
    if (!m_seekable) {
        // Such a stream only plays on at its own rate; back to the start it is opened anew.
        m_seekTarget.reset();
        if (seconds <= 0 && rate > 0)
            m_rewindPending = true;
        return;
    }
    m_segmentRate = rate;
    auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    if (rate > 0)
        gst_element_seek(m_pipeline.get(), rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET,
                         toNs(seconds), GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    else
        gst_element_seek(m_pipeline.get(), rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, 0,
                         GST_SEEK_TYPE_SET, toNs(seconds));
}

double GstEngine::queryPosition() const {
    if (m_seekTarget)
        return *m_seekTarget;
    // After reversed playback the position reads as junk; it never leaves the media.
    double seconds = pipelinePosition();
    return m_duration > 0 ? std::min(seconds, m_duration) : seconds;
}

double GstEngine::pipelinePosition() const {
    auto now = std::chrono::steady_clock::now();
    if (m_positionAt && now - *m_positionAt < kPositionReuse)
        return m_position;
    // The sinks are asked directly, as the pipeline would ask them (the furthest one counts),
    // without its walk through the nested bins; the pipeline answers when neither knows.
    gint64 furthest = -1;
    for (GstElement* sink : {m_video->sink(), m_audioSink.get()}) {
        gint64 ns = -1;
        if (sink && gst_element_query_position(sink, GST_FORMAT_TIME, &ns) && ns >= 0)
            furthest = std::max(furthest, ns);
    }
    if (furthest < 0 && m_pipeline &&
        !(gst_element_query_position(m_pipeline.get(), GST_FORMAT_TIME, &furthest) &&
          furthest >= 0))
        furthest = -1;
    m_position = furthest >= 0 ? double(furthest) / kNsPerSecond : 0;
    m_positionAt = now;
    return m_position;
}

void GstEngine::play() {
    processEvents();
    m_endPending = false;
    m_target = Target::Playing;
    m_scan = 0;
    follow();
}

void GstEngine::pause() {
    processEvents();
    if (m_failed)
        return;
    m_target = Target::Paused;
    m_scan = 0;
    follow();
}

void GstEngine::stop() {
    processEvents();
    if (m_failed)
        return;
    m_target = Target::Stopped;
    m_scan = 0;
    m_endPending = false;
    follow();
    seek(0, 1);
}

void GstEngine::scanForward() {
    processEvents();
    m_endPending = false;
    m_target = Target::Playing;
    m_scan = 1;
    follow();
}

void GstEngine::scanReverse() {
    processEvents();
    m_endPending = false;
    m_target = Target::Playing;
    m_scan = -1;
    follow();
}

void GstEngine::setRate(double rate) {
    if (rate == 0 || !std::isfinite(rate))
        return;
    processEvents();
    m_rate = rate;
    m_scan = 0;
    if (m_target == Target::Playing)
        follow();
}

double GstEngine::rate() const {
    return effectiveRate();
}

double GstEngine::position() {
    processEvents();
    if (m_failed)
        return 0;
    if (m_endPending)
        return m_endPosition;
    if (m_rewindPending)
        return 0;
    return queryPosition();
}

void GstEngine::setPosition(double seconds) {
    processEvents();
    if (m_failed || std::isnan(seconds))
        return;
    double target = std::max(seconds, 0.0);
    if (m_duration > 0)
        target = std::min(target, m_duration);
    m_endPending = false;
    seek(target, m_prerolled ? m_segmentRate : 1);
}

double GstEngine::duration() {
    processEvents();
    return m_failed ? 0 : m_duration;
}

int GstEngine::pictureWidth() {
    processEvents();
    return m_failed ? 0 : m_width;
}

int GstEngine::pictureHeight() {
    processEvents();
    return m_failed ? 0 : m_height;
}

int GstEngine::playState() {
    processEvents();
    if (m_failed)
        return state::kUndefined;
    bool waitingToPlay = m_target == Target::Playing && m_buffering;
    if (!m_hadPreroll)
        return waitingToPlay ? state::kBuffering : state::kConnecting;
    // Opened anew from its start, a stream already known waits to play as a buffering one.
    waitingToPlay = waitingToPlay || (m_target == Target::Playing && !m_prerolled);
    if (m_endPending) {
        m_endPending = false;
        return state::kMediaEnded;
    }
    switch (m_target) {
    case Target::Ready:
        return state::kReady;
    case Target::Stopped:
        return state::kStopped;
    case Target::Paused:
        return state::kPaused;
    case Target::Playing:
        break;
    }
    if (waitingToPlay)
        return state::kBuffering;
    return m_scan > 0 ? state::kScanForward : m_scan < 0 ? state::kScanReverse : state::kPlaying;
}

int GstEngine::bufferingProgress() {
    processEvents();
    if (m_failed)
        return 0;
    if (m_bufferPercent >= 0)
        return m_bufferPercent;
    return m_prerolled ? 100 : 0; // local files post no buffering messages
}

int GstEngine::bandwidth() {
    processEvents();
    return m_failed ? 0 : m_bandwidth;
}

std::string GstEngine::errorText() {
    processEvents();
    return m_error;
}

void GstEngine::applyVolume() {
    if (!m_pipeline)
        return;
    gst_stream_volume_set_volume(GST_STREAM_VOLUME(m_pipeline.get()),
                                 GST_STREAM_VOLUME_FORMAT_CUBIC, double(volume()) / kMaxVolume);
    g_object_set(m_pipeline.get(), "mute", mute() ? TRUE : FALSE, nullptr);
}

void GstEngine::setOutputSize(int width, int height) {
    m_video->setOutputSize(width, height);
}

bool GstEngine::paintFrame(gdi::Surface& target) {
    processEvents();
    if (m_failed || m_target == Target::Stopped) {
        target.fill(0);
        return false;
    }
    return m_video->paint(target);
}

bool GstEngine::lendFrame(const ShowFrame& show) {
    processEvents();
    if (m_failed || m_target == Target::Stopped)
        return false;
    return m_video->lend(show);
}

std::uint64_t GstEngine::frameSerial() {
    return m_video->serial();
}

} // namespace kavo::media
