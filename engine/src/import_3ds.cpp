/*
 * Reads a .3ds file from memory with assimp and copies what the engine needs into a Model.
 * Import3ds converts materials first, then meshes, then the node tree, lights and animation. That
 * order matters: meshes refer to materials by index, nodes refer to meshes through a map that
 * allows for skipped ones, and animation channels find their nodes by name. Values that are not
 * finite are replaced or left out on the way, and a file without a usable triangle mesh is
 * refused.
 */
#include "import_3ds.h"

#include "materials.h"
#include "quaternion.h"
#include "track_channels.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// The conversion leans on these steps: triangulation splits polygons into faces of three indices,
// and sorting by type puts points and lines into meshes of their own, which Import3ds passes over.
// Normals are generated where the file gives none.
constexpr unsigned kImportFlags = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                  aiProcess_GenSmoothNormals;

// NaN and infinities become 1, which means full colour or full opacity for the callers here.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

ModelMaterial ConvertMaterial(const aiMaterial* source, const std::string& folder) {
  ModelMaterial material;
  // Starts from the neutral values, so a property the file lacks keeps its neutral setting.
  material.record = NeutralMaterial(PART_SIDES);
  MaterialRecord& m = material.record;
  aiColor3D diffuse(1, 1, 1);
  if (source->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse) == AI_SUCCESS) {
    m.fColor[0] = Clamp01(diffuse.r);
    m.fColor[1] = Clamp01(diffuse.g);
    m.fColor[2] = Clamp01(diffuse.b);
  }
  float shininess = 0, strength = 0, opacity = 1;
  // Shininess 128 gives gloss 100 and 64 gives 50; 0 is raised to the lowest gloss, 1.
  if (source->Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS && std::isfinite(shininess))
    m.fGloss = std::clamp(shininess / 1.28f, 1.0f, 100.0f);
  if (source->Get(AI_MATKEY_SHININESS_STRENGTH, strength) == AI_SUCCESS && std::isfinite(strength))
    m.fSpecular = std::clamp(strength * 100.0f, 0.0f, 100.0f);
  if (source->Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) m.fOpacity = Clamp01(opacity) * 100.0f;
  aiString name;
  if (source->Get(AI_MATKEY_NAME, name) == AI_SUCCESS) material.name.assign(name.C_Str());
  aiString texture;
  if (source->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS && texture.length > 0) {
    std::string file(texture.C_Str());
    // Folders stored in the file are dropped: "c:\maps\wood.bmp" is looked up as wood.bmp in
    // `folder`.
    const size_t slash = file.find_last_of("\\/");
    if (slash != std::string::npos) file = file.substr(slash + 1);
    const std::string path = folder.empty() ? file : folder + "\\" + file;
    std::strncpy(m.szTexturePath, path.c_str(), sizeof m.szTexturePath - 1);
  }
  return material;
}

// Positions, normals and texture coordinates keep the source's vertex order, so one index serves
// all three. Normals or texture coordinates missing in the source leave their array empty.
void ConvertMesh(const aiMesh* source, uint32_t material, ModelMesh& mesh) {
  mesh.name.assign(source->mName.C_Str());
  mesh.material = material;
  mesh.part = PART_SIDES;
  const unsigned nv = source->mNumVertices;
  mesh.positions.reserve(size_t{nv} * 3);
  for (unsigned i = 0; i < nv; ++i) {
    const aiVector3D& p = source->mVertices[i];
    mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
  }
  if (source->mNormals) {
    for (unsigned i = 0; i < nv; ++i) {
      const aiVector3D& n = source->mNormals[i];
      mesh.normals.insert(mesh.normals.end(), {n.x, n.y, n.z});
    }
  }
  if (source->mTextureCoords[0]) {
    for (unsigned i = 0; i < nv; ++i) {
      const aiVector3D& t = source->mTextureCoords[0][i];
      mesh.uvs.insert(mesh.uvs.end(), {t.x, t.y});
    }
  }
  for (unsigned f = 0; f < source->mNumFaces; ++f) {
    const aiFace& face = source->mFaces[f];
    if (face.mNumIndices != 3) continue;
    // A triangle that points past the vertices is dropped whole, so the index list stays in range
    // and a multiple of three long.
    if (face.mIndices[0] >= nv || face.mIndices[1] >= nv || face.mIndices[2] >= nv) continue;
    mesh.indices.insert(mesh.indices.end(), {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
  }
}

bool FiniteVector(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// assimp's .3ds loader turns the file's z-up world into its own y-up one by a turn of the
// root node about x; our world is z-up like the file, so the root gets the turn back.
aiMatrix4x4 FileAxes(const aiMatrix4x4& root) {
  // Takes (x, y, z) to (x, -z, y), so the y-up vector (0, 1, 0) becomes (0, 0, 1). Standing on the
  // left of the product, it acts after the root's own transform.
  const aiMatrix4x4 zUp(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  return zUp * root;
}

void AddNodes(const aiNode* source, int32_t parent, const std::vector<int32_t>& meshMap, Model& out, int depth) {
  // Nodes more than 64 levels below the root are left out with all their children, which bounds
  // the recursion.
  if (depth > 64) return;
  ModelNode node;
  node.name.assign(source->mName.C_Str());
  node.parent = parent;
  aiVector3D scaling(1, 1, 1), rotation, position;
  (depth == 0 ? FileAxes(source->mTransformation) : source->mTransformation).Decompose(scaling, rotation, position);
  // One bad component is enough to leave the whole node at its default transform, rather than
  // mixing good and bad values.
  if (FiniteVector(scaling) && FiniteVector(rotation) && FiniteVector(position)) {
    const float toDegrees = static_cast<float>(180.0 / 3.14159265358979323846);
    const float s[3] = {scaling.x, scaling.y, scaling.z};
    const float r[3] = {rotation.x * toDegrees, rotation.y * toDegrees, rotation.z * toDegrees};
    const float p[3] = {position.x, position.y, position.z};
    std::copy(s, s + 3, node.scale);
    std::copy(r, r + 3, node.rotationDeg);
    std::copy(p, p + 3, node.position);
  }
  for (unsigned i = 0; i < source->mNumMeshes; ++i) {
    const unsigned index = source->mMeshes[i];
    // -1 in the map marks a scene mesh that was not taken over, and the node simply does not list
    // it.
    if (index < meshMap.size() && meshMap[index] >= 0) node.meshes.push_back(static_cast<uint32_t>(meshMap[index]));
  }
  // The index is taken before the push, and the node is stored before its children, so a parent's
  // index is lower than theirs. An index stays valid while out.nodes grows in the recursion; a
  // reference would not.
  const auto self = static_cast<int32_t>(out.nodes.size());
  out.nodes.push_back(std::move(node));
  for (unsigned i = 0; i < source->mNumChildren; ++i) AddNodes(source->mChildren[i], self, meshMap, out, depth + 1);
}

void ConvertLights(const aiScene* scene, Model& out) {
  for (unsigned i = 0; i < scene->mNumLights && out.lights.size() < Model::kMaxLights; ++i) {
    const aiLight* source = scene->mLights[i];
    ModelLight light;
    light.on = 1;
    light.color[0] = Clamp01(source->mColorDiffuse.r);
    light.color[1] = Clamp01(source->mColorDiffuse.g);
    light.color[2] = Clamp01(source->mColorDiffuse.b);
    // The angles describe where the light comes from, so a directional light's shining direction
    // is reversed; for other types the position is taken as seen from the origin.
    aiVector3D towards = source->mType == aiLightSource_DIRECTIONAL ? -source->mDirection : source->mPosition;
    // A vector of no length cannot be normalised. The substitute (0, -1, 1) gives angle1 = -90 and
    // angle2 = 45.
    if (!FiniteVector(towards) || towards.Length() < 1e-9f) towards = aiVector3D(0, -1, 1);
    towards.Normalize();
    light.angle1 = std::atan2(towards.y, towards.x) * 180.0f / 3.14159265f;
    // Rounding can leave z slightly beyond 1 after normalising, for which asin would return NaN.
    light.angle2 = std::asin(std::clamp(towards.z, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    out.lights.push_back(light);
  }
}

// The first animation's node channels as node tracks; the file then has duration + 1 frames
// when some channel has two keys or more.
void ConvertAnimation(const aiScene* scene, Model& out) {
  if (scene->mNumAnimations == 0 || !scene->mAnimations[0]) return;
  const aiAnimation* animation = scene->mAnimations[0];
  bool keyed = false;
  auto track = [&](uint16_t node, TrackChannel channel) {
    ModelTrack t;
    t.target = TARGET_NODE;
    t.channel = channel;
    t.index = node;
    t.interpolation = INTERP_LINEAR;
    t.components = kChannels[channel].width;
    return t;
  };
  // Times are held within 0 to 65535, and a time that is not finite becomes 0.
  auto frameOf = [](double time) { return static_cast<float>(std::isfinite(time) ? std::clamp(time, 0.0, 65535.0) : 0.0); };
  for (unsigned c = 0; c < animation->mNumChannels; ++c) {
    const aiNodeAnim* channel = animation->mChannels[c];
    if (!channel) continue;
    size_t node = 0;
    while (node < out.nodes.size() && out.nodes[node].name != channel->mNodeName.C_Str()) ++node;
    // The first node of that name wins. A channel without a node is skipped, as is one whose node
    // index does not fit the track's 16 bits.
    if (node >= out.nodes.size() || node > 0xFFFF) continue;
    const auto index = static_cast<uint16_t>(node);
    ModelTrack position = track(index, CHANNEL_POSITION), rotation = track(index, CHANNEL_ROTATION),
               scale = track(index, CHANNEL_SCALE);
    // Below any time frameOf returns, so the first key passes. After that a key earlier than the
    // last one taken is skipped, so times in a track never decrease.
    float last = -1;
    for (unsigned k = 0; k < channel->mNumPositionKeys && k < 0xFFFF; ++k) {
      const aiVectorKey& key = channel->mPositionKeys[k];
      if (!FiniteVector(key.mValue) || frameOf(key.mTime) < last) continue;
      last = frameOf(key.mTime);
      position.keys.insert(position.keys.end(), {last, key.mValue.x, key.mValue.y, key.mValue.z});
    }
    last = -1;
    for (unsigned k = 0; k < channel->mNumRotationKeys && k < 0xFFFF; ++k) {
      const aiQuatKey& key = channel->mRotationKeys[k];
      const aiMatrix3x3 r = key.mValue.GetMatrix();
      Mat4 m;  // row-vector form of assimp's column-vector matrix
      const float* cells = &r.a1;
      for (int i = 0; i < 3; ++i) {
        // Rows and columns change places: cells[1], row 0 column 1, lands in m.m[4], row 1 column
        // 0.
        for (int j = 0; j < 3; ++j) m.m[j * 4 + i] = cells[i * 3 + j];
      }
      double degrees[3];
      EulerFromMatrix(m, degrees);
      // A NaN or infinity in one angle carries into the sum, so one test covers all three.
      if (!std::isfinite(degrees[0] + degrees[1] + degrees[2]) || frameOf(key.mTime) < last) continue;
      last = frameOf(key.mTime);
      rotation.keys.insert(rotation.keys.end(), {last, float(degrees[0]), float(degrees[1]), float(degrees[2])});
    }
    last = -1;
    for (unsigned k = 0; k < channel->mNumScalingKeys && k < 0xFFFF; ++k) {
      const aiVectorKey& key = channel->mScalingKeys[k];
      if (!FiniteVector(key.mValue) || frameOf(key.mTime) < last) continue;
      last = frameOf(key.mTime);
      scale.keys.insert(scale.keys.end(), {last, key.mValue.x, key.mValue.y, key.mValue.z});
    }
    for (ModelTrack* t : {&position, &rotation, &scale}) {
      if (t->keys.empty()) continue;
      // A key is stored as its time followed by its components: with three components one key
      // takes 4 floats and two keys take 8.
      keyed = keyed || t->keys.size() >= 2u * (1u + t->components);
      out.tracks.push_back(std::move(*t));
    }
  }
  const double duration = animation->mDuration;
  // A duration of 30.5 gives 31 frames. Without a track of two keys, or with a duration below 1,
  // all tracks are dropped, single-key ones too, and frameCount keeps its default.
  if (keyed && std::isfinite(duration) && duration >= 1) out.frameCount = static_cast<uint32_t>(std::min(duration, 65535.0)) + 1;
  else out.tracks.clear();
}

}  // namespace

bool Import3ds(const uint8_t* data, size_t size, int options, const std::string& folder, Model& out,
               std::string& error) {
  out = Model{};
  if (!data || size == 0) {
    error = "empty file";
    return false;
  }
  // The importer owns the scene and frees it on leaving this function, so whatever is kept has to
  // be copied into `out`.
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(data, size, kImportFlags, "3ds");
  if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) {
    error = importer.GetErrorString();
    if (error.empty()) error = "not a 3DS scene";
    return false;
  }
  const bool fileMaterials = (options & I3DS_FILE_MATERIALS) != 0;
  if (fileMaterials) {
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) out.materials.push_back(ConvertMaterial(scene->mMaterials[i], folder));
  }
  // Makes index 0 valid in every case; meshes fall back to it when file materials are off or their
  // own index is out of range.
  if (out.materials.empty()) out.materials.push_back({NeutralMaterial(PART_SIDES), "neutral"});

  // Skipped meshes shift the ones after them: if scene mesh 0 is skipped, scene mesh 1 maps to 0.
  std::vector<int32_t> meshMap(scene->mNumMeshes, -1);
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* source = scene->mMeshes[i];
    if (!(source->mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
    const uint32_t material = fileMaterials && source->mMaterialIndex < out.materials.size() ? source->mMaterialIndex : 0;
    ModelMesh mesh;
    ConvertMesh(source, material, mesh);
    if (mesh.indices.empty()) continue;
    meshMap[i] = static_cast<int32_t>(out.meshes.size());
    out.meshes.push_back(std::move(mesh));
  }
  if (out.meshes.empty()) {
    error = "no triangle mesh";
    // Clears the materials already added, so a refused file leaves an empty model.
    out = Model{};
    return false;
  }
  AddNodes(scene->mRootNode, -1, meshMap, out, 0);
  ConvertLights(scene, out);
  ConvertAnimation(scene, out);
  return true;
}

}  // namespace engine
