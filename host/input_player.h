#pragma once
// Plays the timed input of a run (input_script.h) on the platform clock: each line is traced
// and played when it is due, through the input driver (mouse and keys at screen points) or
// the modal answerer (ok, cancel, menu). The timer for the next line is set before a line is
// played, so a line that opens modal UI (a menu on a right click, a message box on a double
// click) never holds back the lines after it: the modal loop plays them on time.
//
// User-interface thread only; one player per run, across the pages of the run.

#include "host/input_script.h"
#include "host/modal_answerer.h"
#include "host/trace.h"
#include "platform/win/input_driver.h"
#include "platform/win32.h"

#include <memory>
#include <vector>

namespace kavo::host {

class InputPlayer {
public:
    InputPlayer(Trace& trace, std::vector<InputAction> actions);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    win::InputDriver& driver() { return m_driver; }
    // Starts playing; `answerer` answers the ok, cancel and menu lines.
    void start(ModalAnswerer& answerer);
    // Whether a line still to come answers modal UI of that kind.
    bool willAnswer(ModalAnswerer::Kind kind) const;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void schedule();
    void playDue();
    void play(const InputAction& action);

    Trace& m_trace;
    std::vector<InputAction> m_actions;
    std::size_t m_next = 0;
    win::InputDriver m_driver;
    ModalAnswerer* m_answerer = nullptr;
    HWND m_window = nullptr;
};

} // namespace kavo::host
