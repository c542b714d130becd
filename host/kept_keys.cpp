/*
 * Decides by key, message and top-level window class whether a key press stays with the page, and
 * installs that test as the container's message filter.
 */
#include "host/kept_keys.h"

#include "platform/win/loop.h"

#include <array>
#include <cstring>

namespace kavo::host {

namespace {

constexpr std::array<WPARAM, 8> kKeptKeys = {VK_LEFT, VK_RIGHT, VK_UP,    VK_DOWN,
                                             VK_HOME, VK_END,   VK_PRIOR, VK_NEXT};

} // namespace

bool browserKeepsKey(const MSG& msg, const char* frameClass) {
    if (msg.message != WM_KEYDOWN || !msg.hwnd)
        return false;
    bool kept = false;
    for (WPARAM key : kKeptKeys)
        kept = kept || msg.wParam == key;
    if (!kept)
        return false;
    // A modal dialog is its own root window, so its class differs and its keys pass.
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    char name[64] = {};
    return root && GetClassName(root, name, int(sizeof name)) > 0 &&
           std::strcmp(name, frameClass) == 0;
}

void keepBrowserKeys(const char* frameClass) {
    if (!frameClass) {
        win::setContainerFilter(nullptr);
        return;
    }
    // Captures the pointer, not the text: frameClass must live as long as the filter.
    win::setContainerFilter([frameClass](MSG& msg) { return browserKeepsKey(msg, frameClass); });
}

} // namespace kavo::host
