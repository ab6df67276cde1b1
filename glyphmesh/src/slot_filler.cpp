#include "slot_filler.h"

#include <algorithm>
#include <cstring>

#include "grow_array_ops.h"

namespace glyphmesh {
namespace {

constexpr double kBackCapY = 0.7;

struct BitKey {
  uint32_t x, y, z;
  bool operator==(const BitKey&) const = default;
};

struct BitKeyHash {
  size_t operator()(const BitKey& k) const {
    uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= (k.y + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
    h ^= (k.z + 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2));
    // Low bits feed a power-of-two table: mix the high ones down.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
  }
};

uint32_t Bits(float v) {
  if (v == 0) v = 0;  // -0 and +0 compare equal, so they weld
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

struct Box {
  Vector3 min, max;
  bool empty = true;

  void Add(const Vector3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  // As Add for each point in turn, with the bounds in registers rather than in the box. Out
  // of line: inlined, the bounds are kept on the stack for the heap calls that follow.
  [[gnu::noinline]] void AddAll(const Vector3* points, int count) {
    if (count <= 0) return;
    if (empty) Add(points[0]);
    float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
    for (int i = 0; i < count; ++i) {
      const Vector3& p = points[i];
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      z0 = std::min(z0, p.z);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
      z1 = std::max(z1, p.z);
    }
    min = {x0, y0, z0};
    max = {x1, y1, z1};
  }
};

void SetBox(MeshSlot& slot, const Box& box, double shiftX) {
  if (box.empty) {
    std::fill(std::begin(slot.boxMax), std::end(slot.boxMax), 0.0f);
    std::fill(std::begin(slot.boxMin), std::end(slot.boxMin), 0.0f);
    return;
  }
  slot.boxMax[0] = float(box.max.x - shiftX);
  slot.boxMax[1] = box.max.y;
  slot.boxMax[2] = box.max.z;
  slot.boxMin[0] = float(box.min.x - shiftX);
  slot.boxMin[1] = box.min.y;
  slot.boxMin[2] = box.min.z;
}


// Working arrays of one character, kept between characters: fresh heap pages for every
// character cost more than the copying itself.
struct SlotScratch {
  std::vector<Vector3> local;
  std::vector<int32_t> weld, newIndex, firsts, table;
  std::vector<BitKey> keys;
};

// Out of line: inlined, every use of the scratch arrays may look the thread's block up again.
[[gnu::noinline]] SlotScratch& Scratch() {
  thread_local SlotScratch scratch;
  return scratch;
}

void WeldInto(const Vector3* vertices, int count, SlotScratch& s) {
  s.weld.resize(count);
  // Open addressing over vertex numbers, the table at most half full.
  size_t size = 16;
  while (size < 2 * size_t(count)) size *= 2;
  s.table.assign(size, -1);
  s.keys.resize(count);
  int32_t* table = s.table.data();
  int32_t* weld = s.weld.data();
  BitKey* keys = s.keys.data();
  const BitKeyHash hash;
  for (int i = 0; i < count; ++i) {
    const Vector3& v = vertices[i];
    keys[i] = BitKey{Bits(v.x), Bits(v.y), Bits(v.z)};
    size_t at = hash(keys[i]) & (size - 1);
    while (table[at] >= 0 && !(keys[table[at]] == keys[i])) at = (at + 1) & (size - 1);
    if (table[at] < 0) table[at] = i;
    weld[i] = table[at];
  }
}

// Assigns `count` items made by `make(i)` to both arrays; the second is copied from the
// first when the first got its memory.
template <typename T, typename Make>
bool AssignBoth(GrowArray& first, GrowArray& second, int count, Make make) {
  bool ok = false, okSecond = false;
  T* items = GrowArrayAssignItems<T>(first, count, ok);
  if (items) {
    for (int i = 0; i < count; ++i) items[i] = make(i);
    return ok & GrowArrayAssignAll(second, items, count);
  }
  T* copies = GrowArrayAssignItems<T>(second, count, okSecond);
  for (int i = 0; copies && i < count; ++i) copies[i] = make(i);
  return ok & okSecond;
}

}  // namespace

std::vector<int32_t> WeldMap(const Vector3* vertices, int count) {
  SlotScratch scratch;
  WeldInto(vertices, count, scratch);
  return std::move(scratch.weld);
}

// The output arrays are written in place rather than built beside and copied: the line's
// slots together are larger than the caches, so every extra pass over them costs.
bool FillCharacterSlots(TextMeshRequest& request, const GlyphContext& context, float penX) {
  const int c = request.charCount;
  MeshSlot& shadedLocal = request.shadedSlots[2 * c];
  MeshSlot& shadedPlaced = request.shadedSlots[2 * c + 1];
  MeshSlot& weldedLocal = request.weldedSlots[2 * c];
  MeshSlot& weldedPlaced = request.weldedSlots[2 * c + 1];
  ++request.charCount;

  SlotScratch& s = Scratch();
  const auto count = static_cast<int>(context.vertices.size());
  const double t = double(request.depth) - kBackCapY;
  const Vector3* vertices = context.vertices.data();
  const Vector3* normals = context.normals.data();
  s.local.resize(count);
  Vector3* local = s.local.data();
  Box box;
  for (int i = 0; i < count; ++i) {
    const Vector3& v = vertices[i];
    local[i] = {v.x, float(-double(v.z) - t), v.y};
  }
  box.AddAll(local, count);
  const double cx = box.empty ? 0.0 : (double(box.max.x) + box.min.x) * 0.5;

  // Every array is assigned even after a failure, so none keeps a previous line's data.
  bool ok = true, okItems = false;
  if (Vector3* placed = GrowArrayAssignItems<Vector3>(shadedPlaced.vertices, count, okItems)) {
    for (int i = 0; i < count; ++i) placed[i] = {local[i].x + penX, local[i].y, local[i].z};
  }
  ok &= okItems;
  for (int i = 0; i < count; ++i) local[i].x = float(local[i].x - cx);
  ok &= GrowArrayAssignAll(shadedLocal.vertices, local, count);
  ok &= AssignBoth<Vector3>(shadedLocal.normals, shadedPlaced.normals, count, [normals](int i) {
    const Vector3& n = normals[i];
    return Vector3{n.x, -n.z, n.y};
  });
  const int faceCount = static_cast<int>(context.faces.size());
  ok &= GrowArrayAssignAll(shadedLocal.faces, context.faces.data(), faceCount) &
        GrowArrayAssignAll(shadedPlaced.faces, context.faces.data(), faceCount);

  WeldInto(local, count, s);
  const int32_t* weld = s.weld.data();
  s.newIndex.resize(count);
  int32_t* newIndex = s.newIndex.data();
  int welded = 0;
  for (int i = 0; i < count; ++i) newIndex[i] = weld[i] == i ? welded++ : newIndex[weld[i]];
  // The welded points in order of their first vertex.
  s.firsts.resize(welded);
  int32_t* firsts = s.firsts.data();
  for (int i = 0, w = 0; i < count; ++i) {
    if (weld[i] == i) firsts[w++] = i;
  }
  if (Vector3* points = GrowArrayAssignItems<Vector3>(weldedLocal.vertices, welded, okItems)) {
    for (int w = 0; w < welded; ++w) points[w] = local[firsts[w]];
  }
  ok &= okItems;
  if (Vector3* shifted = GrowArrayAssignItems<Vector3>(weldedPlaced.vertices, welded, okItems)) {
    for (int w = 0; w < welded; ++w) {
      const Vector3& p = local[firsts[w]];
      shifted[w] = {float(p.x + penX + cx), p.y, p.z};
    }
  }
  ok &= okItems;
  // The generator only emits indices of its own vertices; anything else would be a bug
  // that must not reach the caller's memory.
  const Face* faces = context.faces.data();
  auto valid = [count](const Face& f) {
    return f.a >= 0 && f.b >= 0 && f.c >= 0 && f.a < count && f.b < count && f.c < count;
  };
  int kept = 0;
  for (int f = 0; f < faceCount; ++f) kept += valid(faces[f]);
  int next = 0;
  ok &= AssignBoth<Face>(weldedLocal.faces, weldedPlaced.faces, kept, [&](int) {
    while (!valid(faces[next])) ++next;
    const Face& f = faces[next++];
    return Face{newIndex[f.a], newIndex[f.b], newIndex[f.c]};
  });
  // Welded slots carry no normals.
  weldedLocal.normals.Release();
  weldedPlaced.normals.Release();
  SetBox(shadedLocal, box, cx);
  SetBox(weldedLocal, box, cx);
  return ok;
}

void CentreLine(TextMeshRequest& request) {
  const int count = std::clamp(request.charCount, 0, int(TextMeshRequest::kMaxCharacters));
  Box box;
  for (int c = 0; c < count; ++c) {
    const GrowArray& vertices = request.weldedSlots[2 * c + 1].vertices;
    const Vector3* v = GrowArrayItems<Vector3>(vertices);
    if (v) box.AddAll(v, vertices.length);
  }
  const double lx = box.empty ? 0.0 : (double(box.max.x) + box.min.x) * 0.5;
  for (int c = 0; c < count; ++c) {
    for (MeshSlot* slot : {&request.shadedSlots[2 * c + 1], &request.weldedSlots[2 * c + 1]}) {
      Vector3* v = GrowArrayItems<Vector3>(slot->vertices);
      for (int i = 0; v && i < slot->vertices.length; ++i) v[i].x = float(v[i].x - lx);
      SetBox(*slot, box, lx);
    }
  }
}

}  // namespace glyphmesh
