/*
 * Models playback as a phase (connecting, buffering, open, failed) and a separate transport mode,
 * plus an anchor from which the position is computed. Calls that depend on time first run update,
 * which catches up on phase changes and on an end that passed since the last call. Commands that
 * change the speed then fix the position reached so far before they alter the rate or the mode. An
 * end that was reached stays pending, so that a caller can still see it after the transport has
 * stopped.
 */
#include "platform/media/sim_engine.h"

#include "platform/base/clock.h"
#include "platform/media/play_state.h"
#include "platform/media/sim_picture.h"
#include "platform/media/time_text.h"

#include <algorithm>
#include <cmath>

namespace kavo::media {

namespace {

constexpr double kMsPerSecond = 1000.0;

std::int64_t now() {
    return currentClock().now();
}

// Rounds to the nearest clock tick of a millisecond: 1.5 seconds after 2000 is 3500.
std::int64_t later(std::int64_t t, double seconds) {
    return t + static_cast<std::int64_t>(std::llround(seconds * kMsPerSecond));
}

} // namespace

SimEngine::SimEngine(std::optional<SimMedia> media, std::string error) {
    if (!media) {
        m_phase = Phase::Failed;
        m_error = std::move(error);
        return;
    }
    m_media = std::move(*media);
    m_connectEnd = later(now(), m_media.connect);
    // Run at once so that media with a connect time of 0 is already open, or failed, when the
    // constructor returns.
    update();
}

// Brings the phases and the transport up to the clock's present, in the order the moments
// passed: the end of connecting, the end of buffering, then the end of the media.
void SimEngine::update() {
    std::int64_t t = now();
    if (m_phase == Phase::Connecting && t >= m_connectEnd) {
        if (m_media.failOpen) {
            m_phase = Phase::Failed;
            m_error = "cannot open " + m_media.name + ": the simulated media refuses to open";
            return;
        }
        m_phase = Phase::Open;
        // A position set while connecting had no upper bound; now the duration applies, so 90
        // becomes 60 in media of 60 seconds.
        m_anchorPosition = std::min(m_anchorPosition, m_media.duration);
        // The anchor is the moment connecting ended, not the present, so a late call loses no
        // playing time. If connecting ended at 2000 and the next call comes at 5000, unbuffered
        // playback at rate 1 stands 3 seconds further on.
        m_anchorTime = m_connectEnd;
        if (m_mode == Mode::Playing)
            beginBuffering(m_connectEnd);
    }
    if (m_phase == Phase::Buffering && t >= m_bufferEnd) {
        m_phase = Phase::Open;
        m_anchorTime = m_bufferEnd;
    }
    if (m_phase != Phase::Open || m_mode != Mode::Playing)
        return;
    double r = rate();
    // The distance to the end that playback is heading for. At position 50 of 60 and rate 2 it is
    // 10 seconds, so the end comes 5000 ms after the anchor; in reverse it is the position itself.
    double remaining = r > 0 ? m_media.duration - m_anchorPosition : m_anchorPosition;
    if (t >= m_anchorTime + remaining / std::abs(r) * kMsPerSecond)
        reachEnd(r > 0 ? m_media.duration : 0);
}

double SimEngine::positionAt(std::int64_t t) const {
    if (m_phase != Phase::Open || m_mode != Mode::Playing)
        return m_anchorPosition;
    double p = m_anchorPosition + rate() * static_cast<double>(t - m_anchorTime) / kMsPerSecond;
    return std::clamp(p, 0.0, m_media.duration);
}

// Folds the time played so far into the anchor. This must come before a change of m_rate, m_scan
// or m_mode, or positionAt would apply the new speed to time already played.
void SimEngine::anchorAt(std::int64_t t) {
    m_anchorPosition = positionAt(t);
    m_anchorTime = t;
}

void SimEngine::beginBuffering(std::int64_t t) {
    // Set even when there is no buffer time, so buffering is considered only for the first start.
    m_buffered = true;
    if (m_media.buffer <= 0)
        return;
    m_phase = Phase::Buffering;
    m_bufferStart = t;
    m_bufferEnd = later(t, m_media.buffer);
}

// While connecting this only records the wish to play; update begins the buffering once the media
// opens. While buffering, update later moves the anchor to the end of the buffering.
void SimEngine::startPlaying(std::int64_t t) {
    if (m_endPending) {
        m_endPending = false;
        m_anchorPosition = 0;
    }
    m_mode = Mode::Playing;
    m_anchorTime = t;
    if (m_phase == Phase::Open && !m_buffered)
        beginBuffering(t);
}

// The transport is already stopped at 0, but position keeps giving endPosition until the pending
// end is reported or cleared.
void SimEngine::reachEnd(double endPosition) {
    m_mode = Mode::Stopped;
    m_scan = 0;
    m_endPending = true;
    m_endPosition = endPosition;
    m_anchorPosition = 0;
}

void SimEngine::play() {
    update();
    std::int64_t t = now();
    anchorAt(t);
    m_scan = 0;
    startPlaying(t);
}

void SimEngine::pause() {
    update();
    anchorAt(now());
    m_scan = 0;
    m_mode = Mode::Paused;
}

void SimEngine::stop() {
    update();
    m_mode = Mode::Stopped;
    m_scan = 0;
    m_endPending = false;
    m_anchorPosition = 0;
    m_anchorTime = now();
    // Stopping cuts the buffering short, and the next start has to buffer again in full.
    if (m_phase == Phase::Buffering) {
        m_phase = Phase::Open;
        m_buffered = false;
    }
}

void SimEngine::scanForward() {
    update();
    std::int64_t t = now();
    anchorAt(t);
    m_scan = 1;
    startPlaying(t);
}

void SimEngine::scanReverse() {
    update();
    std::int64_t t = now();
    anchorAt(t);
    m_scan = -1;
    startPlaying(t);
}

void SimEngine::setRate(double rate) {
    // A rate of 0 would make update divide by zero, so it is ignored and the old rate stays.
    if (rate == 0 || !std::isfinite(rate))
        return;
    update();
    anchorAt(now());
    m_rate = rate;
    m_scan = 0;
}

// A scan overrides the set rate without changing it, so play returns to m_rate when it clears
// m_scan.
double SimEngine::rate() const {
    return m_scan != 0 ? m_scan * kScanRate : m_rate;
}

double SimEngine::position() {
    update();
    return m_endPending ? m_endPosition : positionAt(now());
}

void SimEngine::setPosition(double seconds) {
    update();
    if (m_phase == Phase::Failed || std::isnan(seconds))
        return;
    double target = std::max(seconds, 0.0);
    // The duration is not applied while connecting; update clamps the position when the media
    // opens.
    if (isOpen())
        target = std::min(target, m_media.duration);
    m_endPending = false;
    m_anchorPosition = target;
    m_anchorTime = now();
}

double SimEngine::duration() {
    update();
    return isOpen() ? m_media.duration : 0;
}

int SimEngine::pictureWidth() {
    update();
    return isOpen() ? m_media.width : 0;
}

int SimEngine::pictureHeight() {
    update();
    return isOpen() ? m_media.height : 0;
}

int SimEngine::playState() {
    update();
    switch (m_phase) {
    case Phase::Failed:
        return state::kUndefined;
    case Phase::Connecting:
        return state::kConnecting;
    case Phase::Buffering:
        return state::kBuffering;
    case Phase::Open:
        break;
    }
    // Reading the state consumes the pending end: this call gives kMediaEnded, the next one
    // kStopped, and position then falls back to 0.
    if (m_endPending) {
        m_endPending = false;
        return state::kMediaEnded;
    }
    switch (m_mode) {
    case Mode::Ready:
        return state::kReady;
    case Mode::Stopped:
        return state::kStopped;
    case Mode::Paused:
        return state::kPaused;
    case Mode::Playing:
        break;
    }
    return m_scan > 0 ? state::kScanForward : m_scan < 0 ? state::kScanReverse : state::kPlaying;
}

int SimEngine::bufferingProgress() {
    update();
    switch (m_phase) {
    case Phase::Failed:
    case Phase::Connecting:
        return 0;
    case Phase::Buffering:
        // With 4 seconds of buffering, 1 second in gives 100 * 1000 / 4000 = 25.
        return static_cast<int>(100 * (now() - m_bufferStart) / (m_bufferEnd - m_bufferStart));
    case Phase::Open:
        break;
    }
    return 100;
}

int SimEngine::bandwidth() {
    update();
    return isOpen() ? m_media.bandwidth : 0;
}

std::string SimEngine::errorText() {
    update();
    return m_error;
}

void SimEngine::setOutputSize(int, int) {}

// Ready and paused media show a picture, stopped media do not. This does not call update, so
// callers do that first.
bool SimEngine::hasPicture() const {
    return isOpen() && m_media.width > 0 && m_media.height > 0 && m_mode != Mode::Stopped;
}

bool SimEngine::paintFrame(gdi::Surface& target) {
    update();
    if (!hasPicture()) {
        target.fill(0);
        return false;
    }
    paintSimPicture(target, colourForName(m_media.name), timeText(positionAt(now())));
    return true;
}

std::uint64_t SimEngine::frameSerial() {
    update();
    bool picture = hasPicture();
    std::string text = picture ? timeText(positionAt(now())) : std::string();
    // The text has whole seconds, so the serial stays the same from 12.1 to 12.9 and goes up at
    // 13, when the painted picture differs.
    if (picture != m_shownPicture || text != m_shownText) {
        m_shownPicture = picture;
        m_shownText = std::move(text);
        ++m_frameSerial;
    }
    return m_frameSerial;
}

void SimEngine::processEvents() {
    update();
}

bool SimEngine::needsPolling() {
    update();
    return m_phase == Phase::Connecting || m_phase == Phase::Buffering ||
           (m_phase == Phase::Open && m_mode == Mode::Playing);
}

} // namespace kavo::media
