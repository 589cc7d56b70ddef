// Threads that answer the shares of a block of work beside the calling
// thread: started once, they wait between blocks, so a block costs a wake-up,
// not a thread start.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace atacor {

// Threads that answer shares 1.. of a block while the caller answers share 0.
class LaneThreads {
 public:
  // Starts up to count threads; fewer when the system refuses more.
  explicit LaneThreads(int count) {
    for (int i = 1; i <= count; ++i) {
      try {
        threads_.emplace_back([this, i] { Serve(i); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~LaneThreads() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  LaneThreads(const LaneThreads&) = delete;
  LaneThreads& operator=(const LaneThreads&) = delete;

  int Count() const { return static_cast<int>(threads_.size()); }

  // Runs job(i) for i = 0..parts-1, job(0) on the calling thread, and returns
  // when all are done; an exception of any job is thrown again here.
  void Run(int parts, const std::function<void(int)>& job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      parts_ = parts;
      remaining_ = parts - 1;
      failure_ = nullptr;
      ++generation_;
    }
    wake_.notify_all();
    std::exception_ptr own;
    try {
      job(0);
    } catch (...) {
      own = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return remaining_ == 0; });
    job_ = nullptr;
    if (own) std::rethrow_exception(own);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Serve(int index) {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (index >= parts_) continue;
      const std::function<void(int)>* job = job_;
      lock.unlock();
      std::exception_ptr failure;
      try {
        (*job)(index);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure && !failure_) failure_ = failure;
      if (--remaining_ == 0) done_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  int parts_ = 0;
  int remaining_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

}  // namespace atacor
