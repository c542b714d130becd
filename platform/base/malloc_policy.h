#pragma once
// How the process's heap gives memory back, for a container that opens clip after clip: a
// page going from clip to clip otherwise grows by megabytes.
//
// - Two malloc arenas. Without a cap each thread that allocates while the others do gets an
//   arena of its own (up to eight a core), and what a media pipeline's streaming threads free
//   stays in theirs. glibc fixes its limit when a thread first needs a new arena beyond its
//   eight-arena test, so the cap holds only when it is set before the process's threads start.
// - A fixed mmap threshold of 256 KiB. glibc otherwise raises its threshold to the size of
//   each large block freed (up to 32 MiB), after which a pipeline's frame buffers come from
//   the arenas, and what lies between them and the arenas' live blocks when the pipeline goes
//   cannot be given back. Fixed, every block of 256 KiB or more is a mapping of its own,
//   unmapped when it is freed.
//
// A program calls applyMallocPolicy() first thing in main(); later calls keep the arenas
// already made. Any thread; idempotent.

#include <cstddef>

namespace kavo {

constexpr int kMallocArenas = 2;
constexpr std::size_t kMmapThreshold = 256 * 1024;

void applyMallocPolicy();

} // namespace kavo
