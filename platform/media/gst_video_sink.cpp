/*
 * Builds the bin that ends the video pipeline and passes its frames from GStreamer's streaming
 * threads to the painting thread. The appsink callbacks pull each sample and give it to store(),
 * which replaces the kept one, raises the serial and then signals onFrame. lend() takes its own
 * reference to the kept sample and maps it for a caller, and paint() is built on lend(). The mutex
 * guards the sample, its layout and the serial; it is held just long enough to swap or copy them.
 */
#include "platform/media/gst_video_sink.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kavo::media {

namespace {

CapsPtr outputCaps(int width, int height) {
    // Without a positive width and height only the pixel format is fixed, which leaves videoscale
    // free to pass the native size through.
    std::string text = "video/x-raw,format=BGRx";
    // A fixed square pixel shape makes videoscale stretch instead of keeping the aspect ratio.
    if (width > 0 && height > 0)
        text += ",width=" + std::to_string(width) + ",height=" + std::to_string(height) +
                ",pixel-aspect-ratio=1/1";
    return CapsPtr(gst_caps_from_string(text.c_str()));
}

// Nearest-neighbour stretch of a BGRx frame over the whole target.
void stretch(const FrameView& frame, gdi::Surface& target) {
    int sw = frame.width;
    int sh = frame.height;
    int tw = target.width();
    int th = target.height();
    // Equal sizes need no resampling, but the copy still goes row by row because the frame's
    // stride may be larger than width × 4.
    if (sw == tw && sh == th) {
        for (int y = 0; y < th; ++y)
            std::memcpy(target.row(y), frame.pixels + std::ptrdiff_t(y) * frame.stride,
                        std::size_t(tw) * 4);
        return;
    }
    // The source column for each target column is worked out once and reused for every row. With
    // sw = 4 and tw = 8 the table is 0,0,1,1,2,2,3,3. As x stays below tw, the result stays below
    // sw; the 64-bit product keeps large sizes from overflowing.
    std::vector<int> columns(tw);
    for (int x = 0; x < tw; ++x)
        columns[x] = int(std::int64_t(x) * sw / tw);
    for (int y = 0; y < th; ++y) {
        const auto* src = reinterpret_cast<const gdi::Pixel*>(
            frame.pixels + std::ptrdiff_t(std::int64_t(y) * sh / th) * frame.stride);
        gdi::Pixel* dst = target.row(y);
        for (int x = 0; x < tw; ++x)
            dst[x] = src[columns[x]] & 0x00FFFFFF;
    }
}

} // namespace

GstVideoSink::GstVideoSink(std::function<void()> onFrame, bool sync)
    : m_onFrame(std::move(onFrame)) {
    GstElement* bin = gst_bin_new("kavo-video");
    // A new element has a floating reference. Sinking it here gives this object a reference of its
    // own, so the bin stays valid whether or not a pipeline holds it too.
    m_bin.reset(GST_ELEMENT(gst_object_ref_sink(bin)));
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    m_capsFilter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!convert || !scale || !m_capsFilter || !sink) {
        // The elements that were made are not in the bin yet, so nothing else would release them:
        // each floating reference is sunk and dropped. Clearing m_capsFilter and m_bin afterwards
        // makes bin() null and turns setOutputSize() and nativeSize() into no-ops.
        for (GstElement* e : {convert, scale, m_capsFilter, sink})
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        m_capsFilter = nullptr;
        m_bin.reset();
        return;
    }
    m_sink = sink;
    g_object_set(scale, "add-borders", FALSE, nullptr);
    CapsPtr caps = outputCaps(0, 0);
    g_object_set(m_capsFilter, "caps", caps.get(), nullptr);
    // At most one sample waits in the appsink, and with drop off a full queue holds the streaming
    // thread back instead of losing frames. The callbacks pull each sample at once, which empties
    // the queue again.
    g_object_set(sink, "sync", sync ? TRUE : FALSE, "enable-last-sample", FALSE, "max-buffers", 1u,
                 "drop", FALSE, nullptr);
    // Scaling comes first, in the decoder's own format (fewer bytes per pixel than BGRx), so
    // that the conversion works on the output size only.
    gst_bin_add_many(GST_BIN(bin), scale, convert, m_capsFilter, sink, nullptr);
    gst_element_link_many(scale, convert, m_capsFilter, sink, nullptr);
    // The ghost pad makes the scaler's input the input of the whole bin, which is where playbin
    // links and where nativeSize() looks.
    PadPtr target(gst_element_get_static_pad(scale, "sink"));
    gst_element_add_pad(bin, gst_ghost_pad_new("sink", target.get()));

    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = &GstVideoSink::onPreroll;
    callbacks.new_sample = &GstVideoSink::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
}

// Preroll delivers the first frame while the pipeline is still paused, so a picture can show
// before playback. The appsink hands the same buffer out again as the first sample, so one picture
// can raise the serial twice.
GstFlowReturn GstVideoSink::onPreroll(GstAppSink* sink, gpointer self) {
    static_cast<GstVideoSink*>(self)->store(gst_app_sink_pull_preroll(sink));
    return GST_FLOW_OK;
}

GstFlowReturn GstVideoSink::onSample(GstAppSink* sink, gpointer self) {
    static_cast<GstVideoSink*>(self)->store(gst_app_sink_pull_sample(sink));
    return GST_FLOW_OK;
}

// Takes ownership of `sample`. A pull gives null when the sink is stopping or at the end of the
// stream; the last frame then stays in place.
void GstVideoSink::store(GstSample* sample) {
    if (!sample)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Every frame of one stream carries the same caps: they are read once, when they change.
        GstCaps* caps = gst_sample_get_caps(sample);
        if (caps != m_infoCaps.get()) {
            // Holding a reference keeps the old caps alive, so their address cannot be reused by
            // different caps and the pointer comparison above stays reliable.
            m_infoCaps.reset(caps ? gst_caps_ref(caps) : nullptr);
            m_infoValid = caps && gst_video_info_from_caps(&m_info, caps);
        }
        m_sample.reset(sample);
        ++m_serial;
    }
    // The callback runs after the lock is released, so it may reach code that takes the mutex
    // again, such as serial(), without a deadlock.
    m_onFrame();
}

void GstVideoSink::setOutputSize(int width, int height) {
    if (!m_capsFilter)
        return;
    CapsPtr caps = outputCaps(width, height);
    g_object_set(m_capsFilter, "caps", caps.get(), nullptr);
}

bool GstVideoSink::nativeSize(int& width, int& height) const {
    if (!m_bin)
        return false;
    // This pad lies before videoscale, so its caps carry the decoder's size and not the output
    // size: a 1280 × 720 stream scaled to 640 × 480 still reports 1280 × 720. The pad has no caps
    // until they are negotiated.
    PadPtr pad(gst_element_get_static_pad(m_bin.get(), "sink"));
    CapsPtr caps(pad ? gst_pad_get_current_caps(pad.get()) : nullptr);
    GstVideoInfo info{};
    if (!caps || !gst_video_info_from_caps(&info, caps.get()))
        return false;
    width = GST_VIDEO_INFO_WIDTH(&info);
    height = GST_VIDEO_INFO_HEIGHT(&info);
    return width > 0 && height > 0;
}

bool GstVideoSink::lend(const std::function<void(const FrameView&)>& show) const {
    SamplePtr sample;
    GstVideoInfo info{};
    {
        std::lock_guard lock(m_mutex);
        if (m_sample && m_infoValid) {
            // The extra reference keeps the buffer alive if store() or clear() replaces the sample
            // meanwhile. Mapping and `show` can then run without the lock, and a slow painter does
            // not stall the streaming thread. The layout is copied in the same step so that it
            // matches the sample.
            sample.reset(gst_sample_ref(m_sample.get()));
            info = m_info;
        }
    }
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
    GstVideoFrame frame;
    if (!buffer || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_BGRx ||
        !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return false;
    // The pixel pointer is valid only during this call, because the buffer is unmapped right after
    // it; `show` must copy what it wants to keep.
    show(FrameView{static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                   GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                   GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)});
    gst_video_frame_unmap(&frame);
    return true;
}

bool GstVideoSink::paint(gdi::Surface& target) const {
    // An empty target is left alone but still counts as shown when there is a frame.
    bool shown = lend([&](const FrameView& frame) {
        if (target.width() > 0 && target.height() > 0)
            stretch(frame, target);
    });
    if (!shown)
        target.fill(0);
    return shown;
}

std::uint64_t GstVideoSink::serial() const {
    std::lock_guard lock(m_mutex);
    return m_serial;
}

void GstVideoSink::clear() {
    std::lock_guard lock(m_mutex);
    m_sample.reset();
    // The serial moves although no frame arrived, so a caller comparing serials notices that the
    // picture is gone. The cached layout stays, since it is still right for later frames with the
    // same caps.
    ++m_serial;
}

} // namespace kavo::media
