#include "platform/win/dialogs/modal_dialog.h"

#include "platform/win/dialogs/dialog_builder.h"
#include "platform/win/dialogs/dialog_state.h"
#include "platform/win/loop.h"

namespace kavo::win {

namespace {

constexpr INT_PTR kFailed = -1;

// The owner of a modal dialog is a top-level window.
HWND ownerOf(HWND parent) {
    if (!parent || !IsWindow(parent))
        return nullptr;
    return GetAncestor(parent, GA_ROOT);
}

// A resource named by a string has no number and is reported as 0.
int resourceNumber(LPCSTR name) {
    return IS_INTRESOURCE(name) ? int(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

INT_PTR runTemplate(HINSTANCE instance, const kernel::DialogTemplate& t, HWND parent, DLGPROC proc,
                    LPARAM param, int resourceId) {
    HWND owner = ownerOf(parent);
    kernel::DialogTemplate hidden = t;
    hidden.style &= ~WS_VISIBLE; // shown by the loop, after the owner is disabled
    HWND dialog = buildDialog(instance, hidden, owner, proc, param);
    if (!dialog)
        return kFailed;
    ModalEvent event;
    event.kind = ModalEvent::Kind::Dialog;
    event.resourceId = resourceId;
    return runModalDialog(dialog, owner, event);
}

} // namespace

INT_PTR runModalDialog(HWND dialog, HWND owner, ModalEvent event) {
    DialogState& state = dialogState(dialog);
    state.modal = true;
    if (owner && IsWindow(owner) && IsWindowEnabled(owner) && !state.ended) {
        EnableWindow(owner, FALSE);
        state.disabledOwner = owner;
    }
    if (!state.ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetActiveWindow(dialog);
        DialogState* s = findDialogState(dialog);
        if (s && s->lastFocus && IsWindow(s->lastFocus))
            SetFocus(s->lastFocus);
    }
    char caption[256] = {};
    GetWindowText(dialog, caption, sizeof caption);
    event.window = dialog;
    event.owner = owner;
    event.caption = caption;
    if (auto answer = reportModal(event); answer && IsWindow(dialog))
        EndDialog(dialog, *answer);
    {
        ModalWait waiting;
        for (;;) {
            DialogState* s = findDialogState(dialog);
            if (!s || s->ended || !IsWindow(dialog))
                break;
            MSG msg{};
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                PostQuitMessage(int(msg.wParam));
                break;
            }
            // The loop's message filter sees each message first, as the message-filter hook of a
            // modal dialog does on Windows (the class library pre-translates through it).
            if (filterMessage(msg))
                continue;
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    INT_PTR result = 0;
    if (DialogState* s = findDialogState(dialog)) {
        result = s->result;
        if (s->disabledOwner && IsWindow(s->disabledOwner))
            EnableWindow(s->disabledOwner, TRUE);
        s->disabledOwner = nullptr;
    } else if (owner && IsWindow(owner)) {
        EnableWindow(owner, TRUE); // destroyed without EndDialog
    }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}

} // namespace kavo::win

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    auto t = kavo::win::loadDialogTemplate(instance, name);
    if (!t)
        return -1;
    return kavo::win::runTemplate(instance, *t, parent, proc, param,
                                  kavo::win::resourceNumber(name));
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
    auto t = kavo::win::readDialogTemplate(dialogTemplate);
    if (!t)
        return -1;
    // A template in memory has no resource number, hence the 0.
    return kavo::win::runTemplate(instance, *t, parent, proc, param, 0);
}
