#pragma once
// The container's answers to modal UI (message boxes, modal dialogs, popup menus): each one
// is traced when it opens; the input lines `ok`, `cancel` and `menu TEXT` answer the open
// one; UI that no input line still to come will answer is answered at once in a headless
// run (OK; a menu is dismissed), so a run never blocks, and left to the user otherwise.
//
// The page's questions (confirm, prompt) are message boxes too: ask() shows one and tells
// whether it was answered with OK.
//
// User-interface thread only.

#include "host/trace.h"
#include "platform/win/input_driver.h"
#include "platform/win/modal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavo::host {

class ModalAnswerer {
public:
    using Kind = win::ModalEvent::Kind;
    // `inputWillAnswer(kind)`: whether an input line still to come answers UI of that kind.
    ModalAnswerer(Trace& trace, bool headless, win::InputDriver& input,
                  std::function<bool(Kind)> inputWillAnswer);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // The input lines.
    void pressOk();
    void pressCancel();
    void chooseMenuItem(const std::string& utf8Text);

    // Shows a question's message box (text and caption UTF-8) and returns true unless it was
    // answered by a `cancel` line. The platform's message box has the one OK button, so a
    // user at the window answers OK.
    bool ask(const std::string& caption, const std::string& text);

    // The menu's items as the trace lists them: "item|item|Sub>{a|b}|" (a separator is an
    // empty item; a submenu's items follow its label in braces), UTF-8.
    static std::string menuItems(HMENU menu);

private:
    std::optional<INT_PTR> onModal(const win::ModalEvent& e);
    void close(bool ok);
    std::string closedLine(const win::ModalEvent& e) const;

    struct Question {
        HWND box = nullptr;
        bool cancelled = false;
    };

    Trace& m_trace;
    bool m_headless;
    win::InputDriver& m_input;
    std::function<bool(Kind)> m_inputWillAnswer;
    std::vector<win::ModalEvent> m_open;
    std::vector<Question> m_questions;
    win::ModalResponder m_previous;
};

} // namespace kavo::host
