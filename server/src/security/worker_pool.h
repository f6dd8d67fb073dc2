#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace avilune::server {

// A few threads at lowered scheduling priority for CPU-heavy work. Request threads
// hand their job over and wait, so the scheduler prefers the cheap requests
// (profile reads, checklist files) that arrive meanwhile. At most maxWaiting jobs
// queue; beyond that run() refuses at once, so waiting callers can never take up
// every request thread.
class WorkerPool {
public:
    class Busy : public std::runtime_error {
    public:
        Busy() : std::runtime_error("all workers busy") {}
    };

    // A place in the queue held before the job is known, so a caller can learn that the
    // pool is busy before it does anything that cannot be undone. Given back unused
    // when dropped.
    class Reservation {
    public:
        explicit Reservation(WorkerPool* pool) : pool_(pool) {}
        Reservation(Reservation&& other) noexcept : pool_(std::exchange(other.pool_, nullptr)) {}
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation() {
            if (pool_) {
                pool_->cancel();
            }
        }

    private:
        friend class WorkerPool;
        WorkerPool* pool_;
    };

    WorkerPool(std::size_t threads, std::size_t maxWaiting);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Throws Busy when maxWaiting jobs are already queued or reserved.
    Reservation reserve();

    template <typename Job> auto run(Reservation reservation, Job job) -> decltype(job()) {
        // Shared so the worker, not the waiting caller, releases the task last.
        auto task = std::make_shared<std::packaged_task<decltype(job())()>>(std::move(job));
        auto result = task->get_future();
        enqueue(std::move(reservation), [task] { (*task)(); });
        return result.get();
    }
    template <typename Job> auto run(Job job) -> decltype(job()) { return run(reserve(), std::move(job)); }

private:
    void enqueue(Reservation reservation, std::function<void()> job);
    void cancel();
    void work();

    std::size_t maxWaiting_;
    // Jobs queued plus places reserved.
    std::size_t admitted_ = 0;

    std::vector<std::thread> threads_;
    std::deque<std::function<void()>> jobs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

} // namespace avilune::server
