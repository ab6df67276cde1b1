// Chains of styles 10 and 16: the collected edges linked end to end in the order of index
// scans, found through per-vertex sets of the unused entries instead of whole-list scans.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "colour_routines.h"
#include "feature_edges.h"
#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"

namespace {

constexpr int kFountainStyle = 10;
constexpr int kLineStyle = 16;
constexpr int kMaxFountainSegments = 11;
constexpr double kMaxTurn = 0.785398163375;

struct ChainEdgeEntry {
  int clone, vertexA, vertexB, edge;
  bool used;
};

std::vector<ChainEdgeEntry> g_entries;
std::vector<char> g_listed;  // by edge index

struct Segment {
  int from, to;
};
struct Chain {
  int clone;
  std::vector<Segment> segments;
  float length;
};

// The unused entries at each (clone, vertex), in index order.
class EndIndex {
 public:
  explicit EndIndex(const std::vector<ChainEdgeEntry>& entries) {
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      sets_[Key(entries[i].clone, entries[i].vertexA)].insert(i);
      sets_[Key(entries[i].clone, entries[i].vertexB)].insert(i);
    }
  }
  void Remove(const ChainEdgeEntry& e, int i) {
    sets_[Key(e.clone, e.vertexA)].erase(i);
    sets_[Key(e.clone, e.vertexB)].erase(i);
  }
  const std::set<int>& At(int clone, int vertex) { return sets_[Key(clone, vertex)]; }

 private:
  static int64_t Key(int clone, int vertex) { return static_cast<int64_t>(clone) << 32 | static_cast<uint32_t>(vertex); }
  std::unordered_map<int64_t, std::set<int>> sets_;
};

const float* Position(VQ_PRIMITIVE* const* clones, int clone, int vertex) { return &clones[clone]->vertices[vertex].x; }

double Turn(VQ_PRIMITIVE* const* clones, int clone, const Segment& last, int end, int other) {
  const float* f = Position(clones, clone, last.from);
  const float* t = Position(clones, clone, last.to);
  const float* e = Position(clones, clone, end);
  const float* o = Position(clones, clone, other);
  double u[3], v[3];
  for (int c = 0; c < 3; ++c) {
    u[c] = static_cast<double>(t[c]) - f[c];
    v[c] = static_cast<double>(o[c]) - e[c];
  }
  const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double lengths = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return std::fabs(std::acos(std::clamp(dot / lengths, -1.0, 1.0)));
}

class ChainBuilder {
 public:
  explicit ChainBuilder(VQ_PRIMITIVE* const* clones) : clones_(clones), index_(g_entries) {}

  std::vector<Chain> Build(int style) {
    std::vector<Chain> chains;
    for (int s = 0; s < static_cast<int>(g_entries.size()); ++s) {
      if (g_entries[s].used) continue;
      Chain chain{g_entries[s].clone, {}, 0.0f};
      Use(s);
      chain.segments.push_back({g_entries[s].vertexA, g_entries[s].vertexB});
      chain.length = Length(chain.clone, chain.segments.back());
      if (style == kFountainStyle) GrowFountain(chain);
      else GrowLine(chain);
      chains.push_back(std::move(chain));
    }
    return chains;
  }

 private:
  void Use(int i) {
    g_entries[i].used = true;
    index_.Remove(g_entries[i], i);
  }
  float Length(int clone, const Segment& s) {
    return static_cast<float>(ScreenDistance(clones_[clone]->vertices[s.from], clones_[clone]->vertices[s.to]));
  }
  void Append(Chain& chain, int i) {
    const int end = chain.segments.back().to;
    const ChainEdgeEntry& e = g_entries[i];
    const Segment s = {end, e.vertexA == end ? e.vertexB : e.vertexA};
    Use(i);
    chain.segments.push_back(s);
    chain.length += Length(chain.clone, s);
  }
  // Every qualifying candidate in index order as the end moves; scans repeat while one appends.
  void GrowFountain(Chain& chain) {
    bool appended = true;
    while (appended && static_cast<int>(chain.segments.size()) < kMaxFountainSegments) {
      appended = false;
      int after = 0;
      while (static_cast<int>(chain.segments.size()) < kMaxFountainSegments) {
        const std::set<int>& at = index_.At(chain.clone, chain.segments.back().to);
        auto next = at.upper_bound(after);
        if (next == at.end()) break;
        after = *next;
        Append(chain, after);
        appended = true;
      }
    }
  }
  // The first candidate turning by less than 45 degrees, scanning from the start each time.
  void GrowLine(Chain& chain) {
    for (;;) {
      const int end = chain.segments.back().to;
      const std::set<int>& at = index_.At(chain.clone, end);
      int found = -1;
      for (int i : at) {
        const ChainEdgeEntry& e = g_entries[i];
        if (i < 1) continue;
        const int other = e.vertexA == end ? e.vertexB : e.vertexA;
        if (Turn(clones_, chain.clone, chain.segments.back(), end, other) < kMaxTurn) {
          found = i;
          break;
        }
      }
      if (found < 0) return;
      Append(chain, found);
    }
  }

  VQ_PRIMITIVE* const* clones_;
  EndIndex index_;
};

int AntiAliasFactor() { return g_params.antiAlias ? SuperSampleFactor : 1; }

uint32_t SegmentColour(uint32_t base, double acc, double length) {
  float h, l, s;
  RgbToHls(ByteToUnit(base >> 16), ByteToUnit(base >> 8), ByteToUnit(base), &h, &l, &s);
  const double lighter = l + acc * 0.6 / length;
  if (!std::isfinite(lighter)) return base;
  float r, g, b;
  HlsToRgb(h, static_cast<float>(std::min(lighter, 1.0)), s, &r, &g, &b);
  return PackOpaqueColor(r, g, b);
}

void DrawEdgeChains(VQ_PRIMITIVE* const* clones, const StrokeTarget& target, const std::vector<Chain>& chains, int style) {
  const uint32_t base = PackOpaqueColor(g_params.param2Color[0], g_params.param2Color[1], g_params.param2Color[2]);
  const int f = AntiAliasFactor();
  const int p12 = g_params.param12 * f;
  const bool straight = FloatFromBits(g_params.param3) == 0.0f;
  for (const Chain& chain : chains) {
    const double L = chain.length;
    double acc = 0.0;
    for (const Segment& s : chain.segments) {
      const VQ_VERTEX& from = clones[chain.clone]->vertices[s.from];
      const VQ_VERTEX& to = clones[chain.clone]->vertices[s.to];
      const double d = ScreenDistance(from, to);
      acc += d;
      // A chain of length 0 has no taper: width 1.
      const double taper = p12 * (L - acc) / L;
      int width = std::isfinite(taper) ? static_cast<int>(taper) + 1 : 1;
      uint32_t colour = base;
      if (style == kLineStyle) {
        colour = SegmentColour(base, acc, L);
        width = std::min(static_cast<int>(2.0 * width), p12) * f;
      }
      if (straight) DrawStraightStroke(target, from, to, width, style, colour);
      else DrawWavyStroke(target, from, to, width, static_cast<float>(2.0 * d), style, colour);
    }
  }
}

}  // namespace

void ClearChainEdges(int edgeCount) {
  g_entries.clear();
  g_listed.assign(static_cast<size_t>(edgeCount > 0 ? edgeCount : 0), 0);
}

void CollectChainEdge(int clone, int vertexA, int vertexB, int edgeIndex) {
  if (edgeIndex < 0) return;
  if (static_cast<size_t>(edgeIndex) >= g_listed.size()) g_listed.resize(static_cast<size_t>(edgeIndex) + 1, 0);
  if (g_listed[edgeIndex]) return;
  g_listed[edgeIndex] = 1;
  g_entries.push_back({clone, vertexA, vertexB, edgeIndex, false});
}

std::vector<EdgeChainPath> LinkChainEdges(VQ_PRIMITIVE* const* clones, int style) {
  for (ChainEdgeEntry& e : g_entries) e.used = false;
  std::vector<EdgeChainPath> paths;
  for (const Chain& chain : ChainBuilder(clones).Build(style)) {
    EdgeChainPath path{chain.clone, {chain.segments.front().from}, chain.length};
    for (const Segment& s : chain.segments) path.vertices.push_back(s.to);
    paths.push_back(std::move(path));
  }
  return paths;
}

void ChainEdges(VQ_PRIMITIVE* const* clones, const StrokeTarget& target, int style) {
  if (g_entries.empty()) return;
  DrawEdgeChains(clones, target, ChainBuilder(clones).Build(style), style);
}
