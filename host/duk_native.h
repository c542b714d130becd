#pragma once
// Native functions called from script. Duktape unwinds an error with longjmp, which skips
// C++ destructors, so a native function is written as `duk_ret_t f(duk_context*, NativeFailure&)`:
// it uses only calls that cannot raise, records a failure in the slot, and returns. The
// wrapper raises the error after f has returned, when f's C++ objects are gone; it also stops
// the running script there when its time is up (scriptStopDue), however long f took.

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

// The error Duktape raises for a script stopped by its budget.
inline constexpr char kExecutionTimeout[] = "execution timeout";

// Whether the running script is to stop now: its budget is spent, the run has ended, or it was
// interrupted (script_engine.cpp).
bool scriptStopDue();

// For a native about to call out of script: true, with the failure set, when the script is to
// stop instead.
inline bool stopsInstead(NativeFailure& failure) {
    if (!scriptStopDue())
        return false;
    failure.set(DUK_ERR_RANGE_ERROR, kExecutionTimeout);
    return true;
}

template <duk_ret_t (*F)(duk_context*, NativeFailure&)> duk_ret_t guardedNative(duk_context* ctx) {
    NativeFailure failure;
    duk_ret_t result = F(ctx, failure);
    if (scriptStopDue())
        failure.set(DUK_ERR_RANGE_ERROR, kExecutionTimeout);
    if (failure.code) { // blamed on the calling script's line, not on this file
        duk_error_raw(ctx, failure.code, nullptr, 0, "%s", failure.message);
        return 0; // not reached
    }
    return result;
}

// The text of the value at `idx` (ToString, errors caught); the value is replaced by it.
inline std::string safeText(duk_context* ctx, duk_idx_t idx) {
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(ctx, idx, &length);
    return std::string(text ? text : "", length);
}

} // namespace kavo::host
