#pragma once

#include <functional>

namespace edgemark {

// The number of threads runInParallel works with, the calling thread included: at least 1.
int parallelThreads();

// Runs task(0) .. task(count - 1), each once, on the calling thread and on helper threads,
// and returns when all have ended. The helpers live as long as the application, so what a
// thread keeps for itself (Qt's font caches) stays warm from one call to the next. Tasks
// must not touch widgets. When tasks throw, the exception of the lowest-numbered one is
// rethrown here once all have ended.
void runInParallel(int count, const std::function<void(int)> &task);

} // namespace edgemark
