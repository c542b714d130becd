/*
 * Keeps one set of hooks in a function-local static, built on first use with each hook empty.
 */
#include "platform/base/media_hooks.h"

namespace kavo {

namespace {

MediaHooks& hooks() {
    static MediaHooks installed;
    return installed;
}

} // namespace

void setMediaHooks(MediaHooks replacement) {
    hooks() = std::move(replacement);
}

const MediaHooks& mediaHooks() {
    return hooks();
}

} // namespace kavo
