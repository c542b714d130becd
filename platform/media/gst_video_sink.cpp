#include "platform/media/gst_video_sink.h"

#include "platform/gdi/yuv_scaler.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kavo::media {

namespace {

// The decoder's own planar YUV is taken as it comes, at its own size: stretching and the
// conversion to pixels happen in one pass on the way to the screen. Anything else is scaled
// and converted to BGRx here.
// The size the scaler gives: I420 at any size (passed through), other formats at the output
// size. The size is set right behind the scaler, so that a new size renegotiates only the
// scaler and the converter passes it on as it comes.
CapsPtr sizeCaps(int width, int height) {
    std::string text = "video/x-raw";
    // A fixed square pixel shape makes videoscale stretch instead of keeping the aspect ratio.
    if (width > 0 && height > 0)
        text = "video/x-raw,format=I420;video/x-raw,width=" + std::to_string(width) +
               ",height=" + std::to_string(height) + ",pixel-aspect-ratio=1/1";
    return CapsPtr(gst_caps_from_string(text.c_str()));
}

CapsPtr formatCaps() {
    return CapsPtr(gst_caps_from_string("video/x-raw,format=I420;video/x-raw,format=BGRx"));
}

// BT.601's luma weights, for streams that name no YUV matrix.
constexpr gdouble kBt601Kr = 0.299;
constexpr gdouble kBt601Kb = 0.114;

// The conversion's coefficients for a stream's colour matrix and range.
gdi::YuvCoefficients coefficientsOf(const GstVideoInfo& info) {
    gdouble kr = kBt601Kr, kb = kBt601Kb;
    // The weights are written only for a YUV matrix; otherwise they are left undefined.
    if (!gst_video_color_matrix_get_Kr_Kb(GST_VIDEO_INFO_COLORIMETRY(&info).matrix, &kr, &kb)) {
        kr = kBt601Kr;
        kb = kBt601Kb;
    }
    bool fullRange = GST_VIDEO_INFO_COLORIMETRY(&info).range == GST_VIDEO_COLOR_RANGE_0_255;
    return gdi::yuvCoefficients(kr, kb, fullRange);
}

// Stretches a frame over the whole target: bilinear for YUV, nearest neighbour for pixels.
void stretch(const FrameView& frame, gdi::Surface& target) {
    int sw = frame.width;
    int sh = frame.height;
    int tw = target.width();
    int th = target.height();
    if (frame.yuv) {
        if (sw == tw && sh == th)
            gdi::convertYuvImage(*frame.yuv, target);
        else
            gdi::convertYuvImageScaled(*frame.yuv, target);
        return;
    }
    if (sw == tw && sh == th) {
        for (int y = 0; y < th; ++y)
            std::memcpy(target.row(y), frame.pixels + std::ptrdiff_t(y) * frame.stride,
                        std::size_t(tw) * 4);
        return;
    }
    std::vector<int> columns(tw);
    for (int x = 0; x < tw; ++x)
        columns[x] = int(std::int64_t(x) * sw / tw);
    for (int y = 0; y < th; ++y) {
        int sy = int(std::int64_t(y) * sh / th);
        const auto* src =
            reinterpret_cast<const gdi::Pixel*>(frame.pixels + std::ptrdiff_t(sy) * frame.stride);
        gdi::Pixel* dst = target.row(y);
        for (int x = 0; x < tw; ++x)
            dst[x] = src[columns[x]] & 0x00FFFFFF;
    }
}

// A mapped frame as the engine lends it.
FrameView viewOf(const GstVideoFrame& frame, const gdi::YuvCoefficients& coefficients) {
    FrameView view;
    view.width = GST_VIDEO_FRAME_WIDTH(&frame);
    view.height = GST_VIDEO_FRAME_HEIGHT(&frame);
    if (GST_VIDEO_FRAME_FORMAT(&frame) != GST_VIDEO_FORMAT_I420) {
        view.pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        view.stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        return view;
    }
    gdi::YuvImage image;
    for (int i = 0; i < 3; ++i) {
        image.planes[std::size_t(i)] =
            static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, i));
        image.strides[std::size_t(i)] = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, i);
    }
    image.width = view.width;
    image.height = view.height;
    image.coefficients = coefficients;
    view.yuv = image;
    return view;
}

// Where the sample's picture lies in its stream (FrameView::position and duration).
void placeInStream(GstSample* sample, GstBuffer* buffer, FrameView& view) {
    const GstSegment* segment = gst_sample_get_segment(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (!segment || segment->format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(pts))
        return;
    const guint64 at = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
    if (!GST_CLOCK_TIME_IS_VALID(at))
        return;
    view.position = double(at) / GST_SECOND;
    if (GST_BUFFER_DURATION_IS_VALID(buffer))
        view.duration = double(GST_BUFFER_DURATION(buffer)) / GST_SECOND;
}

} // namespace

GstVideoSink::GstVideoSink(std::function<void()> onFrame, bool sync)
    : m_onFrame(std::move(onFrame)) {
    GstElement* bin = gst_bin_new("kavo-video");
    m_bin.reset(GST_ELEMENT(gst_object_ref_sink(bin)));
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    m_capsFilter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* formatFilter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!convert || !scale || !m_capsFilter || !formatFilter || !sink) {
        for (GstElement* e : {convert, scale, m_capsFilter, formatFilter, sink})
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        m_capsFilter = nullptr;
        m_bin.reset();
        return;
    }
    m_sink = sink;
    g_object_set(scale, "add-borders", FALSE, nullptr);
    CapsPtr size = sizeCaps(0, 0);
    g_object_set(m_capsFilter, "caps", size.get(), nullptr);
    CapsPtr formats = formatCaps();
    g_object_set(formatFilter, "caps", formats.get(), nullptr);
    g_object_set(sink, "sync", sync ? TRUE : FALSE, "enable-last-sample", FALSE, "max-buffers", 1u,
                 "drop", FALSE, nullptr);
    // I420 passes both untouched. Other formats are scaled first, in the decoder's own format
    // (fewer bytes per pixel than BGRx), so that the conversion works on the output size only.
    gst_bin_add_many(GST_BIN(bin), scale, m_capsFilter, convert, formatFilter, sink, nullptr);
    gst_element_link_many(scale, m_capsFilter, convert, formatFilter, sink, nullptr);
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

void GstVideoSink::store(GstSample* sample) {
    if (!sample)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Every frame of one stream carries the same caps: they are read once, when they change.
        GstCaps* caps = gst_sample_get_caps(sample);
        if (caps != m_infoCaps.get()) {
            m_infoCaps.reset(caps ? gst_caps_ref(caps) : nullptr);
            m_infoValid = caps && gst_video_info_from_caps(&m_info, caps);
            if (m_infoValid)
                m_yuvCoefficients = coefficientsOf(m_info);
        }
        m_sample.reset(sample);
        ++m_serial;
    }
    m_onFrame();
}

void GstVideoSink::setOutputSize(int width, int height) {
    if (!m_capsFilter)
        return;
    CapsPtr caps = sizeCaps(width, height);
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
    gdi::YuvCoefficients coefficients;
    {
        std::lock_guard lock(m_mutex);
        if (m_sample && m_infoValid) {
            sample.reset(gst_sample_ref(m_sample.get()));
            info = m_info;
            coefficients = m_yuvCoefficients;
        }
    }
    GstBuffer* buffer = sample ? gst_sample_get_buffer(sample.get()) : nullptr;
    if (!buffer) // without a sample, `info` is empty: not even its format can be read
        return false;
    GstVideoFormat format = GST_VIDEO_INFO_FORMAT(&info);
    GstVideoFrame frame;
    if ((format != GST_VIDEO_FORMAT_BGRx && format != GST_VIDEO_FORMAT_I420) ||
        !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
        return false;
    FrameView view = viewOf(frame, coefficients);
    placeInStream(sample.get(), buffer, view);
    show(view);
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
