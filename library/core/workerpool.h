#pragma once
// Loops over independent pieces of work (record ranges of a recording, channel blocks, rows of a
// product) spread over a set of worker threads that lives as long as the process. Each piece
// writes its own part of the result and is computed the same way on any thread, so the result
// does not depend on the number of threads. One loop runs at a time: a loop asked for while
// another runs (another thread's, or from inside a piece) runs its pieces on its caller alone.

#include "vorna_export.h"

#include <functional>

namespace vornaIo {

// The processors the calling thread may run on, at least 1: on Linux the count in its CPU
// affinity mask (what taskset or a batch system's cpuset left the process), not the machine's
// processor count, so that work started under a restriction does not start more threads than
// it has processors. The rule every thread count of the library and the program starts from.
VORNA_EXPORT int usableProcessors();

// The threads a loop uses when its caller does not say: the count set by setWorkerThreads,
// else usableProcessors().
VORNA_EXPORT int workerThreads();
// 0 (or less) goes back to usableProcessors().
VORNA_EXPORT void setWorkerThreads(int threads);

// task(0) .. task(tasks - 1), each once, on up to `threads` threads, the caller's among them;
// returns when all have finished. An exception thrown by a piece is rethrown here once every
// piece has finished or been skipped (the pieces not yet started are skipped).
VORNA_EXPORT void parallelFor(int tasks, int threads, const std::function<void(int)>& task);

} // namespace vornaIo
