/*
 * Passes calls on to the engine of the open address and answers for it when there is none.
 * Settings are stored here before they reach the engine, so open() can apply them to the next one.
 * open() and setPosition() also note which picture is awaited, and onPictureShown() reports it
 * once and clears the note.
 */
#include "platform/media/player.h"

#include "platform/base/media_hooks.h"
#include "platform/media/play_state.h"

#include <algorithm>
#include <cmath>

namespace kavo::media {

void Player::open(const std::string& address) {
    // Must come before the reset, since frameSerial() still counts the old engine's frames: a base
    // of 10 and 5 frames give 16, a number not yet returned, so the change shows even before a new
    // frame arrives.
    m_serialBase = frameSerial() + 1;
    m_engine.reset();
    m_address = address;
    m_awaitedPicture.reset();
    if (!address.empty()) {
        // Position 0 lets the first picture drawn count, wherever the stream starts.
        m_awaitedPicture = 0.0;
        m_engine = openEngine(address, m_wake);
        m_engine->setVolume(m_volume);
        m_engine->setMute(m_mute);
        if (m_rate != 1)
            m_engine->setRate(m_rate);
        m_engine->setOutputSize(m_outputWidth, m_outputHeight);
    }
    changed();
}

void Player::play() {
    if (m_engine)
        m_engine->play();
    changed();
}

void Player::pause() {
    if (m_engine)
        m_engine->pause();
    changed();
}

void Player::stop() {
    if (m_engine)
        m_engine->stop();
    changed();
}

void Player::scanForward() {
    if (m_engine)
        m_engine->scanForward();
    changed();
}

void Player::scanReverse() {
    if (m_engine)
        m_engine->scanReverse();
    changed();
}

void Player::setRate(double rate) {
    // NaN is unequal to 0, so it takes the second test to stop it.
    if (rate == 0 || !std::isfinite(rate))
        return;
    m_rate = rate;
    if (m_engine)
        m_engine->setRate(rate);
    changed();
}

double Player::rate() const {
    // Without an engine the remembered rate is returned, the one the next open() applies.
    return m_engine ? m_engine->rate() : m_rate;
}

double Player::position() {
    return m_engine ? m_engine->position() : 0;
}

void Player::setPosition(double seconds) {
    if (m_engine) {
        m_engine->setPosition(seconds);
        // Asked of the engine, as it may not land exactly on `seconds`; a negative answer counts
        // as 0.
        m_awaitedPicture = std::max(m_engine->position(), 0.0); // where the seek lands
    }
    changed();
}

std::string Player::positionText() {
    return m_engine ? m_engine->positionText() : std::string();
}

double Player::duration() {
    return m_engine ? m_engine->duration() : 0;
}

std::string Player::durationText() {
    return m_engine ? m_engine->durationText() : std::string();
}

int Player::pictureWidth() {
    return m_engine ? m_engine->pictureWidth() : 0;
}

int Player::pictureHeight() {
    return m_engine ? m_engine->pictureHeight() : 0;
}

int Player::playState() {
    return m_engine ? m_engine->playState() : state::kUndefined;
}

int Player::bufferingProgress() {
    return m_engine ? m_engine->bufferingProgress() : 0;
}

int Player::bandwidth() {
    return m_engine ? m_engine->bandwidth() : 0;
}

void Player::setVolume(int volume) {
    // Clamped before it is stored, so volume() and later engines see the same value in range.
    m_volume = std::clamp(volume, 0, kMaxVolume);
    if (m_engine)
        m_engine->setVolume(m_volume);
}

void Player::setMute(bool mute) {
    m_mute = mute;
    if (m_engine)
        m_engine->setMute(mute);
}

void Player::setOutputSize(int width, int height) {
    // Clamped before the comparison, so that -5 after 0 is no new size.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_outputWidth && height == m_outputHeight)
        return; // a new size makes the engine renegotiate its frames
    m_outputWidth = width;
    m_outputHeight = height;
    if (m_engine)
        m_engine->setOutputSize(m_outputWidth, m_outputHeight);
}

bool Player::paintFrame(gdi::Surface& target) {
    if (m_engine)
        return m_engine->paintFrame(target);
    target.fill(0);
    return false;
}

bool Player::lendFrame(const Engine::ShowFrame& show) {
    return m_engine && m_engine->lendFrame(show);
}

void Player::onPictureShown(const FrameView& frame) {
    // A picture from before a seek can still be drawn while the seek runs: one that ends
    // before the new position is not the one awaited. Half a millisecond of rounding.
    constexpr double kSlack = 0.0005;
    // After a seek to 10 s, a picture at 9.90 lasting 0.04 ends at 9.94 and is passed over; one at
    // 9.98 ends at 10.02 and counts. A negative position cannot be compared, so that picture is
    // accepted.
    if (!m_awaitedPicture ||
        (frame.position >= 0 && frame.position + frame.duration + kSlack < *m_awaitedPicture))
        return;
    // Cleared before the hook runs, so that a seek or open made from within the hook keeps its own
    // awaited position.
    m_awaitedPicture.reset();
    if (mediaHooks().pictureShown)
        mediaHooks().pictureShown(m_address, std::max(frame.position, 0.0));
}

std::uint64_t Player::frameSerial() {
    return m_serialBase + (m_engine ? m_engine->frameSerial() : 0);
}

void Player::processEvents() {
    if (m_engine)
        m_engine->processEvents();
}

bool Player::needsPolling() {
    return m_engine && m_engine->needsPolling();
}

void Player::changed() {
    if (m_observer)
        m_observer();
}

} // namespace kavo::media
