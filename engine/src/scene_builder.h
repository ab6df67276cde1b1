// PX_SCENE from a prepared model posed by the record: primitives per mesh part in world
// space, welded copies for the plug-ins' topology, materials, textures, lights and camera.
// Rebuilt for every render: the plug-ins write into what they are given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "animation_pose.h"
#include "camera.h"
#include "model_cache.h"
#include "records/image_desc.h"
#include "renderer_common/px_records.h"
#include "texture_cache.h"

namespace engine {

// World-space primitives of the last build, reused while the model, its placement and its
// materials stay the same: a render then copies them instead of posing and welding again.
struct SceneCache {
  std::string key;
  struct Copy {
    std::vector<VQ_VERTEX> vertices;
    std::vector<uint32_t> indices;
    VQ_PRIMITIVE primitive{};
  };
  std::vector<Copy> primitives, geometry;
  std::vector<int32_t> primitiveImage;
  std::vector<float> matrices;
  double radius = 0.5;
};

struct SceneRequest {
  const ImageDesc* desc = nullptr;
  const PreparedModel* model = nullptr;  // null: nothing to draw
  const Pose* pose = nullptr;            // null: the rest pose
  bool materialThumbnail = false;
  float ambient = 0.2f;
  int textureSize = 256;
  TextureCache* textures = nullptr;
  SceneCache* cache = nullptr;  // null: nothing kept between builds
};

class BuiltScene {
 public:
  PX_SCENE scene{};
  float shadowPlaneZ = 0;
  Vec3 origin;  // world position of the object origin
  View view;
  int primitiveCount() const { return scene.primitiveCount; }

  // Internal storage the scene points into.
  struct Primitive {
    VQ_PRIMITIVE primitive{};
    std::vector<VQ_VERTEX> vertices;
    std::vector<uint32_t> indices;
  };
  std::vector<std::unique_ptr<Primitive>> primitives, geometry;
  std::vector<VQ_PRIMITIVE*> primitivePointers, geometryPointers;
  std::vector<int32_t> primitiveImage;
  std::vector<float> matrices;
  std::vector<PX_IMAGE*> images;
  std::vector<VQ_LIGHT> lights;
  std::vector<VQ_LIGHT*> lightPointers;
};

void BuildScene(const SceneRequest& request, BuiltScene& out);

// The object transform of the record: text scale (text models), scale, rotation, the
// animation's root motion about the centre, then the position in hundredths of a world unit.
Mat4 ObjectTransform(const ImageDesc& desc, bool textModel, const Mat4& root = Mat4{});

}  // namespace engine
