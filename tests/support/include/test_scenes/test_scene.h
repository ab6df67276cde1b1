// Test scenes in the renderer interface's records. A scene owns every array its PX_SCENE
// points at; the renderer may write into the primitives (modes, colours, textures), so a
// test that needs the scene as made builds it again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "renderer_common/px_records.h"

namespace testscenes {

// An eye for the text scene: in front of the line, a little above and to the right.
inline constexpr float kTextEye[3] = {1.2f, -5.8f, 1.7f};

struct SceneOptions {
  int width = 96;  // the camera viewport and aspect
  int height = 96;
  float eye[3] = {3.2f, -4.6f, 3.0f};
  float target[3] = {0.0f, 0.0f, 0.0f};
  float fovDegrees = 40.0f;  // across the width
  // Positions of the two directional lights (each shines from its position towards the origin).
  float lightPositions[2][3] = {{4.0f, -6.0f, 9.0f}, {-7.0f, -3.0f, 2.0f}};
  float background[3] = {0.32f, 0.38f, 0.39f};
};

// One primitive's arrays.
struct Mesh {
  std::vector<VQ_VERTEX> vertices;
  std::vector<uint32_t> indices;
};

class Scene {
 public:
  PX_SCENE& record() { return scene_; }
  int triangleCount() const;
  // Adds a mesh as a scene primitive (indexed triangle list with its own material); the
  // welded mesh joins the distinct geometry. Returns the primitive's number.
  int AddPrimitive(Mesh shaded, Mesh welded, const VQ_MATERIAL& material, int imageIndex);
  // Adds a texture image of 3 (format 2) or 4 (format 3) bytes per pixel; returns its index.
  int AddImage(int width, int height, int format, std::vector<uint8_t> pixels);
  VQ_PRIMITIVE& primitive(int i) { return *primitives_[i]; }
  std::vector<uint8_t>& imagePixels(int i) { return imagePixels_[i]; }
  // Points the record at the arrays again (after adding or changing any).
  void Bind(const SceneOptions& options);

 private:
  PX_SCENE scene_{};
  std::vector<std::unique_ptr<VQ_PRIMITIVE>> primitives_, geometry_;
  std::vector<std::unique_ptr<Mesh>> meshes_, weldedMeshes_;
  std::vector<VQ_PRIMITIVE*> primitivePointers_, geometryPointers_;
  std::vector<int32_t> primitiveImage_;
  std::vector<float> matrices_;
  std::vector<std::unique_ptr<PX_IMAGE>> images_;
  std::vector<std::vector<uint8_t>> imagePixels_;
  std::vector<PX_IMAGE*> imagePointers_;
  VQ_LIGHT lights_[2]{};
  std::vector<VQ_LIGHT*> lightPointers_;
};

// The material of the test objects: an opaque orange, ambient as diffuse.
VQ_MATERIAL ObjectMaterial(float red = 0.9f, float green = 0.55f, float blue = 0.2f, float alpha = 1.0f);

// A cube of side 2 about the origin: 24 vertices with face normals and UVs, wound so the
// kit's default culling keeps its outer faces, textured with an 8 x 8 checker (format 2);
// its geometry is the welded 8-vertex cube.
std::unique_ptr<Scene> MakeCubeScene(const SceneOptions& options = {});

// One face of the cube (the one facing -y, towards the default eye) as its own mesh, scaled by
// `scale` and moved by `offset`.
Mesh CubeFaceMesh(float scale, const float offset[3]);

// A line of text from glyphmesh.so at the studio's defaults (Liberation Sans, size 5, profile 0,
// smoothness 2, depth 0.7, bevel 0.05), scaled to a width of 4 about the origin, facing -y.
// Null with `error` set when glyphmesh makes nothing.
std::unique_ptr<Scene> MakeTextScene(const std::string& text, const SceneOptions& options, std::string* error);

}  // namespace testscenes
