/*
 * Runs queued jobs on threads started on demand and kept for reuse; one mutex guards the queue,
 * the thread list, the idle count and the stop flag.
 */
#include "ConnectionThreads.h"

#include <system_error>

namespace demo {

ConnectionThreads::~ConnectionThreads() { shutdown(); }

void ConnectionThreads::enqueue(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  // A notified thread stays in idle_ until it wakes, so waiting jobs are compared with it: two
  // jobs and one idle thread (2 > 1) start another.
  if (jobs_.size() > idle_ && threads_.size() < maxThreads_) {
    try {
      threads_.emplace_back(&ConnectionThreads::Work, this);
    } catch (const std::system_error&) {
      // Out of threads for now: the job waits for one that is running.
    }
  }
  wake_.notify_one();
}

void ConnectionThreads::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The joins below must run without the lock, which workers need to finish; a repeated call
    // finds an empty list.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& thread : threads) thread.join();
}

std::size_t ConnectionThreads::ThreadCount() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void ConnectionThreads::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    // Only stopping_ can end the wait with an empty queue, so waiting jobs are run before a thread
    // ends.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace demo
