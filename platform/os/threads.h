// The engine's worker threads. Their number is the cores the process may run
// on, or the value of the environment variable KX_THREADS (1 gives the
// sequential engine); it is read once per process.
#pragma once

#include <functional>

namespace kx {

int engine_threads();

// Runs task(0) .. task(n - 1), each exactly once, on the engine's threads
// (the calling thread takes part) and returns when all have finished. Which
// thread runs a task and in what order is not fixed, so a task must depend
// only on its own index. An exception thrown by a task is rethrown here
// after all tasks have finished (the one of the lowest index). A task that
// calls parallel_for runs that loop itself.
void parallel_for(int n, const std::function<void(int)>& task);

}  // namespace kx
