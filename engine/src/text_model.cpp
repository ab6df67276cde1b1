/*
 * Turns a text request into a model by way of the glyph mesh library. Build copies the caller's
 * record, cut and clamped, into the builder's own request, lets the library fill that request's
 * mesh slots, then sorts the triangles of each character into a face mesh and a sides mesh under
 * one node. Load must succeed before Build does anything. The request lives as long as the builder
 * and is reused from build to build, so what an earlier text left in it has to be reset.
 */
#include "text_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine_log.h"
#include "platform/codepage.h"
#include "platform/modules.h"

namespace engine {
namespace {

constexpr int kMaxSmoothness = 10;
constexpr int kMaxProfile = 11;
constexpr float kMinDepth = 0.01f;
constexpr float kMinBevel = 0.001f;
constexpr float kDefaultDepth = 0.7f;
constexpr float kDefaultBevel = 0.05f;
// The key takes the bytes from text up to, but not including, engineFlag. A field moved across
// either bound enters or leaves the key.
constexpr size_t kKeyBegin = offsetof(TextMeshRequest, text);
constexpr size_t kKeyEnd = offsetof(TextMeshRequest, engineFlag);

// Length in bytes of the first 30 characters of `text`, stepping over double-byte pairs.
size_t CutAfterCharacters(const char* text, size_t length, int characters) {
  size_t at = 0;
  for (int c = 0; c < characters && at < length; ++c) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // A lead byte at the very end counts as one byte, so the result never passes length. With a
    // limit of 2, a double-byte pair followed by two single bytes gives 3.
    at += (IsDBCSLeadByte(byte) && at + 1 < length) ? 2 : 1;
  }
  return at;
}

// T has to match what the slot holds, as the array itself is untyped; its length counts items, not
// bytes.
template <typename T>
const T* SlotItems(const GrowArray& array) {
  return static_cast<const T*>(array.elements.get());
}

struct Float3 {
  float x, y, z;
};

// Appends the triangles of one character slot to the face and sides meshes.
void SplitCharacter(const MeshSlot& slot, ModelMesh& face, ModelMesh& sides) {
  const auto* vertices = SlotItems<Float3>(slot.vertices);
  const auto* normals = SlotItems<Float3>(slot.normals);
  const auto* faces = SlotItems<int32_t>(slot.faces);
  const int nv = vertices ? slot.vertices.length : 0;
  const int nf = faces ? slot.faces.length : 0;
  // Normals are read by vertex index, so a slot with fewer normals than vertices adds nothing.
  if (nv <= 0 || nf <= 0 || !normals || slot.normals.length < nv) return;
  // The caps lie at the least and greatest y. Both values are copied from vertices, so the exact
  // comparison below holds for points in those planes.
  float front = vertices[0].y, back = vertices[0].y;
  for (int i = 0; i < nv; ++i) {
    front = std::min(front, vertices[i].y);
    back = std::max(back, vertices[i].y);
  }
  auto onCap = [&](int a, int b, int c) {
    // All three corners must share one plane; a triangle reaching from front to back belongs to
    // the sides.
    for (float plane : {front, back}) {
      if (vertices[a].y == plane && vertices[b].y == plane && vertices[c].y == plane) return true;
    }
    return false;
  };
  // The faces array counts triangles, with three indices for each.
  for (int f = 0; f + 2 < nf * 3 && f / 3 < nf; f += 3) {
    const int a = faces[f], b = faces[f + 1], c = faces[f + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
    ModelMesh& mesh = onCap(a, b, c) ? face : sides;
    for (int index : {a, b, c}) {
      // Corners are written out without sharing, so the indices simply run 0, 1, 2 and on.
      mesh.positions.insert(mesh.positions.end(), {vertices[index].x, vertices[index].y, vertices[index].z});
      mesh.normals.insert(mesh.normals.end(), {normals[index].x, normals[index].y, normals[index].z});
      mesh.indices.push_back(static_cast<uint32_t>(mesh.indices.size()));
    }
  }
}

}  // namespace

// Compares by raw bytes: what stands behind the text's terminator counts too, so equal texts with
// different leftovers give different keys.
std::vector<uint8_t> TextKeyBytes(const TextMeshRequest& request) {
  std::vector<uint8_t> key(4 + (kKeyEnd - kKeyBegin));
  std::memcpy(key.data(), &request.charset, 4);
  std::memcpy(key.data() + 4, reinterpret_cast<const uint8_t*>(&request) + kKeyBegin, kKeyEnd - kKeyBegin);
  return key;
}

bool PrepareTextRequest(const TextMeshRequest& from, TextMeshRequest& to) {
  to.kind = TEXTMESH_KIND_MESH;
  to.charset = from.charset;
  // Bounded by the array, as the incoming text may fill it without a terminator.
  const size_t length = strnlen(from.text, sizeof from.text);
  const size_t kept = CutAfterCharacters(from.text, length, TextMeshRequest::kMaxCharacters);
  // Cleared first, or the tail of a longer earlier text would stay behind a shorter one.
  std::memset(to.text, 0, sizeof to.text);
  std::memcpy(to.text, from.text, kept);
  to.textLength = static_cast<int32_t>(kept);
  std::memset(to.faceName, 0, sizeof to.faceName);
  // One byte less than the source array is copied at most, which cuts an unterminated name.
  std::memcpy(to.faceName, from.faceName, strnlen(from.faceName, sizeof from.faceName - 1));
  to.size = from.size;
  to.styleFlags = from.styleFlags;
  to.smoothness = std::clamp(from.smoothness, 0, kMaxSmoothness);
  to.profileStyle = std::clamp(from.profileStyle, 0, kMaxProfile);
  // The finite test comes first because std::max would hand a NaN on. A depth of -2 becomes 0.01,
  // an infinite one 0.7.
  to.depth = std::isfinite(from.depth) ? std::max(from.depth, kMinDepth) : kDefaultDepth;
  to.bevelWidth = std::isfinite(from.bevelWidth) ? std::max(from.bevelWidth, kMinBevel) : kDefaultBevel;
  to.engineFlag = from.engineFlag;
  return kept < length;
}

TextModelBuilder::TextModelBuilder() : request_(std::make_unique<TextMeshRequest>()) {}
TextModelBuilder::~TextModelBuilder() { Unload(); }

bool TextModelBuilder::Load() {
  if (module_) return true;
  HMODULE module = LoadLibrary("glyphmesh.so");
  if (!module) {
    EngineLog("glyphmesh.so cannot be loaded");
    return false;
  }
  generate_ = reinterpret_cast<int (*)(TextMeshRequest*)>(reinterpret_cast<void*>(GetProcAddress(module, "GlyphmeshGenerate")));
  if (!generate_) {
    EngineLog("glyphmesh.so has no GlyphmeshGenerate");
    FreeLibrary(module);
    return false;
  }
  // Stored only once the function is found, so a failed Load leaves nothing bound and can be tried
  // again.
  module_ = module;
  return true;
}

void TextModelBuilder::Unload() {
  // The slot buffers are freed while the library that filled them is still loaded.
  request_->DestroySlots();
  // The request outlives the library: another Load and Build may follow, and the destructor runs
  // Unload once more.
  request_->ConstructSlots();
  if (module_) FreeLibrary(static_cast<HMODULE>(module_));
  module_ = nullptr;
  generate_ = nullptr;
}

bool TextModelBuilder::Build(const TextMeshRequest& record, const Model& textTemplate, Model& out) {
  if (!generate_) return false;
  TextMeshRequest& request = *request_;
  if (PrepareTextRequest(record, request)) EngineLog("text cut after %d characters", TextMeshRequest::kMaxCharacters);
  // Reset so that a count from the previous build cannot be taken for this one.
  request.charCount = 0;
  if (generate_(&request) != 1) return false;

  // Up to here a failure leaves out untouched. The template is read after this reset, so it must
  // not be the same object as out.
  out = Model{};
  out.frameCount = textTemplate.frameCount;
  out.animTypes = textTemplate.animTypes;
  out.kind = SCX_KIND_OBJECT;
  out.materials = textTemplate.materials;
  out.tracks = textTemplate.tracks;
  out.lattice = textTemplate.lattice;
  out.text = textTemplate.text;
  const ModelTextInfo info = textTemplate.text.value_or(ModelTextInfo{});
  // Guarantees that material 0 exists, which the fallback for the two material indices relies on.
  if (out.materials.empty()) {
    ModelMaterial white;
    white.record.iSize = MaterialRecord::kSize;
    for (float& c : white.record.fColor) c = 1.0f;
    white.record.fSpecular = 80;
    white.record.fGloss = 30;
    white.record.iOpacityMode = 1;
    white.record.fOpacity = 100;
    out.materials.push_back(white);
  }
  const uint32_t faceMaterial = info.faceMaterial < out.materials.size() ? info.faceMaterial : 0;
  const uint32_t sidesMaterial = info.sidesMaterial < out.materials.size() ? info.sidesMaterial : 0;

  const int count = std::clamp(request.charCount, 0, TextMeshRequest::kMaxCharacters);
  for (int c = 0; c < count; ++c) {
    // Slots come in pairs, so character 3 uses 6 and 7. The first gives the geometry, the second
    // only serves to find the character's position.
    const MeshSlot& local = request.shadedSlots[2 * c];
    const MeshSlot& placed = request.shadedSlots[2 * c + 1];
    ModelNode node;
    node.name = "char" + std::to_string(c);
    const auto* a = SlotItems<Float3>(placed.vertices);
    const auto* b = SlotItems<Float3>(local.vertices);
    if (a && b && placed.vertices.length > 0 && local.vertices.length > 0) {
      // The shift of the first vertex stands for the whole character: 0.1 in the local slot and
      // 1.3 in the placed one put the node at x = 1.2.
      node.position[0] = a[0].x - b[0].x;
      node.position[1] = a[0].y - b[0].y;
      node.position[2] = a[0].z - b[0].z;
    }
    ModelMesh face, sides;
    face.name = node.name + " face";
    face.part = PART_FACE;
    face.material = faceMaterial;
    sides.name = node.name + " sides";
    sides.part = PART_SIDES;
    sides.material = sidesMaterial;
    SplitCharacter(local, face, sides);
    // A character without triangles, such as a space, still gets its node, so node c remains
    // character c.
    for (ModelMesh* mesh : {&face, &sides}) {
      if (mesh->indices.empty()) continue;
      node.meshes.push_back(static_cast<uint32_t>(out.meshes.size()));
      out.meshes.push_back(std::move(*mesh));
    }
    out.nodes.push_back(std::move(node));
  }
  return true;
}

}  // namespace engine
