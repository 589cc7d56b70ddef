// Timing of repeated work, for atacor-cli render --repeat and the benchmarks:
// how long one call takes and the median of several.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace atacor {

// Milliseconds that work() takes, by the steady clock.
template <typename Work>
double MillisecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The middle value, the mean of the two middle ones for an even count; 0 for none.
inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace atacor
