/*
 * Collects meshes, materials and images, then lays them out as the pointer-based scene structure a
 * renderer reads. AddPrimitive and AddImage move the data into parallel vectors, where one index
 * names the same item in each. Bind then points the structures at that data and adds matrices,
 * lights and camera from the options. It has to run after the last addition, because the counts
 * and raw pointers it stores do not follow later growth of the vectors.
 */
#include <cmath>
#include <cstring>

#include "test_scenes/test_scene.h"

namespace testscenes {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLightColours[2][3] = {{1.0f, 1.0f, 0.95f}, {0.45f, 0.5f, 0.6f}};
constexpr float kAmbient = 0.2f;

float Length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

VQ_CAMERA MakeCamera(const SceneOptions& o) {
  VQ_CAMERA camera{};
  float d[3];
  for (int i = 0; i < 3; ++i) {
    camera.eye[i] = o.eye[i];
    d[i] = o.target[i] - o.eye[i];
    // The direction is not normalised: its length is the distance from eye to target.
    camera.dir[i] = d[i];
  }
  camera.up[2] = 1.0f;
  const float distance = Length(d);
  // Both planes scale with the viewing distance: 5 units give near 0.5 and far 70. The floor of
  // 0.01 keeps the near plane positive when eye and target coincide.
  camera.nearZ = std::fmax(0.01f, 0.1f * distance);
  camera.farZ = 10.0f * distance + 20.0f;
  camera.fov = o.fovDegrees * kPi / 180.0f;
  // Height over width, so 640 x 480 gives 0.75.
  camera.aspect = static_cast<float>(o.height) / static_cast<float>(o.width);
  camera.viewportWidth = o.width;
  camera.viewportHeight = o.height;
  return camera;
}

// `index` picks a row of kLightColours, so it must be 0 or 1.
VQ_LIGHT MakeLight(int index, const float position[3]) {
  VQ_LIGHT light{};
  light.producer0 = static_cast<uint32_t>(index);
  light.type = VQ_LIGHT_DIRECTIONAL;
  const float length = Length(position);
  for (int i = 0; i < 3; ++i) {
    light.color[i] = kLightColours[index][i];
    light.position[i] = position[i];
    // The unit vector from the origin towards the position: (0, 3, 4) gives (0, 0.6, 0.8). A
    // position at the origin gives a zero vector instead of a division by zero.
    light.direction[i] = length > 0 ? position[i] / length : 0.0f;
  }
  return light;
}

}  // namespace

VQ_MATERIAL ObjectMaterial(float red, float green, float blue, float alpha) {
  VQ_MATERIAL material{};
  const float colour[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) {
    material.ambient[i] = colour[i];
    material.diffuse[i] = colour[i];
  }
  for (int i = 0; i < 3; ++i) material.specular[i] = 0.8f;
  material.power = 38.4f;
  return material;
}

int Scene::triangleCount() const {
  int count = 0;
  // Counts the shaded meshes alone, at three indices per triangle; the welded ones describe the
  // same primitives again.
  for (const auto& mesh : meshes_) count += static_cast<int>(mesh->indices.size() / 3);
  return count;
}

int Scene::AddPrimitive(Mesh shaded, Mesh welded, const VQ_MATERIAL& material, int imageIndex) {
  meshes_.push_back(std::make_unique<Mesh>(std::move(shaded)));
  weldedMeshes_.push_back(std::make_unique<Mesh>(std::move(welded)));
  auto primitive = std::make_unique<VQ_PRIMITIVE>();
  primitive->type = VQ_TRIANGLELIST;
  primitive->mode = VQ_MODE_LIT;
  primitive->flags = VQ_PRIM_INDEXED | VQ_PRIM_OWN_MATERIAL;
  primitive->material = material;
  // Copied before the move below empties `primitive`. The two copies share type, flags and
  // material, and differ once Bind gives each its own mesh.
  auto geometry = std::make_unique<VQ_PRIMITIVE>(*primitive);
  primitives_.push_back(std::move(primitive));
  geometry_.push_back(std::move(geometry));
  primitiveImage_.push_back(imageIndex);
  return static_cast<int>(primitives_.size()) - 1;
}

int Scene::AddImage(int width, int height, int format, std::vector<uint8_t> pixels) {
  imagePixels_.push_back(std::move(pixels));
  auto image = std::make_unique<PX_IMAGE>();
  image->width = width;
  image->height = height;
  // Format 3 has four bytes per pixel, all others three; the size of `pixels` is not checked
  // against this.
  image->bitsPerPixel = format == 3 ? 32 : 24;
  image->format = format;
  images_.push_back(std::move(image));
  return static_cast<int>(images_.size()) - 1;
}

void Scene::Bind(const SceneOptions& options) {
  const int count = static_cast<int>(primitives_.size());
  // The pointer lists are rebuilt from empty, so Bind can be repeated with other options without
  // doubling entries.
  primitivePointers_.clear();
  geometryPointers_.clear();
  for (int i = 0; i < count; ++i) {
    auto bindMesh = [](VQ_PRIMITIVE& p, Mesh& mesh) {
      p.vertices = mesh.vertices.data();
      p.vertexCount = p.vertexCapacity = static_cast<int>(mesh.vertices.size());
      p.indices = mesh.indices.data();
      p.indexCount = p.indexCapacity = static_cast<int>(mesh.indices.size());
    };
    bindMesh(*primitives_[i], *meshes_[i]);
    bindMesh(*geometry_[i], *weldedMeshes_[i]);
    primitivePointers_.push_back(primitives_[i].get());
    geometryPointers_.push_back(geometry_[i].get());
  }
  imagePointers_.clear();
  for (size_t i = 0; i < images_.size(); ++i) {
    images_[i]->pixels = imagePixels_[i].data();
    imagePointers_.push_back(images_[i].get());
  }
  matrices_.assign(static_cast<size_t>(count) * 16, 0.0f);
  // Steps of 5 hit elements 0, 5, 10 and 15 of each 16, the diagonal, which makes every matrix an
  // identity.
  for (int i = 0; i < count; ++i)
    for (int d = 0; d < 4; ++d) matrices_[static_cast<size_t>(i) * 16 + d * 5] = 1.0f;
  lightPointers_.clear();
  for (int i = 0; i < 2; ++i) {
    lights_[i] = MakeLight(i, options.lightPositions[i]);
    lightPointers_.push_back(&lights_[i]);
  }
  // The reset below clears the whole structure, so the background file name is carried across it;
  // the other fields set here are derived afresh.
  char file[sizeof scene_.backgroundFile];
  std::memcpy(file, scene_.backgroundFile, sizeof file);
  scene_ = {};
  std::memcpy(scene_.backgroundFile, file, sizeof file);
  scene_.primitiveCount = count;
  scene_.primitives = primitivePointers_.data();
  scene_.primitiveImage = primitiveImage_.data();
  scene_.primitiveMatrices = matrices_.data();
  scene_.geometryCount = count;
  scene_.geometry = geometryPointers_.data();
  scene_.imageCount = static_cast<int>(images_.size());
  scene_.images = imagePointers_.data();
  scene_.lightCount = 2;
  scene_.lights = lightPointers_.data();
  for (int i = 0; i < 3; ++i) {
    scene_.backgroundColor[i] = options.background[i];
    scene_.ambientColor[i] = kAmbient;
  }
  scene_.camera = MakeCamera(options);
}

}  // namespace testscenes
