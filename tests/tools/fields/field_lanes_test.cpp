// The lanes of atacor-fields: every item of every batch is worked once, by a
// lane whose state was made in the same thread, batches of any size follow
// one another (none, one, more than the lanes, many), the caller reads what
// the lanes wrote once a batch is finished, and each lane's state is ended
// in its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tools/fields/field_lanes.h"

namespace atacor::fields {
namespace {

TEST(FieldLanes, EveryItemOnceByALaneInItsOwnThread) {
  constexpr int kLanes = 4;
  std::vector<std::thread::id> setUpIn(kLanes), tearDownIn(kLanes);
  std::vector<int> done;  // per item of the batch: how many times it was worked
  std::atomic<int> wrongThread{0};
  std::mutex laneThreadsMutex;
  std::set<std::thread::id> laneThreads;
  {
    Lanes lanes(
        kLanes,
        [&](int k) {
          setUpIn[static_cast<size_t>(k)] = std::this_thread::get_id();
          std::lock_guard<std::mutex> lock(laneThreadsMutex);
          laneThreads.insert(std::this_thread::get_id());
        },
        [&](int k, size_t item) {
          if (setUpIn[static_cast<size_t>(k)] != std::this_thread::get_id()) ++wrongThread;
          ++done[item];  // each item by one lane only: no two lanes write the same element
        },
        [&](int k) { tearDownIn[static_cast<size_t>(k)] = std::this_thread::get_id(); });
    for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}, size_t{0}, size_t{4097}}) {
      done.assign(count, 0);
      lanes.Begin(count);
      lanes.Finish();
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(done[i], 1) << "batch of " << count << ", item " << i;
    }
    // A batch begun and not finished is finished before the next begins,
    // and before the lanes end.
    done.assign(500, 0);
    lanes.Begin(500);
    lanes.Begin(0);
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 500);
    done.assign(700, 0);
    lanes.Begin(700);
  }
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), 700);
  EXPECT_EQ(wrongThread.load(), 0);
  EXPECT_EQ(laneThreads.size(), static_cast<size_t>(kLanes));
  EXPECT_EQ(laneThreads.count(std::this_thread::get_id()), 0u);
  EXPECT_EQ(tearDownIn, setUpIn);
}

}  // namespace
}  // namespace atacor::fields
