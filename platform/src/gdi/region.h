// Regions as Y-X banded rectangle lists: rectangles sorted by top then left; rectangles of one
// band share top and bottom, do not touch one another; vertically adjacent bands with equal
// spans are merged. The form is canonical, so equal areas have equal lists.
#pragma once

#include <memory>
#include <vector>

#include "gdi_object.h"

namespace platform::gdi {

// Region coordinates stay within ±2^27: data beyond it are refused, offsets saturate at it.
inline constexpr LONG kMaxRegionCoordinate = LONG{1} << 27;

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);
  // The union of any rectangles, in any order, built in one sweep.
  static Region fromRects(std::vector<RECT> rects);

  const std::vector<RECT>& rects() const { return rects_; }
  const RECT& bounds() const { return bounds_; }
  bool empty() const { return rects_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int complexity() const;

  bool contains(int x, int y) const;
  bool intersects(const RECT& rect) const;
  // Moves the region; coordinates saturate at ±kMaxRegionCoordinate.
  void offset(int dx, int dy);
  void setRect(const RECT& rect);
  // Adds a rectangle; rectangles added row by row, left to right, cost O(1) each (amortised
  // over a row, whose end may compare it with the row above).
  void unite(const RECT& rect);
  void intersect(const RECT& rect);
  void subtract(const RECT& rect);

  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
  static Region combine(const Region& a, const Region& b, int mode);
  bool operator==(const Region& other) const;

  // Calls visit(rect) for every rectangle of the region overlapping clip, clipped to it.
  template <typename Visit>
  void forEachIn(const RECT& clip, Visit&& visit) const;
  // Index of the first rectangle whose band ends below y.
  size_t firstBandBelow(int y) const;

 private:
  void recomputeBounds();
  // Finds the starts of the last two bands after a bulk change.
  void reindexBands();
  size_t bandStartBefore(size_t index) const;
  void coalesceLast();
  std::vector<RECT> rects_;
  RECT bounds_{0, 0, 0, 0};
  size_t lastBand_ = 0;  // where the last band starts
  size_t prevBand_ = 0;  // where the band before it starts (when lastBand_ > 0)
};

template <typename Visit>
void Region::forEachIn(const RECT& clip, Visit&& visit) const {
  for (size_t i = firstBandBelow(clip.top); i < rects_.size(); ++i) {
    const RECT& r = rects_[i];
    if (r.top >= clip.bottom) break;
    RECT piece{r.left > clip.left ? r.left : clip.left, r.top > clip.top ? r.top : clip.top,
               r.right < clip.right ? r.right : clip.right, r.bottom < clip.bottom ? r.bottom : clip.bottom};
    if (piece.left < piece.right && piece.top < piece.bottom) visit(piece);
  }
}

struct RegionObject : GdiObject {
  Region region;
  DWORD objectType() const override { return OBJ_REGION; }
};

std::shared_ptr<RegionObject> LookupRegion(HRGN handle);

}  // namespace platform::gdi
