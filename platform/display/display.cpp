#include "platform/display/display.h"

namespace kavo::display {

// The sink is copied for the call: a report may install another one.
void Display::reportInput(const InputEvent& event) const {
    if (auto input = m_sink.input)
        input(event);
}

void Display::reportQuit() const {
    if (auto quit = m_sink.quit)
        quit();
}

} // namespace kavo::display
