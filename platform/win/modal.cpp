/*
 * Keeps one responder and one observer for the whole process, each empty until set. Modal UI asks
 * the responder once, then brackets its wait with a ModalWait.
 */
#include "platform/win/modal.h"

namespace kavo::win {

namespace {
ModalResponder& responder() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static ModalResponder* instance = new ModalResponder;
    return *instance;
}

ModalWaitObserver& waitObserver() {
    static ModalWaitObserver* instance = new ModalWaitObserver;
    return *instance;
}

void tellWaitObserver(bool waiting) {
    ModalWaitObserver current = waitObserver(); // an observer may replace itself
    if (current)
        current(waiting);
}
} // namespace

ModalResponder setModalResponder(ModalResponder next) {
    ModalResponder previous = std::move(responder());
    responder() = std::move(next);
    return previous;
}

std::optional<INT_PTR> reportModal(const ModalEvent& event) {
    ModalResponder current = responder(); // a responder may replace itself
    // Without a responder the result is empty, which lets the modal UI run its loop.
    return current ? current(event) : std::nullopt;
}

ModalWaitObserver setModalWaitObserver(ModalWaitObserver next) {
    ModalWaitObserver previous = std::move(waitObserver());
    waitObserver() = std::move(next);
    return previous;
}

ModalWait::ModalWait() {
    tellWaitObserver(true);
}

ModalWait::~ModalWait() {
    tellWaitObserver(false);
}

} // namespace kavo::win
