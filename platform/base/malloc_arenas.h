#pragma once
// The process's malloc arenas, capped at two. Without a cap each thread that allocates while
// the others do gets an arena of its own (up to eight a core), and what a media pipeline's
// streaming threads free stays in theirs: a page going from clip to clip grows by megabytes
// each time.
//
// glibc fixes its limit when a thread first needs a new arena beyond its eight-arena test, so
// the cap holds only when it is set before the process's threads start: a program calls it
// first thing in main(). Later calls keep the arenas already made. Any thread; idempotent.

namespace kavo {

constexpr int kMallocArenas = 2;

void capMallocArenas();

} // namespace kavo
