#include "scene_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine_log.h"
#include "imaging/image.h"
#include "lights.h"
#include "materials.h"
#include "uv_mapping.h"

namespace engine {
namespace {

constexpr int kTranslucent = 0x1000;
constexpr int kTransparent = 0x2000;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

MaterialRecord NeutralMaterial(uint32_t part) {
  MaterialRecord m{};
  m.iSize = MaterialRecord::kSize;
  std::fill(m.fColor, m.fColor + 3, 1.0f);
  m.fSpecular = 80;
  m.fGloss = 30;
  m.iMapRepeat = m.iMapScale = 0x10001;
  m.iOpacityMode = 1;
  m.fOpacity = 100;
  m.iTarget = static_cast<int32_t>(part);
  return m;
}

// One mesh placed in the world with what it shows.
struct Piece {
  const ModelMesh* mesh;
  Mat4 modelSpace;  // node and normalisation: positions for UV mapping
  Mat4 world;
  MaterialRecord material;
  int image;  // index into the scene's images, -1 none
  int groupKey;
};

struct BitKey {
  uint32_t x, y, z;
  bool operator==(const BitKey&) const = default;
};
struct BitKeyHash {
  size_t operator()(const BitKey& k) const { return (size_t{k.x} * 73856093u) ^ (size_t{k.y} * 19349663u) ^ (size_t{k.z} * 83492791u); }
};

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

void StoreMatrix(const Mat4& m, std::vector<float>& out) {
  for (double v : m.m) out.push_back(static_cast<float>(v));
}

// The welded copy: one vertex per distinct world position, same triangles.
std::unique_ptr<BuiltScene::Primitive> Welded(const BuiltScene::Primitive& source) {
  auto welded = std::make_unique<BuiltScene::Primitive>();
  std::unordered_map<BitKey, uint32_t, BitKeyHash> first;
  std::vector<uint32_t> map(source.vertices.size());
  for (size_t i = 0; i < source.vertices.size(); ++i) {
    const VQ_VERTEX& v = source.vertices[i];
    auto [it, added] = first.emplace(BitKey{Bits(v.x), Bits(v.y), Bits(v.z)}, static_cast<uint32_t>(welded->vertices.size()));
    if (added) welded->vertices.push_back(v);
    map[i] = it->second;
  }
  for (uint32_t index : source.indices) welded->indices.push_back(map[index]);
  welded->primitive = source.primitive;
  return welded;
}

void Attach(BuiltScene::Primitive& p) {
  p.primitive.vertices = p.vertices.data();
  p.primitive.vertexCount = static_cast<int>(p.vertices.size());
  p.primitive.vertexCapacity = p.primitive.vertexCount;
  p.primitive.indices = p.indices.data();
  p.primitive.indexCount = static_cast<int>(p.indices.size());
  p.primitive.indexCapacity = p.primitive.indexCount;
}

void AppendPiece(const Piece& piece, const UvRule& rule, BuiltScene::Primitive& out) {
  const ModelMesh& mesh = *piece.mesh;
  const uint32_t diffuse = PackedDiffuse(piece.material);
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    const Vec3 p{mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
    const Vec3 n = mesh.normals.empty() ? Vec3{0, -1, 0}
                                        : Vec3{mesh.normals[i * 3], mesh.normals[i * 3 + 1], mesh.normals[i * 3 + 2]};
    const Vec3 w = piece.world.Point(p);
    const Vec3 wn = piece.world.Normal(n);
    VQ_VERTEX v{};
    v.x = static_cast<float>(w.x);
    v.y = static_cast<float>(w.y);
    v.z = static_cast<float>(w.z);
    v.nx = static_cast<float>(wn.x);
    v.ny = static_cast<float>(wn.y);
    v.nz = static_cast<float>(wn.z);
    v.diffuse = diffuse;
    v.specular = 0xFFFFFFFFu;
    MapUv(rule, piece.modelSpace.Point(p), piece.modelSpace.Normal(n), mesh.uvs.empty() ? nullptr : &mesh.uvs[i * 2], v.u, v.v);
    out.vertices.push_back(v);
  }
  for (uint32_t index : mesh.indices) out.indices.push_back(base + index);
}

// Keeps a flat image frame's picture in its proportions: x scaled by the picture's aspect,
// then normalised again.
Mat4 PictureAspect(const PreparedModel& model, const ImageDesc& desc) {
  if (!model.model.image || !model.model.image->keepAspect || !desc.oSceneDesc.szImagePath[0]) return Mat4{};
  imaging::Image* picture = imaging::ReadImage(desc.oSceneDesc.szImagePath);
  if (!picture) return Mat4{};
  const double aspect = imaging::Rows(picture) > 0 ? double(imaging::Columns(picture)) / imaging::Rows(picture) : 1.0;
  imaging::DestroyImages(picture);
  Box box;
  box.Add({model.box.min.x * aspect, model.box.min.y, model.box.min.z});
  box.Add({model.box.max.x * aspect, model.box.max.y, model.box.max.z});
  return Mat4::Scale({aspect, 1, 1}) * NormalisationFor(box);
}

}  // namespace

Mat4 ObjectTransform(const ImageDesc& desc, bool textModel) {
  const AnmDesc& a = desc.oAnmDesc;
  Mat4 m;
  if (textModel) {
    const TextMeshRequest& t = desc.oTextMesh;
    m = Mat4::Scale({Finite(t.scaleX, 1), Finite(t.scaleY, 1), Finite(t.scaleZ, 1)});
  }
  const double rotation[3] = {Finite(a.fRotation[0], 0), Finite(a.fRotation[1], 0), Finite(a.fRotation[2], 0)};
  m = m * Mat4::Scale({Finite(a.fScale[0], 1), Finite(a.fScale[1], 1), Finite(a.fScale[2], 1)}) *
      Mat4::RotationXYZ(rotation) *
      Mat4::Translation(Vec3{Finite(a.fPosition[0], 0), Finite(a.fPosition[1], 0), Finite(a.fPosition[2], 0)} * 0.01);
  return m;
}

void BuildScene(const SceneRequest& request, BuiltScene& out) {
  const ImageDesc& desc = *request.desc;
  const SceneDesc& s = desc.oSceneDesc;
  out = BuiltScene{};
  const PreparedModel* model = request.model;
  const bool textModel = model && model->model.text.has_value();
  const Mat4 object = ObjectTransform(desc, textModel);
  out.origin = object.Point({0, 0, 0});
  out.view = MakeView(s);

  std::vector<Piece> pieces;
  Box worldBox;
  if (model) {
    const Model& m = model->model;
    const bool ownColours = (m.animTypes & 4) != 0;
    const Mat4 norm = model->normalisation * PictureAspect(*model, desc);
    std::map<std::pair<std::string, std::string>, int> imageIndex;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
      const Mat4 modelSpace = model->nodeMatrices[n] * norm;
      const Mat4 world = modelSpace * object;
      for (uint32_t meshIndex : m.nodes[n].meshes) {
        const ModelMesh& mesh = m.meshes[meshIndex];
        if (mesh.indices.empty()) continue;
        Piece piece{&mesh, modelSpace, world, {}, -1, 0};
        switch (MaterialFor(desc, mesh.part, request.materialThumbnail, ownColours)) {
          case MaterialSource::Scene: piece.material = SceneMaterial(s, static_cast<int32_t>(mesh.part)); break;
          case MaterialSource::PartMaterial:
            piece.material = desc.oMaterial;
            SanitiseMaterial(piece.material);
            break;
          case MaterialSource::Own:
            piece.material = mesh.material < m.materials.size() ? m.materials[mesh.material].record : NeutralMaterial(mesh.part);
            SanitiseMaterial(piece.material);
            break;
        }
        std::string colourMap = piece.material.szTexturePath;
        std::string alphaMap = piece.material.iOpacityMode == 2 ? piece.material.szOpacityMapPath : "";
        if (m.image && m.image->pictureMesh == meshIndex) {
          colourMap = s.szImagePath;
          alphaMap = s.szMaskPath;
        }
        if ((!colourMap.empty() || !alphaMap.empty()) && request.textures) {
          const auto key = std::make_pair(colourMap, alphaMap);
          auto found = imageIndex.find(key);
          if (found == imageIndex.end()) {
            PX_IMAGE* image = request.textures->Get(colourMap, alphaMap, request.textureSize);
            const int index = image ? static_cast<int>(out.images.size()) : -1;
            if (image) out.images.push_back(image);
            found = imageIndex.emplace(key, index).first;
          }
          piece.image = found->second;
        }
        for (size_t v = 0; v < mesh.VertexCount(); ++v)
          worldBox.Add(world.Point({mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]}));
        pieces.push_back(piece);
      }
    }
  }

  // Beyond the plug-ins' table, pieces of one material and picture share a primitive.
  const bool merge = pieces.size() > static_cast<size_t>(kPxMaxPrimitives);
  std::map<std::string, int> groups;
  for (Piece& piece : pieces) {
    if (!merge) {
      piece.groupKey = static_cast<int>(groups.size());
      groups.emplace(std::to_string(piece.groupKey), piece.groupKey);
      continue;
    }
    std::string key(reinterpret_cast<const char*>(&piece.material), sizeof piece.material);
    key += std::to_string(piece.image);
    piece.groupKey = groups.emplace(key, static_cast<int>(groups.size())).first->second;
  }
  if (groups.size() > static_cast<size_t>(kPxMaxPrimitives)) EngineLog("more than %d materials: the rest is left out", kPxMaxPrimitives);
  const int primitiveCount = std::min(static_cast<int>(groups.size()), kPxMaxPrimitives);
  out.primitives.resize(static_cast<size_t>(primitiveCount));
  std::vector<const Piece*> firstOf(static_cast<size_t>(primitiveCount), nullptr);
  for (const Piece& piece : pieces) {
    if (piece.groupKey >= primitiveCount) continue;
    auto& slot = out.primitives[static_cast<size_t>(piece.groupKey)];
    if (!slot) slot = std::make_unique<BuiltScene::Primitive>();
    if (!firstOf[static_cast<size_t>(piece.groupKey)]) firstOf[static_cast<size_t>(piece.groupKey)] = &piece;
    const UvRule rule{piece.material.iMapCoord, piece.material.iMapRepeat, piece.material.iMapScale, piece.material.iMapOffset};
    AppendPiece(piece, rule, *slot);
  }
  for (int i = 0; i < primitiveCount; ++i) {
    BuiltScene::Primitive& p = *out.primitives[static_cast<size_t>(i)];
    const Piece& piece = *firstOf[static_cast<size_t>(i)];
    p.primitive.type = VQ_TRIANGLELIST;
    p.primitive.mode = VQ_MODE_LIT;
    p.primitive.flags = VQ_PRIM_INDEXED | VQ_PRIM_OWN_MATERIAL;
    if (piece.material.iOpacityMode != 2 && piece.material.fOpacity < 100.0f) p.primitive.flags |= kTranslucent;
    if (piece.image >= 0 && out.images[static_cast<size_t>(piece.image)]->format == 3) p.primitive.flags |= kTransparent;
    p.primitive.material = KitMaterial(piece.material);
    Attach(p);
    out.geometry.push_back(Welded(p));
    Attach(*out.geometry.back());
    out.primitivePointers.push_back(&p.primitive);
    out.geometryPointers.push_back(&out.geometry.back()->primitive);
    out.primitiveImage.push_back(piece.image);
    StoreMatrix(merge ? model->normalisation * object : piece.world, out.matrices);
  }

  const double radius = worldBox.Empty() ? 0.5 : (worldBox.max - worldBox.min).Length() / 2;
  const bool fileLights = model && model->fileLights && !(s.iRenderFlags & RENDER_LIGHTS_CHANGED);
  out.lights = BuildLights(s, fileLights ? &model->model.lights : nullptr, radius);
  for (VQ_LIGHT& light : out.lights) out.lightPointers.push_back(&light);

  // The shadow falls on the plane under the rest pose as the object transform places it.
  double bottom = 0;
  if (model && !model->box.Empty()) {
    bottom = 1e300;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 c{(corner & 1) ? model->box.max.x : model->box.min.x, (corner & 2) ? model->box.max.y : model->box.min.y,
                   (corner & 4) ? model->box.max.z : model->box.min.z};
      bottom = std::fmin(bottom, object.Point(c).z);
    }
  }
  out.shadowPlaneZ = static_cast<float>(bottom);

  PX_SCENE& scene = out.scene;
  scene.primitiveCount = primitiveCount;
  scene.primitives = out.primitivePointers.data();
  scene.primitiveImage = out.primitiveImage.data();
  scene.primitiveMatrices = out.matrices.data();
  scene.geometryCount = static_cast<int>(out.geometryPointers.size());
  scene.geometry = out.geometryPointers.data();
  scene.imageCount = static_cast<int>(out.images.size());
  scene.images = out.images.data();
  scene.lightCount = static_cast<int>(out.lightPointers.size());
  scene.lights = out.lightPointers.data();
  for (int c = 0; c < 3; ++c) {
    scene.backgroundColor[c] = std::isfinite(s.fBgColor[c]) ? std::clamp(s.fBgColor[c], 0.0f, 1.0f) : 0.0f;
    scene.ambientColor[c] = request.ambient;
  }
  scene.backgroundColor[3] = 1.0f;
  scene.ambientColor[3] = 1.0f;
  std::memcpy(scene.backgroundFile, s.szBgImagePath, sizeof scene.backgroundFile);
  scene.backgroundFile[sizeof scene.backgroundFile - 1] = '\0';
  scene.camera = ToKitCamera(out.view);
  scene.backgroundOffsetX = static_cast<float>(out.view.panX);
  scene.backgroundOffsetY = static_cast<float>(out.view.panY);
}

}  // namespace engine
