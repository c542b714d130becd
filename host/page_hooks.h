#pragma once
// What the page's browser objects ask of the container: the message boxes of alert, confirm
// and prompt, the markup of document.write, leaving the page through location or a form,
// document.cookie, and the elements that come into or leave the document after it was read.
// Texts are UTF-8. Each hook runs on the user-interface thread, called from script.

#include "host/page.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavo::host {

// A form being sent: its method and action as written, its target, and its data set.
struct FormSubmission {
    std::string method;
    std::string action;
    std::string target;
    std::vector<std::pair<std::string, std::string>> fields; // name, value (UTF-8)
};

struct PageHooks {
    // Shows the text and returns when it is answered.
    std::function<void(const std::string& text)> alert;
    // True when the question is answered with OK.
    std::function<bool(const std::string& text)> confirm;
    // The answer (`value`, the default, when answered with OK), nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& text, const std::string& value)>
        prompt;
    // Markup written while the page loads; false (nothing written) after it has loaded.
    std::function<bool(const std::string& markup)> write;
    // Leaves the page for `reference` (relative to the page); `reload` opens the page again.
    std::function<void(const std::string& reference, bool reload)> navigate;
    // document.cookie read ("a=1; b=2") and written ("a=1; expires=...; path=/").
    std::function<std::string()> readCookie;
    std::function<void(const std::string& text)> writeCookie;
    // Sends a form (and leaves the page for the answer).
    std::function<void(const FormSubmission& form)> submit;
    // Markup set as an element's content was added to the document: its objects and frames
    // are to be made.
    std::function<void(Page& added)> inserted;
    // Elements left the document: the keys of the objects and frames among them.
    std::function<void(const std::vector<int>& keys)> removed;
    // The realm of the window of the frame element `key`; -1 when it has none.
    std::function<int(int key)> frameRealm;
    // The frame element `key` was given the address `src`: its frame goes there.
    std::function<void(int key, const std::string& src)> frameSource;
    // The name of the page, for messages.
    std::string pageName;
};

} // namespace kavo::host
