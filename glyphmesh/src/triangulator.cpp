#include "triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "predicates.h"

namespace glyphmesh {
namespace {

constexpr double kFrameScale = 1.6;
// Circles of triangles flatter than this (sine of the smallest angle) are not trusted to
// reject a point by distance; the exact test decides for them.
constexpr double kFilterMinSine = 1e-4;
constexpr double kFilterMargin = 1e-6;

uint64_t EdgeKey(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

// ---- VertexPool ----------------------------------------------------------------------

int VertexPool::Add(const Vector3& p) {
  int slot;
  if (!free_.empty()) {
    slot = free_.front();
    free_.erase(free_.begin());
  } else {
    slot = Size();
    positions_.emplace_back();
    uses_.push_back(0);
  }
  ++uses_[slot];
  positions_[slot] = p;
  return slot;
}

void VertexPool::Set(int slot, const Vector3& p) {
  if (slot >= Size()) Resize(slot + 1);
  if (uses_[slot] == 0) uses_[slot] = 1;
  positions_[slot] = p;
}

void VertexPool::Resize(int size) {
  positions_.resize(size);
  uses_.resize(size, 0);
}

void VertexPool::Clear() {
  positions_.clear();
  uses_.clear();
  free_.clear();
}

// ---- Triangulator --------------------------------------------------------------------

void Triangulator::Reset() {
  pool_.Clear();
  pool_.Resize(kFrameSlots);
  polygons_.clear();
  triangles_.clear();
  reach_.clear();
  alive_.clear();
  around_.clear();
  adjacency_ = false;
  links_.clear();
  born_.clear();
  freeSlots_.clear();
  visited_.clear();
  member_.clear();
  births_ = insertion_ = 0;
  latest_ = -1;
  live_ = 0;
  scanOnly_ = false;
}

void Triangulator::Load(const std::vector<std::vector<Vector3>>& polygons) {
  // A point that repeats one already loaded shares its slot, so the triangulation never
  // sees two vertices at one place.
  KeyTable& slots = loaded_;
  size_t total = 0;
  for (const auto& points : polygons) total += points.size();
  slots.Reset(total);
  for (const auto& points : polygons) {
    std::vector<int32_t> list;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      if (points[i] == points[(i + 1) % n] && n > 1) continue;
      const uint64_t key = PointKey(points[i]);
      int32_t slot = slots.Get(key);
      if (slot < 0) {
        slot = pool_.Add(points[i]);
        slots.Insert(key, slot);
      }
      if (list.empty() || list.back() != slot) list.push_back(slot);
    }
    if (list.size() > 1 && list.front() == list.back()) list.pop_back();
    if (!list.empty()) list.push_back(list.front());
    polygons_.push_back(std::move(list));
  }
}

double Triangulator::Orient(int a, int b, int c) const {
  const Vector3 &p = pool_.Get(a), &q = pool_.Get(b), &r = pool_.Get(c);
  return Orient2d(p.x, p.y, q.x, q.y, r.x, r.y);
}

void Triangulator::MakeFrame() {
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool any = false;
  for (int slot = kFrameSlots; slot < pool_.Size(); ++slot) {
    if (!pool_.InUse(slot)) continue;
    const Vector3& p = pool_.Get(slot);
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    minY = any ? std::min(minY, p.y) : p.y;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
  const double cx = (double(minX) + maxX) / 2, cy = (double(minY) + maxY) / 2;
  double ex = double(maxX) - minX, ey = double(maxY) - minY;
  // A frame must enclose an area even around collinear points.
  if (ex == 0) ex = ey;
  if (ey == 0) ey = ex;
  if (ex == 0) ex = ey = 1;
  const double hx = kFrameScale * ex, hy = kFrameScale * ey;
  pool_.Set(0, {float(cx - hx), float(cy - hy), 0});
  pool_.Set(1, {float(cx - hx), float(cy + hy), 0});
  pool_.Set(2, {float(cx + hx), float(cy + hy), 0});
  pool_.Set(3, {float(cx + hx), float(cy - hy), 0});
}

CapTriangle Triangulator::MakeTriangle(int a, int b, int c, bool withCircle) const {
  const int size = pool_.Size();
  if (a < 0 || b < 0 || c < 0 || a >= size || b >= size || c >= size) throw std::invalid_argument("TriUpdateSMCC");
  CapTriangle t;
  t.v[0] = a;
  t.v[1] = b;
  t.v[2] = c;
  if (withCircle) {
    const Vector3 &p = pool_.Get(a), &q = pool_.Get(b), &r = pool_.Get(c);
    const double bx = double(q.x) - p.x, by = double(q.y) - p.y, cx = double(r.x) - p.x, cy = double(r.y) - p.y;
    const double d = 2 * Cross(bx, by, cx, cy);
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    t.centreX = p.x + ux;
    t.centreY = p.y + uy;
    t.radiusSquared = ux * ux + uy * uy;
    const double bcx = cx - bx, bcy = cy - by;
    const double longest = std::max({b2, c2, bcx * bcx + bcy * bcy});
    t.filter = std::isfinite(t.radiusSquared) && std::fabs(d) / 2 >= kFilterMinSine * longest;
  }
  return t;
}

Triangulator::Reach Triangulator::ReachOf(const CapTriangle& t) {
  // Triangles whose circle is not trusted are always tested exactly (so is a NaN distance).
  return {t.centreX, t.centreY,
          t.filter ? t.radiusSquared * (1 + kFilterMargin) : std::numeric_limits<double>::infinity()};
}

// Only edge recovery adds triangles this way, after Settle().
void Triangulator::AddTriangle(int a, int b, int c, bool withCircle) {
  const CapTriangle t = MakeTriangle(a, b, c, withCircle);
  triangles_.push_back(t);
  alive_.push_back(1);
  if (adjacency_) {
    const int index = static_cast<int>(triangles_.size()) - 1;
    if (static_cast<int>(around_.size()) < pool_.Size()) around_.resize(pool_.Size());
    for (int k = 0; k < 3; ++k) around_[t.v[k]].push_back(index);
  }
}

void Triangulator::RemoveTriangle(int index) {
  alive_[index] = 0;
  if (!adjacency_) return;
  for (int k = 0; k < 3; ++k) {
    auto& list = around_[triangles_[index].v[k]];
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
  }
}

bool Triangulator::Triangulate() {
  if (!pool_.InUse(kFrameSlots)) return false;
  MakeFrame();
  fanStart_.assign(pool_.Size(), -1);
  bool first = true;
  for (int slot = kFrameSlots; slot < pool_.Size(); ++slot) {
    if (!pool_.InUse(slot)) continue;
    if (first) {
      StartFan(slot);
      first = false;
      continue;
    }
    InsertPoint(slot);
  }
  Settle();
  RecoverEdges();
  RemoveOutside();
  return true;
}

// ---- Forcing the polygon edges in --------------------------------------------------

int Triangulator::TriangleWithEdge(int from, int to) const {
  if (from < 0 || from >= static_cast<int>(around_.size())) return -1;
  for (int index : around_[from]) {
    const CapTriangle& t = triangles_[index];
    for (int k = 0; k < 3; ++k) {
      if (t.v[k] == from && t.v[(k + 1) % 3] == to) return index;
    }
  }
  return -1;
}

// The triangle (v, w1, w2) around v whose far edge the segment v->s crosses strictly
// inside, or -1; `onSegment` receives a vertex lying exactly on the segment, if any.
int Triangulator::FindCrossed(int v, int s, int& w1, int& w2, int& onSegment) const {
  onSegment = -1;
  const Vector3 &pv = pool_.Get(v), &ps = pool_.Get(s);
  auto between = [&](int w) {
    const Vector3& pw = pool_.Get(w);
    const double dx = double(ps.x) - pv.x, dy = double(ps.y) - pv.y;
    const double along = (double(pw.x) - pv.x) * dx + (double(pw.y) - pv.y) * dy;
    return along > 0 && along < dx * dx + dy * dy;
  };
  for (int index : around_[v]) {
    const CapTriangle& t = triangles_[index];
    int k = 0;
    while (k < 3 && t.v[k] != v) ++k;
    if (k == 3) continue;
    const int a = t.v[(k + 1) % 3], b = t.v[(k + 2) % 3];
    const double oa = Orient(v, s, a), ob = Orient(v, s, b);
    if (oa == 0 && between(a)) onSegment = a;
    if (ob == 0 && between(b)) onSegment = b;
    if (!((oa > 0 && ob < 0) || (oa < 0 && ob > 0))) continue;
    if (Orient(a, b, s) <= 0) continue;  // s on v's side of the far edge, or on it
    w1 = a;
    w2 = b;
    return index;
  }
  return -1;
}

void Triangulator::RecoverEdge(int polygon, int position) {
  std::vector<int32_t>& list = polygons_[polygon];
  const int s = list[position + 1];
  int v = list[position];
  // Every step inserts a point or walks to a vertex nearer s; the cap only guards
  // against a walk that rounding has turned back on itself.
  const int cap = 4 * (static_cast<int>(triangles_.size()) + pool_.Size()) + 16;
  for (int step = 0; step < cap; ++step) {
    if (TriangleWithEdge(v, s) >= 0 || TriangleWithEdge(s, v) >= 0) return;
    int w1 = -1, w2 = -1, onSegment = -1;
    const int crossed = FindCrossed(v, s, w1, w2, onSegment);
    int through = onSegment;
    if (crossed >= 0) {
      const int other = TriangleWithEdge(w2, w1);
      if (other < 0) return;
      const CapTriangle& o = triangles_[other];
      int k = 0;
      while (k < 3 && o.v[k] != w2) ++k;
      const int far = o.v[(k + 2) % 3];
      const Vector3 &pv = pool_.Get(v), &ps = pool_.Get(s), &a = pool_.Get(w1), &b = pool_.Get(w2);
      const double sx = double(ps.x) - pv.x, sy = double(ps.y) - pv.y;
      const double d1 = Cross(sx, sy, double(a.x) - pv.x, double(a.y) - pv.y);
      const double d2 = Cross(sx, sy, double(b.x) - pv.x, double(b.y) - pv.y);
      const double t = d1 / (d1 - d2);
      const Vector3 x{float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y)), 0};
      if (x == a || x == b) {
        // The crossing rounds onto an end of the edge: the segment passes through it.
        through = x == a ? w1 : w2;
      } else {
        const int slot = pool_.Add(x);
        RemoveTriangle(crossed);
        RemoveTriangle(other);
        AddTriangle(v, w1, slot, false);
        AddTriangle(v, slot, w2, false);
        AddTriangle(far, w2, slot, false);
        AddTriangle(far, slot, w1, false);
        list.insert(list.begin() + position + 1, slot);
        ++position;
        if (far == s) return;
        v = slot;
        continue;
      }
    }
    if (through < 0) return;  // the edge stays missing
    list.insert(list.begin() + position + 1, through);
    ++position;
    v = through;
  }
}

void Triangulator::RecoverEdges() {
  KeyTable& present = present_;
  present.Reset(3 * triangles_.size());
  for (const CapTriangle& t : triangles_) {
    for (int k = 0; k < 3; ++k) present.Insert(EdgeKey(t.v[k], t.v[(k + 1) % 3]), 0);
  }
  struct Missing {
    int32_t from, to;
  };
  std::vector<Missing> missing;
  for (const auto& list : polygons_) {
    for (size_t k = 0; k + 1 < list.size(); ++k) {
      if (present.Get(EdgeKey(list[k], list[k + 1])) < 0) missing.push_back({list[k], list[k + 1]});
    }
  }
  if (missing.empty()) return;
  std::stable_sort(missing.begin(), missing.end(), [](const Missing& a, const Missing& b) { return a.from < b.from; });
  adjacency_ = true;
  around_.assign(pool_.Size(), {});
  for (size_t i = 0; i < triangles_.size(); ++i) {
    for (int k = 0; k < 3; ++k) around_[triangles_[i].v[k]].push_back(static_cast<int>(i));
  }
  for (const Missing& edge : missing) {
    for (size_t p = 0; p < polygons_.size(); ++p) {
      const auto& list = polygons_[p];
      for (size_t k = 0; k + 1 < list.size(); ++k) {
        if (list[k] == edge.from && list[k + 1] == edge.to) {
          RecoverEdge(static_cast<int>(p), static_cast<int>(k));
          goto next;
        }
      }
    }
  next:;
  }
}

// ---- Dropping the outside ------------------------------------------------------------

void Triangulator::RemoveOutside() {
  std::vector<std::vector<Vector3>> outlines;
  for (const auto& list : polygons_) {
    outlines.emplace_back();
    for (int32_t slot : list) outlines.back().push_back(pool_.Get(slot));
  }
  parity_.Build(outlines);
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (!alive_[i]) continue;
    const CapTriangle& t = triangles_[i];
    if (t.v[0] < kFrameSlots || t.v[1] < kFrameSlots || t.v[2] < kFrameSlots) {
      alive_[i] = 0;
      continue;
    }
    const Vector3 &a = pool_.Get(t.v[0]), &b = pool_.Get(t.v[1]), &c = pool_.Get(t.v[2]);
    const Vector3 g{float((double(a.x) + b.x + c.x) * 0.333333), float((double(a.y) + b.y + c.y) * 0.333333), 0};
    if (!parity_.Inside(g)) alive_[i] = 0;
  }
}

void Triangulator::Output(std::vector<std::vector<Vector3>>& polygons, std::vector<Face>& triangles) const {
  polygons.clear();
  triangles.clear();
  std::vector<int32_t> index(pool_.Size(), -1);
  int32_t next = 0;
  for (const auto& list : polygons_) {
    std::vector<Vector3> points;
    for (size_t k = 0; k + 1 < list.size(); ++k) {
      points.push_back(pool_.Get(list[k]));
      index[list[k]] = next++;
    }
    polygons.push_back(std::move(points));
  }
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (!alive_[i]) continue;
    const CapTriangle& t = triangles_[i];
    const int32_t a = index[t.v[0]], b = index[t.v[1]], c = index[t.v[2]];
    if (a >= 0 && b >= 0 && c >= 0) triangles.push_back({a, b, c});
  }
}

}  // namespace glyphmesh
