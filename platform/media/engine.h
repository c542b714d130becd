#pragma once
// The playback engine behind both player controls: one opened address, its transport, its
// figures and its current picture.
//
// Threading: an engine belongs to the one user-interface thread that created it; every member
// is called from that thread only. Work that happens elsewhere (GStreamer's streaming threads)
// never calls into user-interface code: it stores its result and calls the owner's wake
// callback, at most once until the owner has called processEvents(). The wake callback must
// therefore be safe to call from any thread (posting a message to the player window is).
// Queries bring the state up to date themselves, so an owner that only polls also works.

#include "platform/gdi/surface.h"
#include "platform/gdi/yuv_image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kavo::media {

constexpr double kScanRate = 5.0;
constexpr int kMaxVolume = 100;

// A picture as the engine holds it, `height` top-down rows of `width` pixels: either 32-bit
// pixels 0x??RRGGBB (the top byte is padding) `stride` bytes apart, or, when `yuv` is set,
// the decoder's own planar 4:2:0 YUV, converted on its way to the screen.
struct FrameView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::optional<gdi::YuvImage> yuv;
    // Where in the stream the picture lies, in seconds; `position` is negative when unknown.
    double position = -1;
    double duration = 0;
};

class Engine {
public:
    using ShowFrame = std::function<void(const FrameView&)>;

    using Wake = std::function<void()>;

    virtual ~Engine() = default;

    // Transport. play() after stop() or the end starts from the start (or from a position
    // set meanwhile); play() while scanning goes back to the rate last set with setRate().
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Scanning plays at ±kScanRate and reports the scanning states until play, pause or stop.
    virtual void scanForward() = 0;
    virtual void scanReverse() = 0;
    // Any rate, negative ones included (reverse playback); 0 is ignored. Ends scanning.
    virtual void setRate(double rate) = 0;
    virtual double rate() const = 0;

    // Seconds. A negative target goes to 0, one past the end to the end.
    virtual double position() = 0;
    virtual void setPosition(double seconds) = 0;
    // 0 until known.
    virtual double duration() = 0;
    // "mm:ss", or "hh:mm:ss" from an hour on (time_text.h).
    std::string positionText();
    // Empty while the duration is unknown.
    std::string durationText();

    // The native picture size in pixels; 0 until known and for media without a picture.
    virtual int pictureWidth() = 0;
    virtual int pictureHeight() = 0;

    // The play state in the version 7 numbering (play_state.h). The end of the media reads as
    // kMediaEnded once, then as kStopped.
    virtual int playState() = 0;
    // Percent of the buffer filled: 0 before anything arrived, 100 when nothing is missing.
    virtual int bufferingProgress() = 0;
    // Bits per second of the stream; 0 when unknown.
    virtual int bandwidth() = 0;
    // Why the address could not be opened; empty while there is no error.
    virtual std::string errorText() = 0;

    // Volume 0..kMaxVolume (values outside are clamped) and mute, kept apart.
    void setVolume(int volume);
    int volume() const { return m_volume; }
    void setMute(bool mute);
    bool mute() const { return m_mute; }

    // The picture. The engine prepares frames at the output size (the player window's size;
    // 0 × 0 means the native size). paintFrame() fills the whole target with the current
    // picture stretched to it, or with black where there is none, and says whether there was
    // a picture. frameSerial() changes whenever a new picture arrives.
    virtual void setOutputSize(int width, int height) = 0;
    virtual bool paintFrame(gdi::Surface& target) = 0;
    virtual std::uint64_t frameSerial() = 0;
    // Lends the current picture to `show` without copying it; the view is valid during the
    // call only. False, without calling `show`, where there is no picture to lend (none, or
    // one the engine draws itself): paintFrame() paints it then.
    virtual bool lendFrame(const ShowFrame& show) { return false; }

    // Takes in what happened on other threads since the last call. Cheap when nothing did.
    virtual void processEvents() = 0;
    // Whether the picture moves on with the clock alone, without the wake callback (simulated
    // media while it connects, buffers or plays): the owner polls frameSerial() meanwhile.
    virtual bool needsPolling() { return false; }

protected:
    // Called after the volume or mute changed, to hand them on to the playback.
    virtual void applyVolume() = 0;

private:
    int m_volume = kMaxVolume;
    bool m_mute = false;
};

struct EngineOptions {
    // Frames are shown at their time. Off, media is decoded as fast as it can be (for
    // measurements); only the GStreamer engine honours it.
    bool realTime = true;
};

// Opens `address` (code page 949 text): "sim:..." gives the simulated engine, the addresses
// of media_address.h the GStreamer engine. Never fails: an address that cannot be opened, or
// one of a scheme that is not played, gives an engine in the error state. `wake` may be empty.
std::unique_ptr<Engine> openEngine(std::string_view address, Engine::Wake wake = {},
                                   EngineOptions options = {});

} // namespace kavo::media
