#pragma once
// The browser's own objects in a page's script heap, as a lecture page of an ActiveX-capable
// browser uses them: document.all (by id and name, as a property and as a call, with item()),
// document.getElementsByTagName("object"), document.write / writeln, confirm, prompt,
// location (href, protocol, host, hostname, port, pathname, search, hash; assign, replace,
// reload; assigning href or window.location leaves the page), document.cookie and navigator
// (the values such a browser reports, and ActiveXObject present). They call the engine's
// PageHooks.

#include "host/address.h"

struct duk_hthread;
using duk_context = duk_hthread;

namespace kavo::host {

// Defines the objects on the global object (once per heap, in a safe call).
void installBrowserObjects(duk_context* ctx);
// Makes `location` describe `address`.
void setLocation(duk_context* ctx, const Address& address);
// Adds the object on top of the stack (left there) to document.all under `id` and `name`
// and to the list getElementsByTagName("object") gives.
void addDocumentObject(duk_context* ctx, const std::string& id, const std::string& name);

} // namespace kavo::host
