#include "security/worker_pool.h"

#include <sys/resource.h>
#include <unistd.h>

namespace avilune::server {

namespace {

// Below the request threads (nice 0) but not starved.
constexpr int workerNiceness = 5;

} // namespace

WorkerPool::WorkerPool(std::size_t threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
    for (std::size_t i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

WorkerPool::Reservation WorkerPool::reserve() {
    std::lock_guard lock(mutex_);
    if (admitted_ >= maxWaiting_) {
        throw Busy();
    }
    ++admitted_;
    return Reservation(this);
}

void WorkerPool::cancel() {
    std::lock_guard lock(mutex_);
    --admitted_;
}

void WorkerPool::enqueue(Reservation reservation, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // The reserved place now belongs to the queued job.
        reservation.pool_ = nullptr;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::work() {
    // On Linux a thread's niceness is its own, so this leaves the request threads alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), workerNiceness);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            --admitted_;
        }
        job();
    }
}

} // namespace avilune::server
