// Lane threads: the items of a batch shared out among a fixed number of
// threads, each lane with state made in its own thread (a coordinate
// transformation, a raster session), while the caller reads the next batch.
#pragma once

#include <atomic>
#include <barrier>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace atacor::fields {

class Lanes {
 public:
  // Starts the lanes' threads; each first calls setUp(lane) in its thread
  // (one at a time), then work(lane, item) for each item it takes of every
  // batch, and when the lanes end, tearDown(lane).
  Lanes(int lanes, std::function<void(int)> setUp, std::function<void(int, std::size_t)> work,
        std::function<void(int)> tearDown);
  // Ends the lanes (after the batch begun) and their threads.
  ~Lanes();
  Lanes(const Lanes&) = delete;
  Lanes& operator=(const Lanes&) = delete;

  // Starts items 0 to count - 1 on the lanes and returns at once.
  void Begin(std::size_t count);
  // Returns when every item of the batch begun is done; their results are
  // then the caller's to read.
  void Finish();

 private:
  void Run(int lane);

  std::function<void(int)> setUp_;
  std::function<void(int, std::size_t)> work_;
  std::function<void(int)> tearDown_;
  std::barrier<> start_, end_;
  std::atomic<std::size_t> next_{0};
  std::size_t count_ = 0;
  bool stop_ = false;
  bool running_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace atacor::fields
