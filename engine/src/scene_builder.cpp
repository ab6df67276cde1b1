/*
 * Builds the PX_SCENE for one render from a record, an optional prepared model and an optional
 * pose. BuildScene gathers the visible meshes as Pieces with transform, material and picture, then
 * either copies primitives from the SceneCache or has BuildPrimitives bake the pieces into
 * world-space vertices. The radius found there feeds the lights, and the shadow plane comes from
 * the model's box at rest. The finished scene points into BuiltScene's own vectors, so these must
 * not grow or be replaced while it is in use.
 */
#include "scene_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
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

// One mesh placed in the world with what it shows.
struct Piece {
  // Not owned: points into the model, or into the deformed meshes that live until BuildScene
  // returns.
  const ModelMesh* mesh;
  Mat4 modelSpace;  // node and normalisation: positions for UV mapping
  Mat4 world;
  MaterialRecord material;
  int image;  // index into the scene's images, -1 none
  int groupKey;
};

// Positions match by exact bits, so 0.0 and -0.0 stay apart and a NaN equals itself, which keeps
// equality in step with the hash.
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
  first.reserve(source.vertices.size());
  welded->vertices.reserve(source.vertices.size());
  welded->indices.reserve(source.indices.size());
  std::vector<uint32_t> map(source.vertices.size());
  for (size_t i = 0; i < source.vertices.size(); ++i) {
    const VQ_VERTEX& v = source.vertices[i];
    // The index offered is the one a new vertex would get; a known position returns its earlier
    // index. Positions A, B, A map to 0, 1, 0, and the first A's normal, colour and UV are the
    // ones kept.
    auto [it, added] = first.emplace(BitKey{Bits(v.x), Bits(v.y), Bits(v.z)}, static_cast<uint32_t>(welded->vertices.size()));
    if (added) welded->vertices.push_back(v);
    map[i] = it->second;
  }
  for (uint32_t index : source.indices) welded->indices.push_back(map[index]);
  // The copied record still points at the source's arrays until Attach is called on the result.
  welded->primitive = source.primitive;
  return welded;
}

// Points the record at its own vectors. It has to follow the last change to them, as a
// reallocation would leave the pointers dangling.
void Attach(BuiltScene::Primitive& p) {
  p.primitive.vertices = p.vertices.data();
  p.primitive.vertexCount = static_cast<int>(p.vertices.size());
  p.primitive.vertexCapacity = p.primitive.vertexCount;
  p.primitive.indices = p.indices.data();
  p.primitive.indexCount = static_cast<int>(p.indices.size());
  p.primitive.indexCapacity = p.primitive.indexCount;
}

// The cofactor matrix of a transform's 3x3 part: normals map through it like the inverse
// transpose, up to a scale the renormalisation removes.
Mat4 NormalMatrix(const Mat4& m) {
  // Scaling x by 2 gives rows (1,0,0), (0,2,0), (0,0,2), so the normal (1,1,0) becomes (1,2,0),
  // square to the stretched surface direction (2,-1,0). Nothing is divided, so a scale of 0 needs
  // no special case.
  const Vec3 r0{m.m[0], m.m[1], m.m[2]}, r1{m.m[4], m.m[5], m.m[6]}, r2{m.m[8], m.m[9], m.m[10]};
  const Vec3 c0 = r1.Cross(r2), c1 = r2.Cross(r0), c2 = r0.Cross(r1);
  Mat4 n;
  n.m[0] = c0.x, n.m[1] = c0.y, n.m[2] = c0.z;
  n.m[4] = c1.x, n.m[5] = c1.y, n.m[6] = c1.z;
  n.m[8] = c2.x, n.m[9] = c2.y, n.m[10] = c2.z;
  return n;
}

void AppendPiece(const Piece& piece, const UvRule& rule, BuiltScene::Primitive& out) {
  const ModelMesh& mesh = *piece.mesh;
  const Mat4 worldNormals = NormalMatrix(piece.world), modelNormals = NormalMatrix(piece.modelSpace);
  const bool textured = piece.image >= 0;
  out.vertices.reserve(out.vertices.size() + mesh.VertexCount());
  out.indices.reserve(out.indices.size() + mesh.indices.size());
  const uint32_t diffuse = PackedDiffuse(piece.material);
  // Mesh indices count from the mesh's own first vertex; with 24 vertices already in the group,
  // index 3 becomes 27.
  const uint32_t base = static_cast<uint32_t>(out.vertices.size());
  for (size_t i = 0; i < mesh.VertexCount(); ++i) {
    const Vec3 p{mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
    const Vec3 n = mesh.normals.empty() ? Vec3{0, -1, 0}
                                        : Vec3{mesh.normals[i * 3], mesh.normals[i * 3 + 1], mesh.normals[i * 3 + 2]};
    const Vec3 w = piece.world.Point(p);
    const Vec3 wn = worldNormals.Direction(n).Normalized();
    VQ_VERTEX v{};
    v.x = static_cast<float>(w.x);
    v.y = static_cast<float>(w.y);
    v.z = static_cast<float>(w.z);
    v.nx = static_cast<float>(wn.x);
    v.ny = static_cast<float>(wn.y);
    v.nz = static_cast<float>(wn.z);
    v.diffuse = diffuse;
    v.specular = 0xFFFFFFFFu;
    // UVs come from model space, so moving or turning the object does not slide the texture over
    // it. Without a picture u and v stay 0.
    if (textured)
      MapUv(rule, piece.modelSpace.Point(p), modelNormals.Direction(n).Normalized(), mesh.uvs.empty() ? nullptr : &mesh.uvs[i * 2], v.u, v.v);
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
  // A 400 x 200 picture gives 2.0; one without rows counts as square. The picture is read only for
  // its size and freed at once.
  const double aspect = imaging::Rows(picture) > 0 ? double(imaging::Columns(picture)) / imaging::Rows(picture) : 1.0;
  imaging::DestroyImages(picture);
  Box box;
  box.Add({model.box.min.x * aspect, model.box.min.y, model.box.min.z});
  box.Add({model.box.max.x * aspect, model.box.max.y, model.box.max.z});
  return Mat4::Scale({aspect, 1, 1}) * NormalisationFor(box);
}

// Poses the pieces into primitives with their welded copies; returns the scene's radius.
double BuildPrimitives(std::vector<Piece>& pieces, const PreparedModel* model, const Mat4& object, BuiltScene& out) {
  // Beyond the plug-ins' table, pieces of one material and picture share a primitive.
  const bool merge = pieces.size() > static_cast<size_t>(kPxMaxPrimitives);
  std::map<std::string, int> groups;
  for (Piece& piece : pieces) {
    if (!merge) {
      // One group per piece; the map entry only serves to make groups.size() count them.
      piece.groupKey = static_cast<int>(groups.size());
      groups.emplace(std::to_string(piece.groupKey), piece.groupKey);
      continue;
    }
    // Pieces share a group when their material records match byte for byte and they use the same
    // picture. Numbers follow first appearance without gaps, so each slot below receives at least
    // one piece.
    std::string key(reinterpret_cast<const char*>(&piece.material), sizeof piece.material);
    key += std::to_string(piece.image);
    piece.groupKey = groups.emplace(key, static_cast<int>(groups.size())).first->second;
  }
  if (groups.size() > static_cast<size_t>(kPxMaxPrimitives)) EngineLog("more than %d materials: the rest is left out", kPxMaxPrimitives);
  const int primitiveCount = std::min(static_cast<int>(groups.size()), kPxMaxPrimitives);
  out.primitives.resize(static_cast<size_t>(primitiveCount));
  std::vector<const Piece*> firstOf(static_cast<size_t>(primitiveCount), nullptr);
  for (const Piece& piece : pieces) {
    // Groups past the limit are dropped, so the ones that appear first are kept.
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
    // In opacity mode 2 fOpacity is not consulted. A picture of format 3 sets both bits whatever
    // the material says.
    if (piece.material.iOpacityMode != 2 && piece.material.fOpacity < 100.0f) p.primitive.flags |= kTranslucent;
    if (piece.image >= 0 && out.images[static_cast<size_t>(piece.image)]->format == 3) p.primitive.flags |= kTranslucent | kTransparent;
    p.primitive.material = KitMaterial(piece.material);
    // The vertices are complete by now, so the pointers hold. The welded copy inherits them and
    // needs its own Attach.
    Attach(p);
    out.geometry.push_back(Welded(p));
    Attach(*out.geometry.back());
    out.primitivePointers.push_back(&p.primitive);
    out.geometryPointers.push_back(&out.geometry.back()->primitive);
    out.primitiveImage.push_back(piece.image);
    // A merged group can span several nodes and has no single world matrix, so it gets the model's
    // placement without node transforms. Merging needs pieces, and pieces need a model, so the
    // pointer is not null there.
    StoreMatrix(merge ? model->normalisation * object : piece.world, out.matrices);
  }

  Box worldBox;
  for (const auto& p : out.primitives) {
    for (const VQ_VERTEX& v : p->vertices) worldBox.Add({v.x, v.y, v.z});
  }
  // Half the box diagonal: sides of 2, 2 and 1 give 3 / 2 = 1.5.
  return worldBox.Empty() ? 0.5 : (worldBox.max - worldBox.min).Length() / 2;
}

}  // namespace

// Products apply from left to right: text scale, record scale, rotation, root, then the move.
// Scaling before rotating keeps the scale along the model's own axes. Positions are in hundredths,
// so 50 moves by 0.5. A non-finite scale becomes 1, a non-finite angle or position 0.
Mat4 ObjectTransform(const ImageDesc& desc, bool textModel, const Mat4& root) {
  const AnmDesc& a = desc.oAnmDesc;
  Mat4 m;
  if (textModel) {
    const TextMeshRequest& t = desc.oTextMesh;
    m = Mat4::Scale({Finite(t.scaleX, 1), Finite(t.scaleY, 1), Finite(t.scaleZ, 1)});
  }
  const double rotation[3] = {Finite(a.fRotation[0], 0), Finite(a.fRotation[1], 0), Finite(a.fRotation[2], 0)};
  m = m * Mat4::Scale({Finite(a.fScale[0], 1), Finite(a.fScale[1], 1), Finite(a.fScale[2], 1)}) *
      Mat4::RotationXYZ(rotation) * root *
      Mat4::Translation(Vec3{Finite(a.fPosition[0], 0), Finite(a.fPosition[1], 0), Finite(a.fPosition[2], 0)} * 0.01);
  return m;
}

void BuildScene(const SceneRequest& request, BuiltScene& out) {
  const ImageDesc& desc = *request.desc;
  const SceneDesc& s = desc.oSceneDesc;
  out = BuiltScene{};
  const PreparedModel* model = request.model;
  const bool textModel = model && model->model.text.has_value();
  const Pose* pose = request.pose;
  // rest leaves out the pose's root and serves the shadow plane; object includes it and places the
  // meshes.
  const Mat4 rest = ObjectTransform(desc, textModel);
  const Mat4 object = pose ? ObjectTransform(desc, textModel, pose->root) : rest;
  out.origin = object.Point({0, 0, 0});
  // A deque, because Pieces keep pointers to its elements and a vector would move them as it
  // grows.
  std::deque<ModelMesh> deformed;  // meshes the lattice bends, in normalised space
  out.view = MakeView(s);

  std::vector<Piece> pieces;
  // Without a model, or with a pose that hides it, pieces stays empty; lights, camera and
  // background are still built.
  if (model && (!pose || pose->shown)) {
    const Model& m = model->model;
    const bool ownColours = pose ? pose->ownColours : (m.animTypes & 4) != 0;
    // A pose brings its own node matrices. Its lists are indexed directly by node and part below,
    // so they must cover those of the model.
    const std::vector<Mat4>& nodeMatrices = pose ? pose->nodes : model->nodeMatrices;
    const Mat4 norm = model->normalisation * PictureAspect(*model, desc);
    // Gives each pair of colour and alpha paths one image index. A failed load is kept as -1, so
    // it is not tried again in this build.
    std::map<std::pair<std::string, std::string>, int> imageIndex;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
      if (pose && !pose->nodeShown[n]) continue;
      const Mat4 modelSpace = nodeMatrices[n] * norm;
      const Mat4 world = modelSpace * object;
      for (uint32_t meshIndex : m.nodes[n].meshes) {
        const ModelMesh& mesh = m.meshes[meshIndex];
        if (mesh.indices.empty() || (pose && !pose->partShown[mesh.part])) continue;
        Piece piece{&mesh, modelSpace, world, {}, -1, 0};
        if (pose && pose->lattice) {
          // Bent in normalised space, before the text scale and the object transform.
          deformed.push_back(DeformedMesh(mesh, modelSpace, *pose->lattice));
          // The bent vertices already include modelSpace, so it becomes the identity; keeping it
          // would apply the node transform twice.
          piece.mesh = &deformed.back();
          piece.modelSpace = Mat4{};
          piece.world = object;
        }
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
        if (pose) {
          // Animated looks come after the material is chosen and sanitised, the part's first and
          // the node's on top.
          pose->partLooks[mesh.part].Apply(piece.material);
          pose->nodeLooks[n][mesh.part].Apply(piece.material);
        }
        std::string colourMap = piece.material.szTexturePath;
        std::string alphaMap = piece.material.iOpacityMode == 2 ? piece.material.szOpacityMapPath : "";
        // The picture mesh of an image frame shows the scene's picture and mask in place of the
        // material's maps.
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
        pieces.push_back(piece);
      }
    }
  }

  std::string key;
  // Bent meshes live for this build only: their addresses say nothing about their shape.
  SceneCache* cache = deformed.empty() ? request.cache : nullptr;
  if (cache) {
    // Model, mesh and image enter the key by address, so it relies on them not changing in place
    // while the cache holds the entry. World matrix and material enter by value, so a moved or
    // recoloured piece misses.
    key.assign(reinterpret_cast<const char*>(&model), sizeof model);
    for (const Piece& piece : pieces) {
      key.append(reinterpret_cast<const char*>(&piece.mesh), sizeof piece.mesh);
      key.append(reinterpret_cast<const char*>(piece.world.m), sizeof piece.world.m);
      key.append(reinterpret_cast<const char*>(&piece.material), sizeof piece.material);
      const PX_IMAGE* image = piece.image >= 0 ? out.images[static_cast<size_t>(piece.image)] : nullptr;
      key.append(reinterpret_cast<const char*>(&image), sizeof image);
    }
  }
  double radius = 0.5;
  if (cache && !pieces.empty() && cache->key == key) {
    const SceneCache& kept = *cache;
    for (const auto* list : {&kept.primitives, &kept.geometry}) {
      auto& target = list == &kept.primitives ? out.primitives : out.geometry;
      for (const SceneCache::Copy& copy : *list) {
        auto p = std::make_unique<BuiltScene::Primitive>();
        p->vertices = copy.vertices;
        p->indices = copy.indices;
        p->primitive = copy.primitive;
        // The cached record points at the arrays of the build it came from, so it is attached to
        // the fresh copies.
        Attach(*p);
        target.push_back(std::move(p));
      }
    }
    for (size_t i = 0; i < out.primitives.size(); ++i) {
      out.primitivePointers.push_back(&out.primitives[i]->primitive);
      out.geometryPointers.push_back(&out.geometry[i]->primitive);
    }
    out.primitiveImage = kept.primitiveImage;
    out.matrices = kept.matrices;
    radius = kept.radius;
  } else {
    radius = BuildPrimitives(pieces, model, object, out);
    if (cache) {
      *cache = SceneCache{};
      cache->key = key;
      for (const auto* list : {&out.primitives, &out.geometry}) {
        auto& target = list == &out.primitives ? cache->primitives : cache->geometry;
        // Vertices and indices are copied, so the cache outlives this BuiltScene. The pointers in
        // the stored record are replaced by Attach on the next hit.
        for (const auto& p : *list) target.push_back({p->vertices, p->indices, p->primitive});
      }
      cache->primitiveImage = out.primitiveImage;
      cache->matrices = out.matrices;
      cache->radius = radius;
    }
  }
  const int primitiveCount = static_cast<int>(out.primitives.size());

  // Lights from the file apply only while the record's flags do not mark the lights as changed.
  const bool fileLights = model && model->fileLights && !(s.iRenderFlags & RENDER_LIGHTS_CHANGED);
  if (pose && pose->AnyLightChange()) {
    // The animation's lights: the studio's four (or the file's) with the tracks' changes.
    SceneDesc lit = s;
    // The changes go into copies, so neither the record nor the model keeps one frame's lights.
    std::vector<ModelLight> litFile = fileLights ? model->model.lights : std::vector<ModelLight>{};
    ApplyLightChanges(pose->lights, lit, fileLights ? &litFile : nullptr);
    out.lights = BuildLights(lit, fileLights ? &litFile : nullptr, radius);
  } else {
    out.lights = BuildLights(s, fileLights ? &model->model.lights : nullptr, radius);
  }
  // Taken once the list is complete, since growth would move the lights.
  for (VQ_LIGHT& light : out.lights) out.lightPointers.push_back(&light);

  // The shadow falls on the plane under the rest pose as the object transform places it.
  double bottom = 0;
  if (model && !model->box.Empty()) {
    bottom = 1e300;
    // Bits 0, 1 and 2 of corner pick max or min for x, y and z: corner 5 is max x, min y, max z.
    // All eight are tried because a rotation can make any of them the lowest.
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 c{(corner & 1) ? model->box.max.x : model->box.min.x, (corner & 2) ? model->box.max.y : model->box.min.y,
                   (corner & 4) ? model->box.max.z : model->box.min.z};
      bottom = std::fmin(bottom, rest.Point(c).z);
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
    // NaN would pass through clamp unchanged, so it is caught first.
    scene.backgroundColor[c] = std::isfinite(s.fBgColor[c]) ? std::clamp(s.fBgColor[c], 0.0f, 1.0f) : 0.0f;
    scene.ambientColor[c] = request.ambient;
  }
  scene.backgroundColor[3] = 1.0f;
  scene.ambientColor[3] = 1.0f;
  // Copies as many bytes as the destination holds, so szBgImagePath must be at least that long;
  // the last byte is then forced to end the string.
  std::memcpy(scene.backgroundFile, s.szBgImagePath, sizeof scene.backgroundFile);
  scene.backgroundFile[sizeof scene.backgroundFile - 1] = '\0';
  scene.camera = ToKitCamera(out.view);
  scene.backgroundOffsetX = static_cast<float>(out.view.panX);
  scene.backgroundOffsetY = static_cast<float>(out.view.panY);
}

}  // namespace engine
