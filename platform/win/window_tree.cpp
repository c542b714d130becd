// Creating and destroying windows, the parent/child and owner relations, and the z-order.
#include "platform/win/geometry.h"
#include "platform/win/state.h"
#include "platform/win/window_system.h"

#include <algorithm>
#include <cstring>

using namespace kavo;
using namespace kavo::win;

namespace kavo::win {

namespace {

// Links `hwnd` into its parent's children: top-level windows go to the top of their group
// (topmost windows stay above the others), child windows to the bottom, as CreateWindowEx
// places them.
void link(Window& parent, Window& w, bool atTop) {
    auto& siblings = parent.children;
    if (!atTop) {
        siblings.push_back(w.handle);
        return;
    }
    // The front of the list is the top of the z-order. A topmost window goes straight to the
    // front; any other skips the leading topmost ones: with T topmost in [T, A], a plain B gives
    // [T, B, A].
    auto it = siblings.begin();
    if (!(w.exStyle & WS_EX_TOPMOST))
        while (it != siblings.end()) {
            Window* s = findWindow(*it);
            if (!s || !(s->exStyle & WS_EX_TOPMOST))
                break;
            ++it;
        }
    siblings.insert(it, w.handle);
}

// Leaves w.parent as it is, so the caller either links the window again or removes its record.
void unlink(Window& w) {
    if (Window* parent = findWindow(w.parent))
        std::erase(parent->children, w.handle);
}

// Climbs to the window directly below the desktop. A top-level window is its own root, and a
// missing link in the chain gives null.
HWND rootOf(HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w && w->parent && w->parent != ws().desktop)
        w = findWindow(w->parent);
    return w ? w->handle : nullptr;
}

void sendDestroyTree(HWND hwnd) {
    // The mark makes a DestroyWindow() call from inside the WM_DESTROY handler return at once
    // instead of starting a second teardown.
    if (Window* w = findWindow(hwnd))
        w->destroying = true;
    sendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up again because the handler can destroy windows, which would leave the earlier
    // pointer dangling.
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // A copy, as handlers can change the child list while this loop runs.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        sendDestroyTree(child);
}

void freeTree(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // Copied because each freeTree(child) erases that child from w->children. Children go before
    // their parent, so WM_NCDESTROY travels from the bottom of the tree upwards.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        freeTree(child);
    sendMessage(hwnd, WM_NCDESTROY, 0, 0);
    WindowSystem& system = ws();
    if (Window* gone = findWindow(hwnd))
        unlink(*gone);
    // Timers, queued messages and the caret are cleared after WM_NCDESTROY, so anything its
    // handler still set up for this window goes too. The record itself is removed last.
    system.timers.killAllOf(hwnd);
    system.queue.removeFor(hwnd);
    if (system.caret.owner() == hwnd)
        system.caret.destroy();
    system.windows.remove(hwnd);
}

} // namespace

void relinkZOrder(Window& w, HWND insertAfter) {
    Window* parent = findWindow(w.parent);
    if (!parent)
        return;
    // The style bit has to change before link() runs, since link() reads it to choose the group
    // the window joins.
    if (insertAfter == HWND_TOPMOST)
        w.exStyle |= WS_EX_TOPMOST;
    else if (insertAfter == HWND_NOTOPMOST)
        w.exStyle &= ~WS_EX_TOPMOST;
    // Unlinking first keeps the window from appearing twice and from being found as its own
    // insertAfter. Moving C behind A in [A, B, C] goes through [A, B] to [A, C, B].
    unlink(w);
    if (insertAfter == HWND_BOTTOM) {
        parent->children.push_back(w.handle);
        return;
    }
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        link(*parent, w, true);
        return;
    }
    auto it = std::find(parent->children.begin(), parent->children.end(), insertAfter);
    // A handle that is not a sibling counts as a request for the top of the window's group.
    if (it == parent->children.end())
        link(*parent, w, true);
    else
        parent->children.insert(it + 1, w.handle);
}

HWND rootWindow(HWND hwnd) {
    return rootOf(hwnd);
}

bool ownsOrContains(HWND window, HWND hwnd) {
    // A walk longer than the number of windows has met a cycle; it cannot lead anywhere new.
    std::size_t steps = ws().windows.size() + 1;
    // Climbs through parents up to a top-level window, then steps to its owner and climbs on. The
    // window itself counts, so equal handles give true.
    for (Window* w = findWindow(hwnd); w && steps > 0; --steps) {
        if (w->handle == window)
            return true;
        w = findWindow(w->parent && w->parent != ws().desktop ? w->parent : w->owner);
    }
    return false;
}

bool isDescendant(HWND ancestor, HWND hwnd) {
    // Follows parent links whatever the style, so the window itself and the desktop count as
    // ancestors, unlike in IsChild().
    for (Window* w = findWindow(hwnd); w; w = findWindow(w->parent))
        if (w->handle == ancestor)
            return true;
    return false;
}

} // namespace kavo::win

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param) {
    WindowSystem& system = ws();
    WindowClass* windowClass = system.classes.find(className, instance);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }

    HWND parentHandle = system.desktop;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!windowOrError(parent))
            return nullptr;
        parentHandle = parent;
    } else if (parent && parent != system.desktop) {
        if (!windowOrError(parent))
            return nullptr;
        // An owner is a top-level window: when `parent` is a child window, the root that contains
        // it becomes the owner.
        owner = rootOf(parent);
    }

    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    // A default x replaces y as well, and a default width replaces height, whatever the caller
    // passed for them. On an 800 by 600 screen an overlapped window gets 600 by 450 at (32, 32).
    if (x == CW_USEDEFAULT) {
        x = overlapped ? 32 : 0;
        y = overlapped ? 32 : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? screenSurface().width() * 3 / 4 : 0;
        height = overlapped ? screenSurface().height() * 3 / 4 : 0;
    }

    auto w = std::make_unique<Window>();
    w->windowClass = windowClass;
    // WS_VISIBLE is held back so that the window stays hidden through its creation messages;
    // ShowWindow() at the end shows it.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->parent = parentHandle;
    w->owner = owner;
    // Negative sizes become 0, so right and bottom never lie before left and top.
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // The menu argument has two meanings: for a child window it carries the control id that
    // GetDlgItem() searches for.
    if (style & WS_CHILD)
        w->id = reinterpret_cast<LONG_PTR>(menu);
    else
        w->menu = menu;
    w->proc = windowClass->proc;
    w->instance = instance;
    w->extra.assign(std::size_t(windowClass->windowExtraBytes), 0);
    w->frameDirty = true;
    // The reference stays valid after the move below, which hands over the pointer and leaves the
    // record where it is.
    Window& record = *w;
    HWND hwnd = system.windows.add(std::move(w));
    // The window is in the table and in its parent's list before the first message, so handlers
    // can already look it up. The parent exists: it is the desktop or was checked above.
    link(*findWindow(parentHandle), record, !(style & WS_CHILD));

    // The fields follow CREATESTRUCT's own order, height before width and y before x. The style is
    // the caller's, still with WS_VISIBLE, and the defaults are already resolved.
    CREATESTRUCT cs{param, instance, menu,        parent,     height,    width,
                    y,     x,        LONG(style), windowName, className, exStyle};
    // A zero answer refuses the window. DestroyWindow() then undoes the linking and removes the
    // record, unless the handler has already done so.
    if (!sendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (Window* created = findWindow(hwnd))
        created->created = true;
    // Here the refusal is -1, not 0. The IsWindow() test comes first because the WM_NCCREATE
    // handler may have destroyed the window.
    if (!IsWindow(hwnd) || sendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* created = findWindow(hwnd);
    if (!created)
        return nullptr;
    RECT client = clientRectInWindow(*created);
    sendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(client.right - client.left), WORD(client.bottom - client.top)));
    // The WM_SIZE handler may have moved or destroyed the window, so the record is fetched afresh
    // before its position is reported.
    if ((created = findWindow(hwnd))) {
        POINT origin{created->rect.left + client.left, created->rect.top + client.top};
        sendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(WORD(origin.x), WORD(origin.y)));
    }
    if (!IsWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // Handlers run by ShowWindow() can destroy the window too; the caller then gets null, not a
    // dead handle.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowSystem& system = ws();
    Window* w = windowOrError(hwnd);
    if (!w)
        return FALSE;
    if (hwnd == system.desktop) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Destruction is already under way further up the call stack, and that call finishes it.
    if (w->destroying)
        return FALSE;
    w->destroying = true;

    // Owned windows go first.
    if (Window* desktop = findWindow(system.desktop)) {
        // A copy, because each nested DestroyWindow() removes entries from the desktop's list. The
        // lookup in the loop skips windows that went along with an earlier one.
        std::vector<HWND> topLevel = desktop->children;
        for (HWND other : topLevel)
            if (Window* o = findWindow(other); o && o->owner == hwnd)
                DestroyWindow(other);
    }
    // Hidden while the tree is still whole, before any WM_DESTROY goes out. The flags leave
    // position, size, z-order and activation alone.
    if ((w = findWindow(hwnd)) && (w->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    forgetWindowFocus(hwnd);
    // Two passes: WM_DESTROY reaches parents first, while their children still exist; then
    // freeTree() sends WM_NCDESTROY to children first and removes the records.
    sendDestroyTree(hwnd);
    freeTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return ws().windows.contains(hwnd);
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && isReallyVisible(*w);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = findWindow(hwnd);
    // The walk ends at the first window without WS_CHILD, so owner links are not followed and a
    // top-level window is no child of the desktop. A window is not its own child.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = findWindow(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return nullptr;
    // A top-level window reports its owner, or null without one, and not the desktop, which
    // GetAncestor() with GA_PARENT does return.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    WindowSystem& system = ws();
    Window* w = windowOrError(child);
    if (!newParent)
        newParent = system.desktop;
    Window* parent = w ? windowOrError(newParent) : nullptr;
    if (!w || !parent)
        return nullptr;
    // A window can be placed neither inside itself nor under a window it owns: the root
    // owner of either would lead back to the other.
    if (child == system.desktop || ownsOrContains(child, newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND old = w->parent;
    // Visibility and screen area are taken before the move, as both depend on the old parent; the
    // old area is then repainted there.
    bool visible = isReallyVisible(*w);
    RECT oldArea = windowRectOnScreen(*w);
    unlink(*w);
    w->parent = newParent;
    link(*parent, *w, true);
    if (visible)
        invalidateScreenArea(old, oldArea);
    w->frameDirty = true;
    invalidateClient(*w, nullptr, true);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    WindowSystem& system = ws();
    Window* w = windowOrError(hwnd);
    if (!w || hwnd == system.desktop)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        return rootOf(hwnd);
    // Alternates between climbing to the root and stepping to its owner. For a button in a popup
    // owned by a main window, GA_ROOT gives the popup and GA_ROOTOWNER the main window. The step
    // count ends a cycle of owners.
    case GA_ROOTOWNER: {
        HWND root = rootOf(hwnd);
        std::size_t steps = system.windows.size();
        while (Window* r = findWindow(root)) {
            if (!r->owner || steps-- == 0)
                break;
            root = rootOf(r->owner);
        }
        return root;
    }
    default:
        return nullptr;
    }
}

HWND GetDesktopWindow() {
    return ws().desktop;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return nullptr;
    // Child and owner are answered before the parent lookup, so they also work for a window
    // without a parent, such as the desktop.
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    Window* parent = findWindow(w->parent);
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    // Siblings run from top to bottom: in [A, B, C] the next of B is C, its previous is A, and A
    // has no previous.
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : ws().desktop, GW_CHILD);
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = windowOrError(dialog);
    if (!w)
        return nullptr;
    // Searches direct children only, from the top of the z-order, so the uppermost of several with
    // the same id wins.
    for (HWND child : w->children)
        if (Window* c = findWindow(child); c && int(c->id) == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = windowOrError(hwnd);
    return w && (w->style & WS_CHILD) ? int(w->id) : 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    Window* desktop = findWindow(ws().desktop);
    // Walks top-level windows from the top down and returns the first match; a null argument
    // matches anything. The title is compared with the stored text, without sending WM_GETTEXT.
    for (HWND hwnd : desktop->children) {
        Window* w = findWindow(hwnd);
        if (!w)
            continue;
        if (className && !IS_INTRESOURCE(className) &&
            !sameClassName(w->windowClass->name, className))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return hwnd;
    }
    return nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowSystem& system = ws();
    Window* w = windowOrError(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes when the state already fits, and no WM_ENABLE is sent: enabling an enabled
    // window compares true with !FALSE and returns FALSE.
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Focus is dropped when it lies anywhere inside the disabled window, capture only when the
        // window itself holds it. The style is set first, so handlers run by these calls see it
        // disabled.
        if (system.focus && isDescendant(hwnd, system.focus))
            SetFocus(nullptr);
        if (system.capture == hwnd)
            ReleaseCapture();
    }
    sendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED);
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
    Window* w = windowOrError(hwnd);
    if (!w)
        return 0;
    if (!buffer || maxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One place is kept for the terminator: a 12-character name with maxCount 8 is cut to 7
    // characters, and 7 is returned.
    int n = std::min<int>(int(w->windowClass->name.size()), maxCount - 1);
    std::memcpy(buffer, w->windowClass->name.data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!windowOrError(hwnd))
        return FALSE;
    // The text goes through the window procedure, which may handle it in its own way; null is sent
    // as an empty string.
    return sendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    // Terminated first, so the caller has an empty string even when the handle is invalid.
    buffer[0] = '\0';
    if (!windowOrError(hwnd))
        return 0;
    return int(sendMessage(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return windowOrError(hwnd) ? int(sendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}
