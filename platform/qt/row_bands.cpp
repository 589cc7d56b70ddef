#include "platform/qt/row_bands.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace atacor::pixels {

namespace {

constexpr int kMostBands = 4;
constexpr int kBlock = 64;  // rows

// Processors this process may run on (its affinity, as taskset sets it).
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

// Helper threads taking bands from one queue. A caller waits only for its
// own bands and takes queued ones itself while it waits, so that it never
// waits on helpers busy with other callers' fills.
class BandPool {
 public:
  explicit BandPool(int helpers) {
    for (int k = 0; k < helpers; ++k) threads_.emplace_back([this] { Serve(); });
  }
  ~BandPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Run(std::vector<std::function<void()>>& bands) {
    struct Done {
      int left;
      std::condition_variable all;
    } done{static_cast<int>(bands.size()) - 1, {}};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t k = 1; k < bands.size(); ++k)
        queue_.push_back([&done, &band = bands[k], this] {
          band();
          std::lock_guard<std::mutex> finished(mutex_);
          if (--done.left == 0) done.all.notify_all();
        });
    }
    wake_.notify_all();
    bands[0]();
    std::unique_lock<std::mutex> lock(mutex_);
    while (done.left > 0) {
      if (!queue_.empty()) {
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task();
        lock.lock();
        continue;
      }
      done.all.wait(lock);
    }
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      std::function<void()> task = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

void ForRowBands(int top, int bottom, long long pixels, const std::function<void(int first, int end)>& band) {
  if (top >= bottom) return;
  static const int processors = UsableProcessors();
  const int blocks = (bottom - 1) / kBlock - top / kBlock + 1;
  const int count = std::min({processors, kMostBands, blocks});
  if (pixels < kBandedFill || count < 2) {
    band(top, bottom);
    return;
  }
  static BandPool pool(kMostBands - 1);
  // Band k starts at a block boundary: top, then the blocks shared out evenly.
  std::vector<std::function<void()>> bands;
  const int firstBlock = top / kBlock;
  int start = top;
  for (int k = 0; k < count; ++k) {
    const int end = k + 1 == count ? bottom : std::max(start, (firstBlock + (blocks * (k + 1)) / count) * kBlock);
    if (end > start) bands.push_back([&band, start, end] { band(start, end); });
    start = end;
  }
  if (bands.size() < 2) {
    band(top, bottom);
    return;
  }
  pool.Run(bands);
}

}  // namespace atacor::pixels
