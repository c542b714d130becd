/*
 * Compiles a function expression and calls it with a table of native functions it builds first.
 */
#include "host/script_prelude.h"

namespace kavo::host {

void callPrelude(duk_context* ctx, const char* source, const char* fileName, int realm,
                 std::initializer_list<PreludeNative> natives) {
    // duk_compile replaces both strings with the function, so the two objects pushed next become
    // its arguments.
    duk_push_string(ctx, source);
    duk_push_string(ctx, fileName);
    duk_compile(ctx, DUK_COMPILE_FUNCTION);
    duk_push_global_object(ctx);
    duk_push_object(ctx);
    for (const PreludeNative& native : natives) {
        duk_push_c_function(ctx, native.function, native.arguments);
        duk_set_magic(ctx, -1, realm); // the window the function acts for
        duk_put_prop_string(ctx, -2, native.name);
    }
    duk_call(ctx, 2);
}

} // namespace kavo::host
