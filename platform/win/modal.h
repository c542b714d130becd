#pragma once
// How modal UI (message boxes, modal dialogs, popup menus) reports itself, so that a test
// desktop can record it and answer it. Modal UI calls reportModal() when it starts; an
// answer ends it at once with that result, as if the user had chosen it; no answer lets it
// run its nested loop, where injected input answers it.
//
// User-interface thread only.

#include "platform/win/user.h"

#include <functional>
#include <optional>
#include <string>

namespace kavo::win {

struct ModalEvent {
    enum class Kind { MessageBox, Dialog, PopupMenu };
    Kind kind = Kind::MessageBox;
    HWND window = nullptr; // the modal window, once it exists
    HWND owner = nullptr;
    std::string caption; // CP949 bytes
    std::string text;    // CP949 bytes
    UINT style = 0;      // MB_ flags of a message box, TPM_ flags of a menu
    int resourceId = 0;  // the template of a dialog, the menu of a popup menu
};

// Returns the result the modal UI ends with (IDOK, a dialog's result, a menu command), or
// nothing to let it run.
using ModalResponder = std::function<std::optional<INT_PTR>(const ModalEvent&)>;

// Replaces the responder and returns the previous one.
ModalResponder setModalResponder(ModalResponder responder);
std::optional<INT_PTR> reportModal(const ModalEvent& event);

// Hears modal UI start waiting for its answer (true) and stop (false); waits nest, and each
// one that starts also stops, innermost first.
using ModalWaitObserver = std::function<void(bool waiting)>;
// Replaces the observer and returns the previous one.
ModalWaitObserver setModalWaitObserver(ModalWaitObserver observer);

// Held by modal UI while its nested loop waits for the answer.
class ModalWait {
public:
    ModalWait();
    ~ModalWait();
    ModalWait(const ModalWait&) = delete;
    ModalWait& operator=(const ModalWait&) = delete;
};

} // namespace kavo::win
