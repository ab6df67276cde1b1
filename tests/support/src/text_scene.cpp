/*
 * Turns a string into a scene of 3D letters, one primitive per character that has triangles. A
 * request goes to glyphmesh, whose shaded slots are first measured for a common bounding box. Each
 * character's shaded and welded slots are then centred and scaled by that same box, which keeps
 * the letters in place relative to each other. The scene is bound once all primitives are in.
 */
#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "glyphmesh/glyphmesh.h"
#include "records/text_mesh_request.h"
#include "test_scenes/test_scene.h"

namespace testscenes {

namespace {

constexpr float kLineWidth = 4.0f;

// Slot element arrays are cast to this type, so it must stay three consecutive floats.
struct V3 {
  float x, y, z;
};

std::unique_ptr<TextMeshRequest> Request(const std::string& text) {
  auto request = std::make_unique<TextMeshRequest>();
  request->kind = TEXTMESH_KIND_MESH;
  request->charset = 1;
  std::snprintf(request->text, sizeof request->text, "%s", text.c_str());
  // Matches what snprintf keeps: longer text is cut to the buffer size less the terminator.
  request->textLength = static_cast<int32_t>(std::min(text.size(), sizeof request->text - 1));
  std::snprintf(request->faceName, sizeof request->faceName, "Liberation Sans");
  request->size = 5;
  request->smoothness = 2;
  request->depth = 0.7f;
  request->profileStyle = 0;
  request->bevelWidth = 0.05f;
  request->engineFlag = 1;
  request->scaleX = request->scaleY = request->scaleZ = 1.0f;
  return request;
}

// glyphmesh's placed slots already have z up and the front facing -y.
VQ_VERTEX Place(const V3& p, const V3& n, const V3& centre, float scale) {
  VQ_VERTEX v{};
  v.x = (p.x - centre.x) * scale;
  v.y = (p.y - centre.y) * scale;
  v.z = (p.z - centre.z) * scale;
  v.nx = n.x;
  v.ny = n.y;
  v.nz = n.z;
  v.diffuse = 0xFFFFFFFFu;
  return v;
}

Mesh SlotMesh(const MeshSlot& slot, const V3& centre, float scale) {
  Mesh mesh;
  const auto* vertices = static_cast<const V3*>(slot.vertices.elements.get());
  const auto* normals = static_cast<const V3*>(slot.normals.elements.get());
  const auto* faces = static_cast<const int32_t*>(slot.faces.elements.get());
  // A slot without vertices or faces gives an empty mesh, which the caller can skip. Missing
  // normals are tolerated and become zero vectors.
  if (!vertices || !faces) return mesh;
  const V3 none = {0, 0, 0};
  for (int i = 0; i < slot.vertices.length; ++i)
    mesh.vertices.push_back(Place(vertices[i], normals ? normals[i] : none, centre, scale));
  // `length` counts triangles, each holding three indices.
  for (int i = 0; i < slot.faces.length * 3; ++i) mesh.indices.push_back(static_cast<uint32_t>(faces[i]));
  return mesh;
}

}  // namespace

std::unique_ptr<Scene> MakeTextScene(const std::string& text, const SceneOptions& options, std::string* error) {
  auto request = Request(text);
  if (GlyphmeshGenerate(request.get()) != 1 || request->charCount == 0) {
    if (error) *error = "glyphmesh made no characters (error " + std::to_string(GlyphmeshGetLastError()) + ")";
    return nullptr;
  }
  // The box starts inside out, so the first vertex replaces both corners.
  V3 low = {FLT_MAX, FLT_MAX, FLT_MAX}, high = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (int c = 0; c < request->charCount; ++c) {
    // Each character has two slots and the second is read: character 0 uses slot 1, character 3
    // slot 7.
    const MeshSlot& slot = request->shadedSlots[2 * c + 1];
    const auto* v = static_cast<const V3*>(slot.vertices.elements.get());
    for (int i = 0; v && i < slot.vertices.length; ++i) {
      low = {std::min(low.x, v[i].x), std::min(low.y, v[i].y), std::min(low.z, v[i].z)};
      high = {std::max(high.x, v[i].x), std::max(high.y, v[i].y), std::max(high.z, v[i].z)};
    }
  }
  const V3 centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
  // For x from -1 to 7 the centre is 3 and the scale 0.5, so the line runs from -2 to 2. With no
  // width, or no vertices at all, the scale stays 1.
  const float scale = high.x > low.x ? kLineWidth / (high.x - low.x) : 1.0f;
  auto scene = std::make_unique<Scene>();
  for (int c = 0; c < request->charCount; ++c) {
    Mesh shaded = SlotMesh(request->shadedSlots[2 * c + 1], centre, scale);
    // Skipped characters get no primitive, so primitive indices can fall behind character indices.
    if (shaded.indices.empty()) continue;  // a space
    Mesh welded = SlotMesh(request->weldedSlots[2 * c + 1], centre, scale);
    scene->AddPrimitive(std::move(shaded), std::move(welded), ObjectMaterial(0.85f, 0.75f, 0.25f), -1);
  }
  scene->Bind(options);
  return scene;
}

}  // namespace testscenes
