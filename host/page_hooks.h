#pragma once
// What the page's browser objects ask of the container: the message boxes of alert, confirm
// and prompt, the markup of document.write, leaving the page through location, and
// document.cookie. Texts
// are UTF-8. Each hook runs on the user-interface thread, called from script.

#include <functional>
#include <optional>
#include <string>

namespace kavo::host {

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
};

} // namespace kavo::host
