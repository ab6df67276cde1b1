// Point insertion of the Triangulator. The triangles whose circle holds a new point form a
// connected region around it in a Delaunay triangulation, so the region is found by walking
// to the triangle under the point and spreading through neighbours, not by testing every
// triangle. Triangles are born in the same order as with a full scan, and Settle() lays
// them out in that order, so the output does not depend on how the region was found.
#include <algorithm>

#include "predicates.h"
#include "triangulator.h"

namespace glyphmesh {

int Triangulator::PlaceTriangle(int a, int b, int c) {
  const CapTriangle t = MakeTriangle(a, b, c, true);
  int index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<int>(triangles_.size());
    triangles_.emplace_back();
    reach_.emplace_back();
    links_.emplace_back();
    born_.push_back(0);
    visited_.push_back(0);
    member_.push_back(0);
    alive_.push_back(0);
  }
  triangles_[index] = t;
  reach_[index] = ReachOf(t);
  links_[index] = {{-1, -1, -1}};
  born_[index] = births_++;
  alive_[index] = 1;
  ++live_;
  latest_ = index;
  return index;
}

void Triangulator::StartFan(int slot) {
  int fan[kFrameSlots];
  for (int k = 0; k < kFrameSlots; ++k) fan[k] = PlaceTriangle(k, (k + 1) % kFrameSlots, slot);
  for (int k = 0; k < kFrameSlots; ++k) {
    links_[fan[k]] = {{-1, fan[(k + 1) % kFrameSlots], fan[(k + kFrameSlots - 1) % kFrameSlots]}};
  }
}

// The circle test a full scan would make: the distance filter first, then the exact test.
bool Triangulator::Conflicts(int triangle, double px, double py) const {
  const Reach& r = reach_[triangle];
  const double dx = px - r.centreX, dy = py - r.centreY;
  if (dx * dx + dy * dy > r.limit) return false;
  const CapTriangle& t = triangles_[triangle];
  const Vector3 &a = pool_.Get(t.v[0]), &b = pool_.Get(t.v[1]), &c = pool_.Get(t.v[2]);
  // Clockwise triangles: inside the circle is negative.
  return InCircle(a.x, a.y, b.x, b.y, c.x, c.y, px, py) < 0;
}

// Walks from the newest triangle towards the point (points arrive along the outlines, so
// the walk is short); -1 when it leaves the frame or does not settle.
int Triangulator::Locate(double px, double py) const {
  int index = latest_;
  for (int step = 0; step <= live_ && index >= 0; ++step) {
    const CapTriangle& t = triangles_[index];
    int k = 0;
    for (; k < 3; ++k) {
      const Vector3 &a = pool_.Get(t.v[k]), &b = pool_.Get(t.v[(k + 1) % 3]);
      if (Orient2d(a.x, a.y, b.x, b.y, px, py) > 0) break;
    }
    if (k == 3) return index;
    index = links_[index].across[k];
  }
  return -1;
}

bool Triangulator::WalkCavity(int slot) {
  const Vector3& p = pool_.Get(slot);
  const int start = Locate(p.x, p.y);
  if (start < 0 || !Conflicts(start, p.x, p.y)) return false;
  ++insertion_;
  cavity_.assign(1, start);
  visited_[start] = member_[start] = insertion_;
  for (size_t i = 0; i < cavity_.size(); ++i) {
    for (int32_t next : links_[cavity_[i]].across) {
      if (next < 0 || visited_[next] == insertion_) continue;
      visited_[next] = insertion_;
      if (!Conflicts(next, p.x, p.y)) continue;
      member_[next] = insertion_;
      cavity_.push_back(next);
    }
  }
  std::sort(cavity_.begin(), cavity_.end(), [this](int32_t a, int32_t b) { return born_[a] < born_[b]; });
  return true;
}

void Triangulator::ScanCavity(int slot) {
  const Vector3& p = pool_.Get(slot);
  cavity_.clear();
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (alive_[i] && Conflicts(static_cast<int>(i), p.x, p.y)) cavity_.push_back(static_cast<int32_t>(i));
  }
  std::sort(cavity_.begin(), cavity_.end(), [this](int32_t a, int32_t b) { return born_[a] < born_[b]; });
}

void Triangulator::InsertPoint(int slot) {
  if (scanOnly_ || !WalkCavity(slot)) {
    ScanCavity(slot);
    // A region the walk could not reach: the triangulation is not Delaunay any more.
    if (!cavity_.empty()) scanOnly_ = true;
  }
  ReplaceCavity(slot);
}

void Triangulator::ReplaceCavity(int slot) {
  edges_.clear();
  for (int32_t index : cavity_) {
    const CapTriangle& t = triangles_[index];
    for (int k = 0; k < 3; ++k) edges_.push_back({t.v[k], t.v[(k + 1) % 3], links_[index].across[k]});
  }
  // Edges shared by two removed triangles are inside the cavity: with valid links, those
  // whose outside triangle is in it; otherwise the edges that appear both ways.
  std::vector<uint8_t>& drop = dropped_;
  drop.assign(edges_.size(), 0);
  if (!scanOnly_) {
    for (size_t i = 0; i < edges_.size(); ++i) {
      drop[i] = edges_[i].outside >= 0 && member_[edges_[i].outside] == insertion_;
    }
  } else {
    for (size_t i = 0; i < edges_.size(); ++i) {
      for (size_t j = i + 1; j < edges_.size() && !drop[i]; ++j) {
        if (!drop[j] && edges_[i].from == edges_[j].to && edges_[i].to == edges_[j].from) drop[i] = drop[j] = 1;
      }
    }
  }
  for (int32_t index : cavity_) {
    alive_[index] = 0;
    freeSlots_.push_back(index);
    --live_;
  }
  // Each new triangle (from, to, slot) faces the outside triangle across (from, to) and
  // the new triangles starting at `to` and ending at `from`.
  const size_t firstNew = cavity_.size();
  for (size_t i = 0; i < edges_.size(); ++i) {
    if (drop[i]) continue;
    const CavityEdge& e = edges_[i];
    const int index = PlaceTriangle(e.from, e.to, slot);
    cavity_.push_back(index);
    if (scanOnly_) continue;
    links_[index].across[0] = e.outside;
    fanStart_[e.from] = index;
    if (e.outside < 0) continue;
    CapTriangle& o = triangles_[e.outside];
    int k = 0;
    while (k < 3 && !(o.v[k] == e.to && o.v[(k + 1) % 3] == e.from)) ++k;
    if (k == 3) {
      scanOnly_ = true;
    } else {
      links_[e.outside].across[k] = index;
    }
  }
  if (scanOnly_) return;
  for (size_t i = firstNew; i < cavity_.size(); ++i) {
    const int index = cavity_[i];
    const int next = fanStart_[triangles_[index].v[1]];
    if (next < 0) scanOnly_ = true;
    links_[index].across[1] = next;
    if (next >= 0) links_[next].across[2] = index;
  }
  for (size_t i = firstNew; i < cavity_.size(); ++i) fanStart_[triangles_[cavity_[i]].v[0]] = -1;
}

void Triangulator::Settle() {
  byBirth_.assign(births_, -1);
  for (size_t i = 0; i < triangles_.size(); ++i) {
    if (alive_[i]) byBirth_[born_[i]] = static_cast<int32_t>(i);
  }
  settled_.clear();
  for (int32_t index : byBirth_) {
    if (index >= 0) settled_.push_back(triangles_[index]);
  }
  triangles_.swap(settled_);
  alive_.assign(triangles_.size(), 1);
  reach_.clear();
  links_.clear();
  born_.clear();
  freeSlots_.clear();
  visited_.clear();
  member_.clear();
}

}  // namespace glyphmesh
