#pragma once
// The script halves of the browser's objects are written as `function (g, n)`: called once
// per window with its global object and an object of natives, they return their helpers.

#include <duktape.h>

#include <initializer_list>

namespace kavo::host {

struct PreludeNative {
    const char* name;
    duk_c_function function;
    duk_idx_t arguments;
};

// Compiles `source` (named `fileName` in errors), calls it with the global object of `ctx`
// and the natives (each carrying `realm` as its magic) and leaves the result on the stack.
// Raises a script error on failure: call it inside a safe call.
void callPrelude(duk_context* ctx, const char* source, const char* fileName, int realm,
                 std::initializer_list<PreludeNative> natives);

} // namespace kavo::host
