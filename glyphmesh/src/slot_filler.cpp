#include "slot_filler.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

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

void ReleaseSlot(MeshSlot& slot) {
  slot.vertices.Release();
  slot.normals.Release();
  slot.faces.Release();
}

}  // namespace

std::vector<int32_t> WeldMap(const Vector3* vertices, int count) {
  std::vector<int32_t> map(count);
  std::unordered_map<BitKey, int32_t, BitKeyHash> first;
  first.reserve(count);
  for (int i = 0; i < count; ++i) {
    const Vector3& v = vertices[i];
    map[i] = first.emplace(BitKey{Bits(v.x), Bits(v.y), Bits(v.z)}, i).first->second;
  }
  return map;
}

bool FillCharacterSlots(TextMeshRequest& request, const GlyphContext& context, float penX) {
  const int c = request.charCount;
  MeshSlot& shadedLocal = request.shadedSlots[2 * c];
  MeshSlot& shadedPlaced = request.shadedSlots[2 * c + 1];
  MeshSlot& weldedLocal = request.weldedSlots[2 * c];
  MeshSlot& weldedPlaced = request.weldedSlots[2 * c + 1];
  for (MeshSlot* slot : {&shadedLocal, &shadedPlaced, &weldedLocal, &weldedPlaced}) ReleaseSlot(*slot);
  ++request.charCount;

  const auto count = static_cast<int>(context.vertices.size());
  const double t = double(request.depth) - kBackCapY;
  std::vector<Vector3> local(count), placed(count), normals(count);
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

  bool ok = GrowArrayAppendAll(shadedLocal.vertices, local.data(), count) &&
            GrowArrayAppendAll(shadedLocal.normals, normals.data(), count) &&
            GrowArrayAppendAll(shadedPlaced.vertices, placed.data(), count) &&
            GrowArrayAppendAll(shadedPlaced.normals, normals.data(), count) &&
            GrowArrayAppendAll(shadedLocal.faces, context.faces.data(), int(context.faces.size())) &&
            GrowArrayAppendAll(shadedPlaced.faces, context.faces.data(), int(context.faces.size()));

  const std::vector<int32_t> weld = WeldMap(local.data(), count);
  std::vector<int32_t> newIndex(count);
  std::vector<Vector3> weldedPoints, weldedShifted;
  for (int i = 0; i < count; ++i) {
    if (weld[i] == i) {
      newIndex[i] = static_cast<int32_t>(weldedPoints.size());
      weldedPoints.push_back(local[i]);
      weldedShifted.push_back({float(local[i].x + penX + cx), local[i].y, local[i].z});
    } else {
      newIndex[i] = newIndex[weld[i]];
    }
  }
  std::vector<Face> faces;
  faces.reserve(context.faces.size());
  for (const Face& f : context.faces) {
    // The generator only emits indices of its own vertices; anything else would be a bug
    // that must not reach the caller's memory.
    if (f.a < 0 || f.b < 0 || f.c < 0 || f.a >= count || f.b >= count || f.c >= count) continue;
    faces.push_back({newIndex[f.a], newIndex[f.b], newIndex[f.c]});
  }
  ok = ok && GrowArrayAppendAll(weldedLocal.vertices, weldedPoints.data(), int(weldedPoints.size())) &&
       GrowArrayAppendAll(weldedLocal.faces, faces.data(), int(faces.size())) &&
       GrowArrayAppendAll(weldedPlaced.vertices, weldedShifted.data(), int(weldedShifted.size())) &&
       GrowArrayAppendAll(weldedPlaced.faces, faces.data(), int(faces.size()));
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
