#include "region.h"

#include <algorithm>

namespace platform::gdi {
namespace {

struct Span {
  LONG left, right;
  bool operator==(const Span&) const = default;
};

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// One band of a region: rectangles [begin, end) sharing top and bottom.
struct Band {
  LONG top, bottom;
  size_t begin, end;
};

std::vector<Band> BandsOf(const std::vector<RECT>& rects) {
  std::vector<Band> bands;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i;
    while (j < rects.size() && rects[j].top == rects[i].top) ++j;
    bands.push_back({rects[i].top, rects[i].bottom, i, j});
    i = j;
  }
  return bands;
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return false;
  }
}

// Combines two sorted lists of disjoint spans.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, int mode, std::vector<Span>& out) {
  out.clear();
  std::vector<LONG> edges;
  edges.reserve(2 * (a.size() + b.size()));
  for (const Span& s : a) edges.insert(edges.end(), {s.left, s.right});
  for (const Span& s : b) edges.insert(edges.end(), {s.left, s.right});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    LONG x0 = edges[k], x1 = edges[k + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    bool inA = ia < a.size() && a[ia].left <= x0;
    bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Apply(mode, inA, inB)) continue;
    if (!out.empty() && out.back().right == x0) out.back().right = x1;
    else out.push_back({x0, x1});
  }
}

void SpansOf(const std::vector<RECT>& rects, const Band* band, std::vector<Span>& out) {
  out.clear();
  if (!band) return;
  for (size_t i = band->begin; i < band->end; ++i) out.push_back({rects[i].left, rects[i].right});
}

// Appends a band, merging it into the band above when that one touches it with equal spans.
void AppendBand(std::vector<RECT>& rects, size_t& lastBandBegin, LONG top, LONG bottom,
                const std::vector<Span>& spans) {
  if (spans.empty()) return;
  size_t count = rects.size() - lastBandBegin;
  if (!rects.empty() && rects.back().bottom == top && count == spans.size()) {
    bool same = true;
    for (size_t i = 0; i < count && same; ++i)
      same = rects[lastBandBegin + i].left == spans[i].left && rects[lastBandBegin + i].right == spans[i].right;
    if (same) {
      for (size_t i = lastBandBegin; i < rects.size(); ++i) rects[i].bottom = bottom;
      return;
    }
  }
  lastBandBegin = rects.size();
  for (const Span& s : spans) rects.push_back({s.left, top, s.right, bottom});
}

}  // namespace

Region::Region(const RECT& rect) { setRect(rect); }

int Region::complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

size_t Region::firstBandBelow(int y) const {
  auto it = std::partition_point(rects_.begin(), rects_.end(), [y](const RECT& r) { return r.bottom <= y; });
  return static_cast<size_t>(it - rects_.begin());
}

bool Region::contains(int x, int y) const {
  for (size_t i = firstBandBelow(y); i < rects_.size() && rects_[i].top <= y; ++i) {
    if (x < rects_[i].left) return false;
    if (x < rects_[i].right) return true;
  }
  return false;
}

bool Region::intersects(const RECT& rect) const {
  if (EmptyRect(rect)) return false;
  bool hit = false;
  forEachIn(rect, [&hit](const RECT&) { hit = true; });
  return hit;
}

void Region::offset(int dx, int dy) {
  bool clamped = false;
  auto shift = [&clamped](LONG& v, int d) {
    int64_t moved = int64_t{v} + d;
    int64_t kept = std::clamp<int64_t>(moved, -kMaxRegionCoordinate, kMaxRegionCoordinate);
    clamped |= kept != moved;
    v = static_cast<LONG>(kept);
  };
  for (RECT& r : rects_) {
    shift(r.left, dx);
    shift(r.right, dx);
    shift(r.top, dy);
    shift(r.bottom, dy);
  }
  // Saturated edges may empty or join rectangles: rebuild the canonical form.
  if (clamped) *this = fromRects(std::move(rects_));
  else recomputeBounds();
}

void Region::setRect(const RECT& rect) {
  rects_.clear();
  if (!EmptyRect(rect)) rects_.push_back(rect);
  recomputeBounds();
  reindexBands();
}

void Region::unite(const RECT& rect) {
  if (EmptyRect(rect)) return;
  if (rects_.empty()) return setRect(rect);
  const RECT last = rects_.back();
  if (rect.top >= last.bottom) {
    // Below everything: a new band.
    prevBand_ = lastBand_;
    lastBand_ = rects_.size();
    rects_.push_back(rect);
  } else if (rect.bottom == last.bottom && rect.top >= last.top && rect.left >= last.right) {
    // Right of everything in the last rows: split the last band at rect.top, then extend it.
    if (rect.top > last.top) {
      size_t begin = lastBand_, end = rects_.size();
      for (size_t i = begin; i < end; ++i) {
        RECT lower = rects_[i];
        lower.top = rect.top;
        rects_[i].bottom = rect.top;
        rects_.push_back(lower);
      }
      prevBand_ = begin;
      lastBand_ = end;
    }
    RECT& tail = rects_.back();
    if (tail.right == rect.left) tail.right = rect.right;
    else rects_.push_back({rect.left, tail.top, rect.right, tail.bottom});
  } else {
    *this = combine(*this, Region(rect), RGN_OR);
    return;
  }
  coalesceLast();
  bounds_ = {std::min(bounds_.left, rect.left), bounds_.top, std::max(bounds_.right, rect.right),
             std::max(bounds_.bottom, rect.bottom)};
}

size_t Region::bandStartBefore(size_t index) const {
  if (index == 0) return 0;
  size_t i = index - 1;
  while (i > 0 && rects_[i - 1].top == rects_[index - 1].top) --i;
  return i;
}

void Region::reindexBands() {
  lastBand_ = bandStartBefore(rects_.size());
  prevBand_ = bandStartBefore(lastBand_);
}

// Merges the last band into the one above when they touch and have equal spans.
void Region::coalesceLast() {
  if (lastBand_ == 0) return;
  size_t count = rects_.size() - lastBand_;
  if (lastBand_ - prevBand_ != count || rects_[prevBand_].bottom != rects_[lastBand_].top) return;
  for (size_t i = 0; i < count; ++i)
    if (rects_[prevBand_ + i].left != rects_[lastBand_ + i].left ||
        rects_[prevBand_ + i].right != rects_[lastBand_ + i].right)
      return;
  LONG bottom = rects_.back().bottom;
  rects_.resize(lastBand_);
  for (size_t i = prevBand_; i < lastBand_; ++i) rects_[i].bottom = bottom;
  lastBand_ = prevBand_;
  prevBand_ = bandStartBefore(lastBand_);
}

Region Region::fromRects(std::vector<RECT> rects) {
  std::erase_if(rects, EmptyRect);
  Region result;
  std::sort(rects.begin(), rects.end(), [](const RECT& p, const RECT& q) { return p.top < q.top; });
  std::vector<LONG> edges;
  edges.reserve(2 * rects.size());
  for (const RECT& r : rects) edges.insert(edges.end(), {r.top, r.bottom});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // Sweeps the horizontal slabs between consecutive edges with the rectangles covering each.
  std::vector<RECT> active;
  std::vector<Span> spans;
  size_t next = 0, lastBand = 0;
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    LONG y0 = edges[k], y1 = edges[k + 1];
    std::erase_if(active, [y0](const RECT& r) { return r.bottom <= y0; });
    while (next < rects.size() && rects[next].top <= y0) active.push_back(rects[next++]);
    if (active.empty()) continue;
    spans.clear();
    for (const RECT& r : active) spans.push_back({r.left, r.right});
    std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) { return p.left < q.left; });
    size_t kept = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
      if (spans[i].left <= spans[kept].right) spans[kept].right = std::max(spans[kept].right, spans[i].right);
      else spans[++kept] = spans[i];
    }
    spans.resize(kept + 1);
    AppendBand(result.rects_, lastBand, y0, y1, spans);
  }
  result.recomputeBounds();
  result.reindexBands();
  return result;
}

void Region::intersect(const RECT& rect) { *this = combine(*this, Region(rect), RGN_AND); }

void Region::subtract(const RECT& rect) { *this = combine(*this, Region(rect), RGN_DIFF); }

Region Region::combine(const Region& a, const Region& b, int mode) {
  std::vector<Band> bandsA = BandsOf(a.rects_), bandsB = BandsOf(b.rects_);
  std::vector<LONG> edges;
  for (const Band& band : bandsA) edges.insert(edges.end(), {band.top, band.bottom});
  for (const Band& band : bandsB) edges.insert(edges.end(), {band.top, band.bottom});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  Region result;
  size_t ia = 0, ib = 0, lastBand = 0;
  std::vector<Span> spansA, spansB, spans;
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    LONG y0 = edges[k], y1 = edges[k + 1];
    while (ia < bandsA.size() && bandsA[ia].bottom <= y0) ++ia;
    while (ib < bandsB.size() && bandsB[ib].bottom <= y0) ++ib;
    const Band* inA = ia < bandsA.size() && bandsA[ia].top <= y0 ? &bandsA[ia] : nullptr;
    const Band* inB = ib < bandsB.size() && bandsB[ib].top <= y0 ? &bandsB[ib] : nullptr;
    if (!inA && !inB) continue;
    SpansOf(a.rects_, inA, spansA);
    SpansOf(b.rects_, inB, spansB);
    CombineSpans(spansA, spansB, mode, spans);
    AppendBand(result.rects_, lastBand, y0, y1, spans);
  }
  result.recomputeBounds();
  result.reindexBands();
  return result;
}

bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT &p = rects_[i], &q = other.rects_[i];
    if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom) return false;
  }
  return true;
}

void Region::recomputeBounds() {
  if (rects_.empty()) {
    bounds_ = {0, 0, 0, 0};
    return;
  }
  bounds_ = {rects_.front().left, rects_.front().top, rects_.front().right, rects_.back().bottom};
  for (const RECT& r : rects_) {
    bounds_.left = std::min(bounds_.left, r.left);
    bounds_.right = std::max(bounds_.right, r.right);
  }
}

std::shared_ptr<RegionObject> LookupRegion(HRGN handle) { return LookupGdiObjectAs<RegionObject>(handle); }

}  // namespace platform::gdi
