#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// The main thread's queue of work handed over by other threads. It is shared with the threads
// that post to it, so that work posted after the runtime has gone is dropped, not run.
class NoticeQueue {
 public:
  // Thread-safe. Once the queue is closed the work is dropped.
  void post(std::function<void()> work) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      work_.push_back(std::move(work));
      if (wake_) wake_();
    }
    posted_.notify_all();
  }

  // Run on the posting thread at each post: how a host asleep between ticks learns of work. It
  // runs under the queue's lock, so that once a new wake is set the old one runs no more; it
  // must not post.
  void setWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
  }

  bool empty() {
    std::lock_guard lock(mutex_);
    return work_.empty();
  }

  std::vector<std::function<void()>> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(work_, {});
  }

  // Waits until work is queued or the deadline passes.
  void waitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    posted_.wait_until(lock, deadline, [this] { return !work_.empty() || closed_; });
  }

  void close() {
    std::vector<std::function<void()>> dropped;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      dropped.swap(work_);
    }
    posted_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> work_;
  std::function<void()> wake_;
  bool closed_ = false;
};

}  // namespace engine
