#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace demo {

// The server's task queue: each accepted connection runs on a thread of its own, up to
// `maxThreads` at once. A fixed pool hands a connection to a worker for as long as the client
// keeps it open or keeps sending its headers, so a handful of idle or slow clients used to hold
// every worker while a real request waited. Threads start when connections need them and stay
// for the next ones; past the limit, connections wait their turn.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t maxThreads) : maxThreads_(maxThreads) {}
  ConnectionThreads(const ConnectionThreads&) = delete;
  ConnectionThreads& operator=(const ConnectionThreads&) = delete;
  ~ConnectionThreads() override;

  void enqueue(std::function<void()> job) override;
  // Runs the jobs still waiting (each closes its connection), then ends every thread.
  void shutdown() override;

  std::size_t ThreadCount() const;

 private:
  void Work();

  const std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace demo
