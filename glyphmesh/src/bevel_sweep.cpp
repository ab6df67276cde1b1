#include "bevel_sweep.h"

#include <algorithm>
#include <cmath>

namespace glyphmesh {
namespace {

constexpr double kSharpLength = 1.1;
constexpr float kMaxOffsetLength = 1.8f;

// Sharp points are stored as -v - 1.
int32_t Encode(int32_t index, bool sharp) { return sharp ? -index - 1 : index; }
int32_t Decode(int32_t index) { return index < 0 ? -index - 1 : index; }

struct PairEntry {
  int32_t index[2] = {0, 0};
  bool set[2] = {false, false};
};

struct Direction {
  double length = 0, dx = 0, dy = 1;
  bool sharp = false;
};

// Working arrays kept per thread between characters: growing fresh ones for every
// character costs more in new pages than the sweep itself.
struct SweepScratch {
  std::vector<Direction> directions;
  std::vector<PairEntry> pairs;
};

// Out of line: inlined, every use of the scratch arrays may look the thread's block up again.
[[gnu::noinline]] SweepScratch& Scratch() {
  thread_local SweepScratch scratch;
  return scratch;
}

// Forced inline: they run for every face and joint of the walls.
[[gnu::always_inline]] inline void FaceNormal(const Vector3* vertices, Vector3* normals, int32_t a, int32_t b, int32_t c) {
  const Vector3 &v0 = vertices[a], &v1 = vertices[b], &v2 = vertices[c];
  const Vector3 normal = Normalize(Cross(Subtract(v1, v0), Subtract(v2, v1)));
  // A face without area (a zero bevel or depth) has no direction to give.
  if (IsZero(normal)) return;
  normals[a] = normals[b] = normals[c] = normal;
}

[[gnu::always_inline]] inline void Blend(Vector3* normals, int32_t a, int32_t b) {
  const Vector3 sum = Normalize(Add(normals[a], normals[b]));
  if (IsZero(sum)) return;
  normals[a] = normals[b] = sum;
}

// The wall of one contour: for every edge two rings of profile points, the first at the
// edge's start point and the second at its end point, numbered edge by edge from `first_`.
// The arrays are sized once per contour and written through plain pointers: the code is
// built without strict aliasing, so every store through a vector would reload its bounds.
class ContourSweep {
 public:
  ContourSweep(GlyphContext& context, const BevelProfile& profile, std::vector<Direction>& directions)
      : c_(context), p_(profile), directions_(directions) {}

  // Lays the profile at both ends of every edge of `contour`; `offset` is the number of
  // points of the contours before it (for the cap normals of style 5).
  void Sweep(const ContourNode& contour, int offset, std::vector<PairEntry>* pairs) {
    n_ = contour.count();
    count_ = p_.pointCount;
    if (n_ <= 0) return;
    first_ = static_cast<int32_t>(c_.vertices.size());
    const size_t end = size_t(first_) + size_t(n_) * 2 * count_;
    c_.vertices.resize(end);
    c_.normals.resize(end);  // zero until a face gives them a direction
    // Each point starts one edge and ends another: its direction is worked out once.
    directions_.resize(n_);
    for (int b = 0; b < n_; ++b) {
      const Vector3 c = b < static_cast<int>(contour.offsets.size()) ? contour.offsets[b] : Vector3{};
      Direction& d = directions_[b];
      d.length = Length(c);
      d.sharp = d.length > kSharpLength;
      d.length = std::min(float(d.length), kMaxOffsetLength);
      const double theta = FullTurnAngle({0, 1, 0}, c, 0);
      d.dx = -std::sin(theta);
      d.dy = std::cos(theta);
    }
    for (int j = 0; j < n_; ++j) {
      for (int k = 0; k < 2; ++k) LayRing(contour, j, k, offset, pairs);
    }
    BuildWalls();
  }

 private:
  int Point(int edge, int ring) const { return (edge + ring) % n_; }
  int32_t At(int edge, int ring, int m) const { return first_ + (edge * 2 + ring) * count_ + m; }
  bool Sharp(int edge, int ring) const { return directions_[Point(edge, ring)].sharp; }

  void LayRing(const ContourNode& contour, int edge, int ring, int offset, std::vector<PairEntry>* pairs) {
    const int b = Point(edge, ring);
    const Vector3& point = contour.points[b];
    const Direction& d = directions_[b];
    const double length = d.length, dx = d.dx, dy = d.dy;
    Vector3* vertex = c_.vertices.data() + At(edge, ring, 0);
    for (int m = 0; m < count_; ++m) {
      const double r = p_.profilePoints[m][1], z = p_.profilePoints[m][2];
      vertex[m] = {float(point.x + dx * r * length), float(point.y + dy * r * length), float(point.z + z)};
    }
    if (!pairs) return;
    // The ring's first point meets the front cap, its last the back cap.
    auto pair = [&](size_t entry, int m) {
      if (entry >= pairs->size()) return;
      (*pairs)[entry].index[ring] = Encode(At(edge, ring, m), d.sharp);
      (*pairs)[entry].set[ring] = true;
    };
    if (count_ > 1) pair(size_t(b + offset), 0);
    pair(size_t(b + offset) + c_.capVertexCount, count_ - 1);
  }

  void BuildWalls() {
    const Vector3* vertices = c_.vertices.data();
    Vector3* normals = c_.normals.data();
    const size_t firstFace = c_.faces.size();
    c_.faces.resize(firstFace + size_t(n_) * (count_ / 2) * 2);
    Face* face = c_.faces.data() + firstFace;
    for (int e = 0; e < n_; ++e) {
      for (int m = 0; m + 1 < count_; m += 2) {
        const int32_t f0 = At(e, 0, m), f1 = At(e, 0, m + 1);
        const int32_t s0 = At(e, 1, m), s1 = At(e, 1, m + 1);
        *face++ = {f1, f0, s0};
        FaceNormal(vertices, normals, f1, f0, s0);
        *face++ = {f1, s0, s1};
        FaceNormal(vertices, normals, f1, s0, s1);
      }
    }
    // Vertices only on faces without area face straight out from the outline.
    for (int e = 0; e < n_; ++e) {
      for (int ring = 0; ring < 2; ++ring) {
        const Direction& d = directions_[Point(e, ring)];
        const Vector3 outward{float(d.dx), float(d.dy), 0};
        Vector3* normal = normals + At(e, ring, 0);
        for (int m = 0; m < count_; ++m) {
          if (IsZero(normal[m])) normal[m] = outward;
        }
      }
    }
    for (int e = 0; e < n_; ++e) {
      for (int m = 0; m < count_; ++m) {
        if (!p_.smoothFlags[m]) continue;
        const int m2 = (m + 1) % count_;
        Blend(normals, At(e, 0, m), At(e, 0, m2));
        Blend(normals, At(e, 1, m), At(e, 1, m2));
      }
    }
    for (int e = 0; e < n_; ++e) {
      const int previous = (e + n_ - 1) % n_;
      if (Sharp(e, 0) || Sharp(previous, 1)) continue;
      for (int m = 0; m < count_; ++m) Blend(normals, At(e, 0, m), At(previous, 1, m));
    }
  }

  GlyphContext& c_;
  const BevelProfile& p_;
  std::vector<Direction>& directions_;
  int n_ = 0, count_ = 0;
  int32_t first_ = 0;
};

// Style 5: the outermost wall vertices take the normals of the caps they meet.
void ApplyCapNormals(GlyphContext& context, const std::vector<PairEntry>& pairs) {
  const auto count = static_cast<int32_t>(context.vertices.size());
  for (size_t i = 0; i < pairs.size() && int32_t(i) < count; ++i) {
    for (int k = 0; k < 2; ++k) {
      if (!pairs[i].set[k]) continue;
      const int32_t v = Decode(pairs[i].index[k]);
      if (v < count) context.normals[v] = context.normals[i];
    }
  }
}

}  // namespace

void SweepProfile(GlyphContext& context, const BevelProfile& profile) {
  if (profile.pointCount <= 0) return;
  const bool capNormals = profile.style == 5;
  SweepScratch& scratch = Scratch();
  std::vector<PairEntry>& pairs = scratch.pairs;
  pairs.assign(capNormals ? 2 * size_t(context.capVertexCount) : 0, PairEntry{});
  ContourSweep sweep(context, profile, scratch.directions);
  int offset = 0;
  for (ContourNode* contour : ContoursInTreeOrder(context)) {
    sweep.Sweep(*contour, offset, capNormals ? &pairs : nullptr);
    offset += contour->count();
  }
  if (capNormals) ApplyCapNormals(context, pairs);
}

}  // namespace glyphmesh
