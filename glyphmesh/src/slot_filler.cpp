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
  std::vector<Vector3> local, placed, normals, weldedPoints, weldedShifted;
  std::vector<int32_t> weld, newIndex, table;
  std::vector<BitKey> keys;
  std::vector<Face> faces;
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
  const BitKeyHash hash;
  for (int i = 0; i < count; ++i) {
    const Vector3& v = vertices[i];
    s.keys[i] = BitKey{Bits(v.x), Bits(v.y), Bits(v.z)};
    size_t at = hash(s.keys[i]) & (size - 1);
    while (s.table[at] >= 0 && !(s.keys[s.table[at]] == s.keys[i])) at = (at + 1) & (size - 1);
    if (s.table[at] < 0) s.table[at] = i;
    s.weld[i] = s.table[at];
  }
}

}  // namespace

std::vector<int32_t> WeldMap(const Vector3* vertices, int count) {
  SlotScratch scratch;
  WeldInto(vertices, count, scratch);
  return std::move(scratch.weld);
}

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
  s.local.resize(count);
  s.placed.resize(count);
  s.normals.resize(count);
  std::vector<Vector3>&local = s.local, &placed = s.placed, &normals = s.normals;
  Box box;
  for (int i = 0; i < count; ++i) {
    const Vector3& v = context.vertices[i];
    const Vector3& n = context.normals[i];
    local[i] = {v.x, float(-double(v.z) - t), v.y};
    normals[i] = {n.x, -n.z, n.y};
    placed[i] = {local[i].x + penX, local[i].y, local[i].z};
    box.Add(local[i]);
  }
  const double cx = box.empty ? 0.0 : (double(box.max.x) + box.min.x) * 0.5;
  for (Vector3& v : local) v.x = float(v.x - cx);

  // Every array is assigned even after a failure, so none keeps a previous line's data.
  bool ok = GrowArrayAssignAll(shadedLocal.vertices, local.data(), count) &
            GrowArrayAssignAll(shadedLocal.normals, normals.data(), count) &
            GrowArrayAssignAll(shadedPlaced.vertices, placed.data(), count) &
            GrowArrayAssignAll(shadedPlaced.normals, normals.data(), count) &
            GrowArrayAssignAll(shadedLocal.faces, context.faces.data(), int(context.faces.size())) &
            GrowArrayAssignAll(shadedPlaced.faces, context.faces.data(), int(context.faces.size()));

  WeldInto(local.data(), count, s);
  const std::vector<int32_t>& weld = s.weld;
  std::vector<int32_t>& newIndex = s.newIndex;
  std::vector<Vector3>&weldedPoints = s.weldedPoints, &weldedShifted = s.weldedShifted;
  newIndex.resize(count);
  weldedPoints.clear();
  weldedShifted.clear();
  for (int i = 0; i < count; ++i) {
    if (weld[i] == i) {
      newIndex[i] = static_cast<int32_t>(weldedPoints.size());
      weldedPoints.push_back(local[i]);
      weldedShifted.push_back({float(local[i].x + penX + cx), local[i].y, local[i].z});
    } else {
      newIndex[i] = newIndex[weld[i]];
    }
  }
  std::vector<Face>& faces = s.faces;
  faces.clear();
  for (const Face& f : context.faces) {
    // The generator only emits indices of its own vertices; anything else would be a bug
    // that must not reach the caller's memory.
    if (f.a < 0 || f.b < 0 || f.c < 0 || f.a >= count || f.b >= count || f.c >= count) continue;
    faces.push_back({newIndex[f.a], newIndex[f.b], newIndex[f.c]});
  }
  ok &= GrowArrayAssignAll(weldedLocal.vertices, weldedPoints.data(), int(weldedPoints.size())) &
        GrowArrayAssignAll(weldedLocal.faces, faces.data(), int(faces.size())) &
        GrowArrayAssignAll(weldedPlaced.vertices, weldedShifted.data(), int(weldedShifted.size())) &
        GrowArrayAssignAll(weldedPlaced.faces, faces.data(), int(faces.size()));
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
    for (int i = 0; v && i < vertices.length; ++i) box.Add(v[i]);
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
