/*
 * Plays a list of timed input actions from a window timer. start keeps the answerer and arms the
 * timer; each tick reaches playDue, which plays what is due and arms the timer for the next
 * action. m_next is the shared position, also read by willAnswer and moved by nested playDue
 * calls, so the message loop must run for anything to play.
 */
#include "host/input_player.h"

#include "host/js_text.h"
#include "host/message_window.h"
#include "platform/base/clock.h"

#include <algorithm>

namespace kavo::host {

namespace {

constexpr char kPlayerClass[] = "KavoHostInput";
constexpr UINT_PTR kInputTimer = 1;

} // namespace

InputPlayer::InputPlayer(Trace& trace, std::vector<InputAction> actions)
    : m_trace(trace), m_actions(std::move(actions)) {}

InputPlayer::~InputPlayer() {
    if (m_window)
        DestroyWindow(m_window);
}

void InputPlayer::start(ModalAnswerer& answerer) {
    // Only borrowed, so the answerer has to outlive the playing.
    m_answerer = &answerer;
    m_window = createMessageWindow(kPlayerClass, windowProc, this);
    schedule();
}

LRESULT CALLBACK InputPlayer::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* player = ownerOfMessageWindow<InputPlayer>(hwnd);
    if (message == WM_TIMER && wParam == kInputTimer && player) {
        // A window timer repeats until killed; schedule sets a new one for the next action.
        KillTimer(hwnd, kInputTimer);
        player->playDue();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

bool InputPlayer::willAnswer(ModalAnswerer::Kind kind) const {
    // Looks only at actions not yet started, and at all of them: an "ok" counts even if a click
    // comes before it.
    for (std::size_t i = m_next; i < m_actions.size(); ++i) {
        const std::string& v = m_actions[i].verb;
        if (kind == ModalAnswerer::Kind::PopupMenu ? v == "menu" : v == "ok" || v == "cancel")
            return true;
    }
    return false;
}

void InputPlayer::schedule() {
    KillTimer(m_window, kInputTimer);
    if (m_next >= m_actions.size())
        return;
    // An action at 1500 with the clock at 1200 waits 300 ms; one at 1000 is late by 200 and is
    // raised to 1. If the upper limit cuts a wait short, playDue finds nothing due and schedules
    // again.
    std::int64_t wait = m_actions[m_next].atMs - currentClock().now();
    SetTimer(m_window, kInputTimer, UINT(std::clamp<std::int64_t>(wait, 1, 0x7FFFFFFF)), nullptr);
}

void InputPlayer::playDue() {
    while (m_next < m_actions.size() && m_actions[m_next].atMs <= currentClock().now()) {
        // m_next moves on before the action plays, so a nested playDue cannot play it twice.
        InputAction action = m_actions[m_next++];
        schedule(); // before playing: the line may open modal UI, whose loop plays the next
        play(action);
    }
    schedule();
}

void InputPlayer::play(const InputAction& a) {
    POINT at{a.x, a.y};
    std::string where =
        a.text.empty() ? std::to_string(a.x) + " " + std::to_string(a.y) : jsQuoted(a.text);
    bool bare = a.verb == "ok" || a.verb == "cancel";
    // Traced first, so the line stands before whatever the action causes; an unknown verb is
    // traced and does nothing.
    m_trace.line("input " + a.verb + (bare ? "" : " " + where));
    if (a.verb == "click")
        m_driver.click(at);
    else if (a.verb == "dblclick")
        m_driver.doubleClick(at);
    else if (a.verb == "rclick")
        m_driver.rightClick(at);
    else if (a.verb == "move")
        m_driver.moveTo(at);
    else if (a.verb == "key")
        m_driver.key(virtualKeyOf(a.text));
    else if (a.verb == "type")
        m_driver.type(a.text);
    else if (a.verb == "ok")
        m_answerer->pressOk();
    else if (a.verb == "cancel")
        m_answerer->pressCancel();
    else if (a.verb == "menu")
        m_answerer->chooseMenuItem(a.text);
}

} // namespace kavo::host
