#include "crossing_parity.h"

#include <algorithm>
#include <cmath>

#include "predicates.h"

namespace glyphmesh {

// Monotone in v, so a band range taken from an edge's extent holds every point inside it.
int CrossingParity::Bands::Band(float v) const {
  const double at = (double(v) - low) * scale;
  if (!(at > 0)) return 0;
  return at >= count - 1 ? count - 1 : static_cast<int>(at);
}

void CrossingParity::Fill(Bands& bands, bool rows) {
  auto lowOf = [rows](const Segment& s) { return rows ? std::min(s.py, s.qy) : std::min(s.px, s.qx); };
  auto highOf = [rows](const Segment& s) { return rows ? std::max(s.py, s.qy) : std::max(s.px, s.qx); };
  bands = Bands{};
  if (segments_.empty()) {
    bands.start.assign(2, 0);
    return;
  }
  float low = lowOf(segments_[0]), high = highOf(segments_[0]);
  for (const Segment& s : segments_) {
    low = std::min(low, lowOf(s));
    high = std::max(high, highOf(s));
  }
  // Outline edges are short, so even narrow bands hold each in one or two of them.
  bands.count = std::max(1, static_cast<int>(4 * std::sqrt(double(segments_.size()))));
  bands.low = low;
  bands.scale = high > low ? bands.count / (double(high) - low) : 0;
  std::vector<uint32_t> sizes(bands.count + 1, 0);
  for (const Segment& s : segments_)
    for (int b = bands.Band(lowOf(s)), e = bands.Band(highOf(s)); b <= e; ++b) ++sizes[b + 1];
  for (int b = 0; b < bands.count; ++b) sizes[b + 1] += sizes[b];
  bands.start = sizes;
  bands.items.resize(sizes[bands.count]);
  for (uint32_t i = 0; i < segments_.size(); ++i)
    for (int b = bands.Band(lowOf(segments_[i])), e = bands.Band(highOf(segments_[i])); b <= e; ++b)
      bands.items[sizes[b]++] = i;
}

void CrossingParity::Build(const std::vector<std::vector<Vector3>>& polygons) {
  segments_.clear();
  for (const auto& list : polygons)
    for (size_t k = 0; k + 1 < list.size(); ++k)
      segments_.push_back({list[k].x, list[k].y, list[k + 1].x, list[k + 1].y});
  Fill(rows_, true);
  Fill(columns_, false);
}

bool CrossingParity::Inside(const Vector3& g) const {
  // The row count decides alone when it is even: the columns are then not walked.
  int plusX = 0, minusX = 0;
  const int row = rows_.Band(g.y);
  for (uint32_t k = rows_.start[row]; k < rows_.start[row + 1]; ++k) {
    const Segment& s = segments_[rows_.items[k]];
    if ((s.py > g.y) == (s.qy > g.y)) continue;
    const double o = Orient2d(s.px, s.py, s.qx, s.qy, g.x, g.y);
    if (o != 0) ((s.qy > s.py) == (o > 0) ? plusX : minusX)++;
  }
  if (std::min(plusX, minusX) % 2 != 1) return false;
  int plusY = 0, minusY = 0;
  const int column = columns_.Band(g.x);
  for (uint32_t k = columns_.start[column]; k < columns_.start[column + 1]; ++k) {
    const Segment& s = segments_[columns_.items[k]];
    if ((s.px > g.x) == (s.qx > g.x)) continue;
    const double o = Orient2d(s.px, s.py, s.qx, s.qy, g.x, g.y);
    if (o != 0) ((s.qx > s.px) == (o < 0) ? plusY : minusY)++;
  }
  return std::min(plusY, minusY) % 2 == 1;
}

}  // namespace glyphmesh
