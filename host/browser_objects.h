#pragma once
// The browser's own objects in a page's script heap, as a lecture page of an ActiveX-capable
// browser uses them: document.write / writeln, confirm, prompt,
// location (href, protocol, host, hostname, port, pathname, search, hash; assign, replace,
// reload; assigning href or window.location leaves the page), document.cookie and navigator
// (the values such a browser reports, and ActiveXObject present). They call the engine's
// PageHooks.

#include "host/address.h"

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

// Defines the objects on the global object of `ctx`, the window of `realm` (once per window).
void installBrowserObjects(duk_context* ctx, int realm);
// Makes the realm's `location` describe `address`.
void setLocation(duk_context* ctx, int realm, const Address& address);

} // namespace kavo::host
