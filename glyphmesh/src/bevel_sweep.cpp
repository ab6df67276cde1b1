#include "bevel_sweep.h"

#include <algorithm>
#include <cmath>

namespace glyphmesh {
namespace {

constexpr double kSharpLength = 1.1;
constexpr float kMaxOffsetLength = 1.8f;

// Sharp points are stored as -v - 1.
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
  std::vector<int32_t> indices;
  std::vector<Vector3> outward;
  std::vector<PairEntry> pairs;
};

// Out of line: inlined, every use of the scratch arrays may look the thread's block up again.
[[gnu::noinline]] SweepScratch& Scratch() {
  thread_local SweepScratch scratch;
  return scratch;
}

class ContourSweep {
 public:
  ContourSweep(GlyphContext& context, const BevelProfile& profile, SweepScratch& scratch)
      : c_(context),
        p_(profile),
        directions_(scratch.directions),
        indices_(scratch.indices),
        outward_(scratch.outward) {}

  // Lays the profile at both ends of every edge of `contour`; `offset` is the number of
  // points of the contours before it (for the cap normals of style 5).
  void Sweep(const ContourNode& contour, int offset, std::vector<PairEntry>* pairs) {
    const int n = contour.count();
    const int count = p_.pointCount;
    indices_.clear();
    outward_.clear();
    // Each point starts one edge and ends another: its direction is worked out once.
    directions_.resize(n);
    for (int b = 0; b < n; ++b) {
      const Vector3 c = b < static_cast<int>(contour.offsets.size()) ? contour.offsets[b] : Vector3{};
      Direction& d = directions_[b];
      d.length = Length(c);
      d.sharp = d.length > kSharpLength;
      d.length = std::min(float(d.length), kMaxOffsetLength);
      const double theta = FullTurnAngle({0, 1, 0}, c, 0);
      d.dx = -std::sin(theta);
      d.dy = std::cos(theta);
    }
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < 2; ++k) LayProfile(contour, (j + k) % n, k, offset, count, pairs);
    }
    BuildWalls(n, count);
  }

 private:
  void LayProfile(const ContourNode& contour, int b, int k, int offset, int count, std::vector<PairEntry>* pairs) {
    const Vector3& point = contour.points[b];
    const Direction& d = directions_[b];
    const double length = d.length, dx = d.dx, dy = d.dy;
    const bool sharp = d.sharp;
    const int32_t cap = c_.capVertexCount;
    for (int m = 0; m < count; ++m) {
      const double r = p_.profilePoints[m][1], z = p_.profilePoints[m][2];
      const auto v = static_cast<int32_t>(c_.vertices.size());
      const int32_t stored = sharp ? -v - 1 : v;
      indices_.push_back(stored);
      outward_.push_back({float(dx), float(dy), 0});
      c_.vertices.push_back({float(point.x + dx * r * length), float(point.y + dy * r * length), float(point.z + z)});
      c_.normals.push_back({0, 0, 0});
      if (pairs && (m == 0 || m == count - 1)) {
        const size_t entry = size_t(b + offset) + (m == count - 1 ? cap : 0);
        if (entry < pairs->size()) {
          (*pairs)[entry].index[k] = stored;
          (*pairs)[entry].set[k] = true;
        }
      }
    }
  }

  int32_t At(int edge, int ring, int m, int count) const { return Decode(indices_[(edge * 2 + ring) * count + m]); }
  bool Sharp(int edge, int ring, int m, int count) const { return indices_[(edge * 2 + ring) * count + m] < 0; }

  void FaceNormal(int32_t a, int32_t b, int32_t c) {
    const Vector3 &v0 = c_.vertices[a], &v1 = c_.vertices[b], &v2 = c_.vertices[c];
    const Vector3 normal = Normalize(Cross(Subtract(v1, v0), Subtract(v2, v1)));
    // A face without area (a zero bevel or depth) has no direction to give.
    if (IsZero(normal)) return;
    c_.normals[a] = c_.normals[b] = c_.normals[c] = normal;
  }

  void Blend(int32_t a, int32_t b) {
    const Vector3 sum = Normalize(Add(c_.normals[a], c_.normals[b]));
    if (IsZero(sum)) return;
    c_.normals[a] = c_.normals[b] = sum;
  }

  void BuildWalls(int edges, int count) {
    const auto first = static_cast<int32_t>(c_.vertices.size() - indices_.size());
    for (int e = 0; e < edges; ++e) {
      for (int m = 0; m + 1 < count; m += 2) {
        const int32_t f0 = At(e, 0, m, count), f1 = At(e, 0, m + 1, count);
        const int32_t s0 = At(e, 1, m, count), s1 = At(e, 1, m + 1, count);
        c_.faces.push_back({f1, f0, s0});
        FaceNormal(f1, f0, s0);
        c_.faces.push_back({f1, s0, s1});
        FaceNormal(f1, s0, s1);
      }
    }
    // Vertices only on faces without area face straight out from the outline.
    for (size_t i = 0; i < indices_.size(); ++i) {
      Vector3& normal = c_.normals[first + i];
      if (IsZero(normal)) normal = outward_[i];
    }
    for (int e = 0; e < edges; ++e) {
      for (int m = 0; m < count; ++m) {
        if (!p_.smoothFlags[m]) continue;
        const int m2 = (m + 1) % count;
        Blend(At(e, 0, m, count), At(e, 0, m2, count));
        Blend(At(e, 1, m, count), At(e, 1, m2, count));
      }
    }
    for (int e = 0; e < edges; ++e) {
      const int previous = (e + edges - 1) % edges;
      for (int m = 0; m < count; ++m) {
        if (Sharp(e, 0, m, count) || Sharp(previous, 1, m, count)) continue;
        Blend(At(e, 0, m, count), At(previous, 1, m, count));
      }
    }
  }

  GlyphContext& c_;
  const BevelProfile& p_;
  std::vector<Direction>& directions_;
  std::vector<int32_t>& indices_;
  std::vector<Vector3>& outward_;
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
  ContourSweep sweep(context, profile, scratch);
  int offset = 0;
  for (ContourNode* contour : ContoursInTreeOrder(context)) {
    sweep.Sweep(*contour, offset, capNormals ? &pairs : nullptr);
    offset += contour->count();
  }
  if (capNormals) ApplyCapNormals(context, pairs);
}

}  // namespace glyphmesh
