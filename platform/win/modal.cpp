/*
 * Keeps the current modal responder, which setModalResponder swaps and reportModal asks; with none
 * set, reportModal gives no answer.
 */
#include "platform/win/modal.h"

namespace kavo::win {

namespace {
ModalResponder& responder() {
    // Never deleted, so it remains usable while static objects are being destroyed.
    static ModalResponder* instance = new ModalResponder;
    return *instance;
}
} // namespace

ModalResponder setModalResponder(ModalResponder next) {
    ModalResponder previous = std::move(responder());
    responder() = std::move(next);
    return previous;
}

std::optional<INT_PTR> reportModal(const ModalEvent& event) {
    ModalResponder current = responder(); // a responder may replace itself
    return current ? current(event) : std::nullopt;
}

} // namespace kavo::win
