#pragma once
// The video end of the GStreamer engine: a bin of videoscale ! videoconvert ! capsfilter !
// appsink that passes the decoder's I420 through at its own size (stretched and converted to
// pixels only on the way to the screen, in one pass) and brings anything else to the output
// size as BGRx (0x00RRGGBB pixels), and keeps the latest frame for the user-interface thread
// to paint.
//
// Threading: the streaming threads deliver frames through the appsink callbacks, store them
// under a mutex and call `onFrame` (the engine's wake); everything else is called from the
// user-interface thread. The bin belongs to the pipeline once it is set as its video sink;
// this object must outlive the pipeline's streaming (set the pipeline to NULL first).

#include "platform/gdi/surface.h"
#include "platform/media/engine.h"
#include "platform/media/gst_ptr.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstdint>
#include <functional>
#include <mutex>

namespace kavo::media {

class GstVideoSink {
public:
    // `sync` off delivers frames as fast as they are decoded (for measurements).
    GstVideoSink(std::function<void()> onFrame, bool sync);
    GstVideoSink(const GstVideoSink&) = delete;
    GstVideoSink& operator=(const GstVideoSink&) = delete;

    // The bin to hand to playbin as its video sink; null when an element is missing.
    GstElement* bin() const { return m_bin.get(); }
    // The appsink at the end of the bin (owned by the bin); null when the bin is missing.
    GstElement* sink() const { return m_sink; }

    // 0 × 0 asks for the native size. Takes effect with the next frame; until then paint()
    // stretches the frame it has.
    void setOutputSize(int width, int height);
    // The picture size arriving from the decoder; false while unknown.
    bool nativeSize(int& width, int& height) const;

    // Stretches the latest frame over `target`; black and false when there is none.
    bool paint(gdi::Surface& target) const;
    // Hands the latest frame, mapped, to `show`; false when there is none.
    bool lend(const std::function<void(const FrameView&)>& show) const;
    std::uint64_t serial() const;
    // Forgets the frame (the picture goes black until the next one arrives).
    void clear();

private:
    static GstFlowReturn onPreroll(GstAppSink* sink, gpointer self);
    static GstFlowReturn onSample(GstAppSink* sink, gpointer self);
    void store(GstSample* sample);

    std::function<void()> m_onFrame;
    ElementPtr m_bin;
    GstElement* m_capsFilter = nullptr; // the output size; owned by m_bin
    GstElement* m_sink = nullptr;       // owned by m_bin
    mutable std::mutex m_mutex;
    SamplePtr m_sample;
    CapsPtr m_infoCaps;    // the caps m_info was read from
    GstVideoInfo m_info{}; // the layout of m_sample's frames, valid when m_infoValid
    gdi::YuvCoefficients m_yuvCoefficients; // for m_info's colour matrix and range
    bool m_infoValid = false;
    std::uint64_t m_serial = 0;
};

} // namespace kavo::media
