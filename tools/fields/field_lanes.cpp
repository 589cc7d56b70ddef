// Two barriers, each met by every lane and the caller: after the first the
// lanes take items by a shared counter, after the second the caller reads
// what they wrote (a barrier orders what comes before it in each thread
// before what comes after it in any).
#include "tools/fields/field_lanes.h"

#include <mutex>
#include <utility>

namespace atacor::fields {

Lanes::Lanes(int lanes, std::function<void(int)> setUp, std::function<void(int, std::size_t)> work,
             std::function<void(int)> tearDown)
    : setUp_(std::move(setUp)),
      work_(std::move(work)),
      tearDown_(std::move(tearDown)),
      start_(lanes + 1),
      end_(lanes + 1) {
  threads_.reserve(static_cast<std::size_t>(lanes));
  for (int lane = 0; lane < lanes; ++lane) threads_.emplace_back([this, lane] { Run(lane); });
}

Lanes::~Lanes() {
  Finish();
  stop_ = true;
  start_.arrive_and_wait();
  for (std::thread& thread : threads_) thread.join();
}

void Lanes::Begin(std::size_t count) {
  Finish();
  count_ = count;
  next_.store(0, std::memory_order_relaxed);
  running_ = true;
  start_.arrive_and_wait();
}

void Lanes::Finish() {
  if (!running_) return;
  end_.arrive_and_wait();
  running_ = false;
}

void Lanes::Run(int lane) {
  static std::mutex oneAtATime;
  {
    std::lock_guard<std::mutex> lock(oneAtATime);
    setUp_(lane);
  }
  for (;;) {
    start_.arrive_and_wait();
    if (stop_) {
      std::lock_guard<std::mutex> lock(oneAtATime);
      tearDown_(lane);
      return;
    }
    for (std::size_t item; (item = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) work_(lane, item);
    end_.arrive_and_wait();
  }
}

}  // namespace atacor::fields
