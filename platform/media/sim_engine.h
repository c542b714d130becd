#pragma once
// Simulated media for tests and demos: everything follows the platform clock and is worked
// out lazily when asked, with the same state sequences, clamping and texts as real playback.
// There are no threads and no timers, so the wake callback is never needed.
//
// Timeline after opening: `connect` seconds connecting, then ready; the first play (or a play
// requested while connecting) spends `buffer` seconds buffering with a rising percentage,
// then plays. Reaching either end reads as "media ended" once, then as stopped at 0.

#include "platform/media/engine.h"
#include "platform/media/sim_address.h"

#include <optional>

namespace kavo::media {

class SimEngine final : public Engine {
public:
    // `media` is nullopt for an address that could not be parsed; `error` says why.
    SimEngine(std::optional<SimMedia> media, std::string error);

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

    void processEvents() override;
    bool needsPolling() override;

protected:
    void applyVolume() override {}

private:
    enum class Phase { Connecting, Buffering, Open, Failed };
    enum class Mode { Ready, Stopped, Paused, Playing };

    void update();
    bool isOpen() const { return m_phase == Phase::Open || m_phase == Phase::Buffering; }
    bool hasPicture() const;
    double positionAt(std::int64_t t) const;
    void anchorAt(std::int64_t t);
    void startPlaying(std::int64_t t);
    void beginBuffering(std::int64_t t);
    void reachEnd(double endPosition);

    SimMedia m_media;
    std::string m_error;
    Phase m_phase = Phase::Connecting;
    Mode m_mode = Mode::Ready;
    int m_scan = 0; // +1 scanning forward, -1 scanning back
    double m_rate = 1;
    bool m_buffered = false;
    std::int64_t m_connectEnd = 0;
    std::int64_t m_bufferStart = 0;
    std::int64_t m_bufferEnd = 0;
    // The position is m_anchorPosition at m_anchorTime and moves on from there while playing.
    double m_anchorPosition = 0;
    std::int64_t m_anchorTime = 0;
    bool m_endPending = false;
    double m_endPosition = 0;
    std::string m_shownText;
    bool m_shownPicture = false;
    std::uint64_t m_frameSerial = 0;
};

} // namespace kavo::media
