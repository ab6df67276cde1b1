#include "renderer_common/mask_marking.h"

#include <algorithm>

namespace {

// One row or column of the image: element i lies at base[i * pitch].
struct Line {
  int length;
  int pitch;
};

int LastOffset(int radius, int step) { return -radius + ((2 * radius) / step) * step; }

// Sums of `values` over positions lo, lo + s, ... hi, clipped to the line, from strided
// prefix sums (prefix[i] = values[i] + prefix[i - s]).
class StridedSums {
 public:
  StridedSums(int length, int step) : prefix_(static_cast<size_t>(length)), step_(step) {}
  void Reset(int length, int step) {
    prefix_.resize(static_cast<size_t>(length));
    step_ = step;
  }
  template <typename Get>
  void Build(Get value) {
    const int n = static_cast<int>(prefix_.size());
    for (int i = 0; i < n; ++i) prefix_[i] = value(i) + (i >= step_ ? prefix_[i - step_] : 0);
  }
  int Sum(int lo, int hi) const {
    const int n = static_cast<int>(prefix_.size());
    if (lo < 0) lo += ((-lo + step_ - 1) / step_) * step_;
    if (hi > n - 1) hi -= ((hi - (n - 1) + step_ - 1) / step_) * step_;
    if (lo > hi) return 0;
    return prefix_[hi] - (lo >= step_ ? prefix_[lo - step_] : 0);
  }
  // Number of lattice positions lo, lo + s, ... hi inside the line.
  int Inside(int lo, int hi) const {
    const int n = static_cast<int>(prefix_.size());
    if (lo < 0) lo += ((-lo + step_ - 1) / step_) * step_;
    if (hi > n - 1) hi -= ((hi - (n - 1) + step_ - 1) / step_) * step_;
    return lo > hi ? 0 : (hi - lo) / step_ + 1;
  }

 private:
  std::vector<int> prefix_;
  int step_;
};

// out[x] = 1 where some source p reaches x: clamp(p + d) = x for an offset d of the window.
void DilateLine(const uint8_t* in, uint8_t* out, Line line, int radius, int step, StridedSums& sums) {
  const int n = line.length;
  const int last = LastOffset(radius, step);
  sums.Reset(n, step);
  sums.Build([&](int i) { return in[static_cast<size_t>(i) * line.pitch] ? 1 : 0; });
  bool low = false, high = false;  // some source is pulled onto the first / last element
  for (int p = 0; p < n; ++p) {
    if (!in[static_cast<size_t>(p) * line.pitch]) continue;
    low = low || p - radius <= 0;
    high = high || p + last >= n - 1;
  }
  for (int x = 0; x < n; ++x) {
    bool hit = sums.Sum(x - last, x + radius) > 0;
    if (x == 0) hit = hit || low;
    if (x == n - 1) hit = hit || high;
    out[static_cast<size_t>(x) * line.pitch] = hit ? 1 : 0;
  }
}

}  // namespace

void MarkMaskSquare(uint8_t* mask, uint8_t bit, int x, int y, int width, int height, int radius, int step) {
  if (step <= 0) step = 1;
  for (int dy = -radius; dy <= radius; dy += step) {
    const int row = std::min(std::max(y + dy, 0), height - 1);
    for (int dx = -radius; dx <= radius; dx += step) {
      const int column = std::min(std::max(x + dx, 0), width - 1);
      mask[static_cast<size_t>(row) * width + column] |= bit;
    }
  }
}

void MarkMaskSquares(uint8_t* mask, uint8_t bit, const uint8_t* sources, int width, int height, int radius,
                     int step) {
  if (width <= 0 || height <= 0 || radius < 0) return;
  if (step <= 0) step = 1;
  const size_t count = static_cast<size_t>(width) * height;
  // Scratch kept between calls: the passes run once per render, on one thread per plug-in.
  static std::vector<uint8_t> rows, marks;
  static StridedSums sums(0, 1);
  rows.resize(count);
  marks.resize(count);
  for (int y = 0; y < height; ++y) {
    const size_t start = static_cast<size_t>(y) * width;
    DilateLine(sources + start, rows.data() + start, {width, 1}, radius, step, sums);
  }
  for (int x = 0; x < width; ++x) DilateLine(rows.data() + x, marks.data() + x, {height, width}, radius, step, sums);
  for (size_t i = 0; i < count; ++i) {
    if (marks[i]) mask[i] |= bit;
  }
}

void CountWindowBits(WindowCounts& counts, const uint8_t* mask, uint8_t bit, int width, int height, int radius,
                     int step) {
  counts.width = width;
  if (width <= 0 || height <= 0 || radius < 0) {
    counts.marked.clear();
    return;
  }
  if (step <= 0) step = 1;
  const size_t count = static_cast<size_t>(width) * height;
  const int last = LastOffset(radius, step);
  static std::vector<int> rowSums;
  rowSums.resize(count);
  counts.marked.resize(count);
  counts.insideAcross.resize(static_cast<size_t>(width));
  counts.insideDown.resize(static_cast<size_t>(height));
  static StridedSums across(0, 1), down(0, 1);
  across.Reset(width, step);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = mask + static_cast<size_t>(y) * width;
    across.Build([&](int i) { return (row[i] & bit) ? 1 : 0; });
    for (int x = 0; x < width; ++x) rowSums[static_cast<size_t>(y) * width + x] = across.Sum(x - radius, x + last);
  }
  for (int x = 0; x < width; ++x) counts.insideAcross[x] = across.Inside(x - radius, x + last);
  down.Reset(height, step);
  for (int x = 0; x < width; ++x) {
    down.Build([&](int i) { return rowSums[static_cast<size_t>(i) * width + x]; });
    for (int y = 0; y < height; ++y) counts.marked[static_cast<size_t>(y) * width + x] = down.Sum(y - radius, y + last);
  }
  for (int y = 0; y < height; ++y) counts.insideDown[y] = down.Inside(y - radius, y + last);
}
