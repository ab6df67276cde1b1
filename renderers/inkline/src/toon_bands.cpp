/*
 * Sorts the scene's triangles into four lists by how directly the first light strikes them. Each
 * vertex gets a band from its light term; a triangle with one band is appended whole, and a mixed
 * one is split recursively where the band changes along an edge. The lists, their source arrays
 * and their capacities are globals reused from one build to the next. Once they are filled,
 * texture coordinates are laid over them from the projected positions.
 */
#include "toon_bands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scene_textures.h"
#include "sketch_textures.h"
#include "vq/vq.h"

namespace {

constexpr int kBandGrowth = 2000;
// Band borders are searched in unit steps; beyond this many steps an edge is walked in this
// many, so a huge or broken position cannot stall the render.
constexpr float kMaxEdgeSteps = 65536.0f;

int g_splitDepth = 0;

// A full set drops the piece. Splitting from depth 0 into an empty set stays below the limit: four
// levels of halving give at most 16 pieces.
void Emit(BandPieces& out, const BandTriangle& t) {
  if (out.count < kMaxSplitPieces) out.pieces[out.count++] = t;
}

VQ_VERTEX Lerp(const VQ_VERTEX& a, const VQ_VERTEX& b, float s) {
  // Starting from a copy of a keeps its colour and other fields. The blended normal is not brought
  // back to unit length, and LightTerm uses it as it is.
  VQ_VERTEX p = a;
  p.x = a.x * (1.0f - s) + b.x * s;
  p.y = a.y * (1.0f - s) + b.y * s;
  p.z = a.z * (1.0f - s) + b.z * s;
  p.nx = a.nx * (1.0f - s) + b.nx * s;
  p.ny = a.ny * (1.0f - s) + b.ny * s;
  p.nz = a.nz * (1.0f - s) + b.nz * s;
  return p;
}

// Room for `extra` more vertices in band b's list and source array.
bool Reserve(int b, int extra) {
  VQ_PRIMITIVE* list = ToonBandLists[b];
  if (!list || !ToonBandSources[b]) return false;
  if (list->vertexCount + extra <= ToonBandCapacity[b]) return true;
  // One growth step is enough only while extra is at most kBandGrowth; Append asks for 3.
  const int capacity = ToonBandCapacity[b] + kBandGrowth;
  auto* vertices = static_cast<VQ_VERTEX*>(std::realloc(list->vertices, sizeof(VQ_VERTEX) * capacity));
  // A successful realloc has already released the old block, so each new pointer is stored at
  // once, even if the other array then fails. The capacity rises only when both have grown.
  if (vertices) list->vertices = vertices;
  auto* sources = static_cast<int*>(std::realloc(ToonBandSources[b], sizeof(int) * capacity));
  if (sources) ToonBandSources[b] = sources;
  if (!vertices || !sources) {
    vqDebugPrintf("INKLINE toon band %d: out of memory", b);
    return false;
  }
  std::memset(list->vertices + ToonBandCapacity[b], 0, sizeof(VQ_VERTEX) * kBandGrowth);
  std::memset(ToonBandSources[b] + ToonBandCapacity[b], 0, sizeof(int) * kBandGrowth);
  ToonBandCapacity[b] = capacity;
  return true;
}

void Append(int b, const VQ_VERTEX* vertices, int source) {
  // When the list cannot grow, the triangle is left out whole, so the vertex count stays a
  // multiple of 3.
  if (b < 0 || b >= kToonBandCount || !Reserve(b, 3)) return;
  VQ_PRIMITIVE* list = ToonBandLists[b];
  for (int i = 0; i < 3; ++i) {
    list->vertices[list->vertexCount] = vertices[i];
    ToonBandSources[b][list->vertexCount] = source;
    ++list->vertexCount;
  }
  // This field only mirrors the count. The allocated room is in ToonBandCapacity, which Reserve
  // checks.
  list->vertexCapacity = list->vertexCount;
}

// Where the band changes along a to b: the first unit step whose band differs from r.
bool FindBorder(const VQ_VERTEX& a, const VQ_VERTEX& b, int r, const VQ_LIGHT& light, VQ_VERTEX* at, int* band) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(len > 0.0f) || !std::isfinite(len)) return false;
  // The step count may be fractional. A length of 10.5 gives steps of 1/10.5, and the eleventh
  // would pass the end, so s is clamped to 1 and b itself is tested. An edge shorter than one unit
  // tests b alone.
  const float steps = len > kMaxEdgeSteps ? kMaxEdgeSteps : len;
  const float step = 1.0f / steps;
  float s = step;
  for (int k = 0;;) {
    if (1.0f - s < 0.0f) s = 1.0f;
    const VQ_VERTEX p = Lerp(a, b, s);
    const int bp = BandOf(LightTerm(light, p));
    if (bp != r) {
      *at = p;
      *band = bp;
      return true;
    }
    ++k;
    s += step;
    if (steps <= k) return false;
  }
}

}  // namespace

float LightTerm(const VQ_LIGHT& light, const VQ_VERTEX& v) {
  const float l[3] = {light.position[0] - v.x, light.position[1] - v.y, light.position[2] - v.z};
  const float length = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
  // The negated test also catches a NaN length. The 0 returned puts the vertex in band 2.
  if (!(length > 0.0f)) return 0.0f;
  return (l[0] / length) * v.nx + (l[1] / length) * v.ny + (l[2] / length) * v.nz;
}

int BandOf(float d) {
  // Each border value belongs to the band above it: -0.5 gives 1, 0 gives 2 and 0.5 gives 3. A NaN
  // fails every test and gives 3.
  if (d < -0.5f) return 0;
  if (d < 0.0f) return 1;
  if (d < 0.5f) return 2;
  return 3;
}

// Cuts the triangle in two at the first band change found and recurses on both halves. Pieces are
// added to out, so the caller empties it first. At depth 4 a piece is emitted even if its bands
// still differ, and the caller files it under its first band.
void SplitBandTriangle(const BandTriangle& t, const BandTriangle&, BandPieces& out, const VQ_LIGHT& light, int depth) {
  g_splitDepth = depth;
  const int* bands = t.bands;
  if ((bands[0] == bands[1] && bands[1] == bands[2]) || depth > 3) {
    Emit(out, t);
    return;
  }
  // Two edges are enough: if the first joins equal bands and the triangle is mixed, the second
  // must join different ones.
  static const int kEdges[2][3] = {{0, 1, 2}, {1, 2, 0}};
  const int r = bands[0];
  for (const auto& e : kEdges) {
    if (bands[e[0]] == bands[e[1]]) continue;
    const VQ_VERTEX& a = t.vertices[e[0]];
    const VQ_VERTEX& b = t.vertices[e[1]];
    const VQ_VERTEX& c = t.vertices[e[2]];
    VQ_VERTEX p;
    int bp;
    if (!FindBorder(a, b, r, light, &p, &bp)) continue;
    ++g_splitDepth;
    // With bands 0, 2, 2 and a border point in band 1, the halves get bands 0, 0, 2 and 1, 2, 2.
    // The border point counts as r on this side and as its own band on the other.
    const BandTriangle first = {{r, r, bands[e[2]]}, {a, p, c}};
    SplitBandTriangle(first, t, out, light, g_splitDepth);
    // The depth here is whatever the first half's recursion left in g_splitDepth, so a first half
    // that split further leaves this one fewer levels.
    const BandTriangle second = {{bp, bands[e[1]], bands[e[2]]}, {p, b, c}};
    SplitBandTriangle(second, t, out, light, g_splitDepth);
    return;
  }
  // No edge splits (zero-length edges, a walk short of its end): kept whole, never lost.
  Emit(out, t);
}

void MapBandTextureCoords(VQ_PRIMITIVE** lists, int listCount, const VQ_CAMERA* camera) {
  const VQ_CONTEXT* kit = vqGetContext();
  // A copy, so that filling in a missing viewport size does not change the caller's camera.
  VQ_CAMERA cam = *camera;
  if (cam.viewportWidth == 0 || cam.viewportHeight == 0) {
    cam.viewportWidth = kit ? kit->width : 0;
    cam.viewportHeight = kit ? kit->height : 0;
  }
  if (cam.viewportWidth == 0 || cam.viewportHeight == 0) return;
  for (int b = 0; b < listCount; ++b) {
    VQ_PRIMITIVE* list = lists[b];
    if (!list || list->vertexCount <= 0) continue;
    // The projection overwrites positions, so it works on a clone and only u and v are copied
    // back. At a viewport width of 200, a projected x of 50 gives u = 0.25.
    VQ_PRIMITIVE* clone = vqClonePrimitive(list);
    if (!clone) continue;
    vqProjectPrimitive(clone, nullptr, &cam, VQ_PROJECT_WORLD | VQ_PROJECT_VIEW | VQ_PROJECT_PROJECTION | VQ_PROJECT_FROM_CONTEXT);
    for (int i = 0; i < list->vertexCount && i < clone->vertexCount; ++i) {
      list->vertices[i].u = static_cast<float>(1.0 / cam.viewportWidth * clone->vertices[i].x);
      list->vertices[i].v = static_cast<float>(1.0 / cam.viewportHeight * clone->vertices[i].y);
    }
    vqDeletePrimitive(clone);
  }
}

int BuildToonBands(VQ_PRIMITIVE** primitives, int count, VQ_LIGHT** lights, int lightCount, VQ_CAMERA* camera,
                   const float*) {
  if (!lights || lightCount <= 0 || !lights[0]) return 0;
  const VQ_LIGHT& light = *lights[0];
  // Only the counts are reset; the allocated arrays stay for this build to fill again.
  for (VQ_PRIMITIVE* list : ToonBandLists)
    if (list) list->vertexCount = list->vertexCapacity = 0;
  BandPieces pieces;
  for (int p = 0; p < count && primitives; ++p) {
    const VQ_PRIMITIVE* prim = primitives[p];
    if (!prim || !prim->vertices || !prim->indices || !(prim->flags & VQ_PRIM_INDEXED)) continue;
    for (int t = 0; t + 2 < prim->indexCount; t += 3) {
      BandTriangle tri;
      bool valid = true;
      for (int i = 0; i < 3; ++i) {
        const uint32_t index = prim->indices[t + i];
        // One index out of range discards the whole triangle, since its vertex was never filled
        // in.
        if (index >= static_cast<uint32_t>(prim->vertexCount)) valid = false;
        else tri.vertices[i] = prim->vertices[index];
      }
      if (!valid) continue;
      // Positions are used as stored, so the light and the vertices must share one coordinate
      // space.
      for (int i = 0; i < 3; ++i) tri.bands[i] = BandOf(LightTerm(light, tri.vertices[i]));
      if (tri.bands[0] == tri.bands[1] && tri.bands[1] == tri.bands[2]) {
        Append(tri.bands[0], tri.vertices, p);
        continue;
      }
      pieces.count = 0;
      SplitBandTriangle(tri, tri, pieces, light, 0);
      for (int k = 0; k < pieces.count; ++k) Append(pieces.pieces[k].bands[0], pieces.pieces[k].vertices, p);
    }
  }
  MapBandTextureCoords(ToonBandLists, kToonBandCount, camera);
  return 1;
}
