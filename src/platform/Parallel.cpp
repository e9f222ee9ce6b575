#include "platform/Parallel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace edgemark {

namespace {
// One call's shared state. Helpers that start after the caller has finished find it closed
// and leave at once, so the caller never waits for a helper that has not started.
struct Run {
    std::mutex lock;
    std::condition_variable idle;
    int active = 0;
    bool closed = false;
    std::atomic<int> next{0};
    int count = 0;
    const std::function<void(int)> *task = nullptr;
    std::vector<std::exception_ptr> failures; // by task number
};

void work(Run &run)
{
    for (int i = run.next++; i < run.count; i = run.next++) {
        try {
            (*run.task)(i);
        } catch (...) {
            run.failures[size_t(i)] = std::current_exception();
        }
    }
}

// The helpers' pool belongs to the application object, so its threads end while Qt is still
// there to clean up after them. Threads never expire between calls.
QThreadPool *helperPool()
{
    static std::mutex lock;
    static QPointer<QThreadPool> pool;
    const std::lock_guard<std::mutex> guard(lock);
    if (!pool) {
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return nullptr;
        pool = new QThreadPool(application);
        pool->setExpiryTimeout(-1);
        pool->setMaxThreadCount(std::max(1, parallelThreads() - 1));
    }
    return pool;
}
} // namespace

int parallelThreads()
{
    return std::max(1, QThread::idealThreadCount());
}

void runInParallel(int count, const std::function<void(int)> &task)
{
    if (count <= 0)
        return;
    const auto run = std::make_shared<Run>();
    run->count = count;
    run->task = &task;
    run->failures.resize(size_t(count));

    const int helpers = std::min(count, parallelThreads()) - 1;
    QThreadPool *pool = helpers > 0 ? helperPool() : nullptr;
    for (int i = 0; pool && i < helpers; ++i) {
        try {
            pool->start([run] {
                {
                    const std::lock_guard<std::mutex> guard(run->lock);
                    if (run->closed)
                        return;
                    ++run->active;
                }
                work(*run);
                const std::lock_guard<std::mutex> guard(run->lock);
                if (--run->active == 0)
                    run->idle.notify_all();
            });
        } catch (...) {
            break; // fewer helpers do the same work
        }
    }
    work(*run);
    {
        std::unique_lock<std::mutex> guard(run->lock);
        run->closed = true;
        run->idle.wait(guard, [&] { return run->active == 0; });
    }
    for (const std::exception_ptr &failure : run->failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace edgemark
