/*
 * Hooks into the platform's modal UI, traces each message box, dialog and menu as it opens, and
 * either answers it or leaves it open. onModal makes that choice, and what stays open is kept in
 * m_open, where close and chooseMenuItem look for the newest window that still exists. ask puts a
 * question on m_questions, onModal ties the message box to it, and close marks it cancelled. Both
 * lists are searched or used from the back because modal UI nests.
 */
#include "host/modal_answerer.h"

#include "host/js_text.h"
#include "platform/base/codepage.h"
#include "platform/win/menus/menus.h"
#include "platform/win32.h"

#include <algorithm>

namespace kavo::host {

namespace {

// The place of the first item whose text (without "&" prefixes) is `wanted`, submenus
// searched in order: for each level, the item's index among the non-separator items.
bool findMenuPath(HMENU menu, const std::string& wanted, std::vector<int>& path) {
    int count = menu ? GetMenuItemCount(menu) : 0;
    int selectable = -1;
    for (int position = 0; position < count; ++position) {
        if (GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        // Separators get no index because the Down key passes over them: in Open, separator, Exit,
        // the index of Exit is 1.
        ++selectable;
        char text[256] = {};
        GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
        std::string label = win::withoutPrefixes(text);
        // A tab divides the label from its shortcut, so "Save\tCtrl+S" matches "Save". Without a
        // tab, find returns npos and the whole label stays.
        label = label.substr(0, label.find('\t'));
        // Pushed before the descent and popped when it fails, so on success the path runs from the
        // top level to the match, and on failure it is as it was on entry.
        path.push_back(selectable);
        if (label == wanted)
            return true;
        if (HMENU submenu = GetSubMenu(menu, position);
            submenu && findMenuPath(submenu, wanted, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

ModalAnswerer::ModalAnswerer(Trace& trace, bool headless, win::InputDriver& input,
                             std::function<bool(Kind)> inputWillAnswer)
    : m_trace(trace), m_headless(headless), m_input(input),
      m_inputWillAnswer(std::move(inputWillAnswer)) {
    // The responder captures `this`, so the object must stay at its address while installed. The
    // destructor puts the previous responder back, so nested answerers must be destroyed in
    // reverse order.
    m_previous = win::setModalResponder([this](const win::ModalEvent& e) { return onModal(e); });
}

ModalAnswerer::~ModalAnswerer() {
    win::setModalResponder(std::move(m_previous));
}

std::string ModalAnswerer::menuItems(HMENU menu) {
    std::string items;
    int count = menu ? GetMenuItemCount(menu) : 0;
    for (int position = 0; position < count; ++position) {
        // The bar comes before the separator test, which makes a separator an empty item:
        // "Open||Exit".
        if (position > 0)
            items += '|';
        if (GetMenuState(menu, UINT(position), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        char text[256] = {};
        GetMenuStringA(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
        items += cp949ToUtf8(text);
        if (HMENU submenu = GetSubMenu(menu, position))
            items += ">{" + menuItems(submenu) + "}";
    }
    return items;
}

std::string ModalAnswerer::closedLine(const win::ModalEvent& e) const {
    if (e.kind == Kind::Dialog)
        return "dialog " + std::to_string(e.resourceId) + " closed";
    if (e.kind == Kind::MessageBox)
        return "msgbox closed";
    return "menu closed";
}

std::optional<INT_PTR> ModalAnswerer::onModal(const win::ModalEvent& e) {
    switch (e.kind) {
    case Kind::MessageBox:
        m_trace.line("msgbox " + jsQuoted(cp949ToUtf8(e.caption)) + " " +
                     jsQuoted(cp949ToUtf8(e.text)));
        // The first box to open after ask pushed its question is that question's box. A box that
        // opens on top of it finds the field already set.
        if (!m_questions.empty() && !m_questions.back().box)
            m_questions.back().box = e.window;
        break;
    case Kind::Dialog:
        m_trace.line("dialog " + std::to_string(e.resourceId) + " shown");
        break;
    case Kind::PopupMenu:
        m_trace.line("menu " + std::to_string(e.resourceId) + " shown " +
                     jsQuoted(menuItems(win::menuOfPopupWindow(e.window))));
        break;
    }
    // No entry is removed when its window closes, so dead ones are dropped here before the new one
    // is added.
    std::erase_if(m_open, [](const win::ModalEvent& o) { return !IsWindow(o.window); });
    if (m_inputWillAnswer(e.kind) || !m_headless) {
        m_open.push_back(e);
        return std::nullopt;
    }
    m_trace.line(closedLine(e) + (e.kind == Kind::PopupMenu ? "" : " (OK)"));
    return e.kind == Kind::PopupMenu ? INT_PTR(0) : INT_PTR(IDOK);
}

void ModalAnswerer::close(bool ok) {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->kind == Kind::PopupMenu || !IsWindow(it->window))
            continue;
        // The handle and the trace text are taken before the message is sent: handling it can run
        // code that opens more modal UI and changes m_open, which would invalidate the iterator.
        HWND window = it->window;
        std::string closed = closedLine(*it) + (ok ? "" : " (Cancel)");
        for (Question& q : m_questions)
            if (q.box == window)
                q.cancelled = !ok;
        int id = ok ? IDOK : IDCANCEL;
        SendMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
        m_trace.line(closed);
        return;
    }
    m_trace.line("error input: no message box or dialog is open");
}

void ModalAnswerer::pressOk() {
    close(true);
}

void ModalAnswerer::pressCancel() {
    close(false);
}

// Chooses an item of the open menu with the keyboard, as a user would: Down to each item on
// the way (separators are passed over), Right into each submenu on the way (which selects its
// first item), Enter on the item.
void ModalAnswerer::chooseMenuItem(const std::string& wanted) {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->kind != Kind::PopupMenu || !IsWindow(it->window))
            continue;
        std::vector<int> path;
        if (!findMenuPath(win::menuOfPopupWindow(it->window), utf8ToCp949(wanted), path)) {
            m_trace.line("error input: the menu has no item " + jsQuoted(wanted));
            return;
        }
        for (std::size_t level = 0; level < path.size(); ++level) {
            if (level > 0)
                m_input.key(VK_RIGHT);
            // The path {2, 1} plays Down three times, Right, Down once, then Enter. The top level
            // needs one press more than its index because it starts with no item selected.
            for (int i = level > 0 ? 1 : 0; i <= path[level]; ++i)
                m_input.key(VK_DOWN);
        }
        m_input.key(VK_RETURN);
        return;
    }
    m_trace.line("error input: no menu is open");
}

bool ModalAnswerer::ask(const std::string& caption, const std::string& text) {
    // The question must be in place before the call, since onModal runs while MessageBoxA is still
    // open. Questions asked meanwhile pop their own entry before returning, so back() is this one
    // again.
    m_questions.push_back({});
    MessageBoxA(nullptr, utf8ToCp949(text).c_str(), utf8ToCp949(caption).c_str(),
                MB_OK | MB_ICONQUESTION);
    bool ok = !m_questions.back().cancelled;
    m_questions.pop_back();
    return ok;
}

} // namespace kavo::host
