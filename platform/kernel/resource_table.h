#pragma once
// The process-wide table of packed resources, by module handle. Internal to the kernel.

#include "platform/kernel/resource.h"

#include <string_view>

namespace kavo::kernel {

// A resource type or name as a caller gives it: a number or a name.
struct ResourceKey {
    std::string_view name; // empty for a number
    WORD id = 0;
    static ResourceKey from(LPCSTR value);
};

enum class LookupError { None, NoResources, TypeNotFound, NameNotFound };

// The entry, or null with the reason in `error`.
const ResourceEntry* findResourceEntry(HINSTANCE module, ResourceKey type, ResourceKey name,
                                       LookupError& error);
// Whether `entry` belongs to `module`'s registered table.
bool isRegisteredEntry(HINSTANCE module, const ResourceEntry* entry);

} // namespace kavo::kernel
