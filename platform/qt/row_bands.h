// Large fills shared out among processors. Writing the 33 MB of a 3840 x 2160
// picture once takes one core well over a millisecond, bound by how fast one
// core can stream to memory, while several cores together stream two to
// three times as fast. A fill of many rows is therefore cut into bands of
// whole 64-row blocks (so that two bands never write one word of a mask of
// one bit a pixel, whatever the stride), run at once: one on the calling
// thread, the others on a few helper threads kept for the process's life.
// Each band's pixels are the ones the whole fill would write, so the picture
// is the same however many bands there are.
#pragma once

#include <functional>

namespace atacor::pixels {

// Rows to share out: fills of fewer pixels stay on the calling thread.
inline constexpr long long kBandedFill = 1LL << 21;

// Calls band(first, end) for consecutive row ranges covering top .. bottom-1,
// at once on up to four processors this process may run on when the fill
// covers at least kBandedFill pixels, else once for the whole range; returns
// when every call has returned.
void ForRowBands(int top, int bottom, long long pixels, const std::function<void(int first, int end)>& band);

}  // namespace atacor::pixels
