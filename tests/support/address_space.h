#pragma once
// Limits the address space of the calling process (meant for a child, such as a death test's)
// to what it uses now and `extraBytes` more, so that an allocation beyond that fails. The
// address sanitizer reserves far more address space than any such limit allows: tests that use
// this skip themselves under it.

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace kavo::test {

// False when the limit cannot be set.
inline bool limitAddressSpace(std::size_t extraBytes) {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    const bool read = std::fscanf(statm, "%ld", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return false;
    const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(extraBytes);
    const rlimit limit{room, room};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace kavo::test
