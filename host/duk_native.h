#pragma once
// Native functions called from script. Duktape unwinds an error with longjmp, which skips
// C++ destructors, so a native function is written as `duk_ret_t f(duk_context*, NativeFailure&)`:
// it uses only calls that cannot raise, records a failure in the slot, and returns. The
// wrapper raises the error after f has returned, when f's C++ objects are gone.

#include <duktape.h>

#include <cstdio>
#include <string>

namespace kavo::host {

struct NativeFailure {
    int code = 0;
    char message[768] = {};

    void set(int errorCode, const std::string& text) {
        code = errorCode;
        std::snprintf(message, sizeof message, "%s", text.c_str());
    }
};

template <duk_ret_t (*F)(duk_context*, NativeFailure&)> duk_ret_t guardedNative(duk_context* ctx) {
    NativeFailure failure;
    duk_ret_t result = F(ctx, failure);
    if (failure.code)
        return duk_error(ctx, failure.code, "%s", failure.message);
    return result;
}

// The text of the value at `idx` (ToString, errors caught); the value is replaced by it.
inline std::string safeText(duk_context* ctx, duk_idx_t idx) {
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(ctx, idx, &length);
    return std::string(text ? text : "", length);
}

} // namespace kavo::host
