/*
 * Reads .scx and .3ds model files, prepares them for posing and keeps the results, so that a
 * repeated request with the same path, file stamp and options skips the load. On a miss,
 * ModelCache::Get calls LoadModelFile, which picks the reader, and then PrepareModel, which fills
 * normals and derives the node matrices and normalisation. The live model has a single slot and
 * thumbnails a list with the latest used in front. Callers share ownership of a prepared model, so
 * it outlives the removal of its entry; a failed load leaves the entries as they were.
 */
#include "model_cache.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine_log.h"
#include "file_bytes.h"
#include "import_3ds.h"
#include "platform/files.h"
#include "scx_format.h"

namespace engine {
namespace {

// The dot product of two unit normals is at least this value when they are at most 60 degrees
// apart.
const double kCreaseCos = std::cos(60.0 * kPi / 180.0);

Vec3 VertexOf(const std::vector<float>& p, uint32_t i) { return {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]}; }

// A mesh without normals becomes a triangle soup whose corner normals average the faces
// round the vertex that lie within the crease angle of the corner's face.
void FillNormals(ModelMesh& mesh) {
  // A mesh that brings its own normals keeps its shared vertices and indices.
  if (!mesh.normals.empty() || mesh.indices.empty()) return;
  const size_t nt = mesh.indices.size() / 3;
  std::vector<Vec3> faceNormals(nt);
  std::vector<std::vector<uint32_t>> facesOf(mesh.VertexCount());
  for (size_t t = 0; t < nt; ++t) {
    const uint32_t* f = &mesh.indices[t * 3];
    const Vec3 a = VertexOf(mesh.positions, f[0]), b = VertexOf(mesh.positions, f[1]), c = VertexOf(mesh.positions, f[2]);
    // The normal follows the winding a, b, c. It is normalised here so that each face counts
    // equally in the sums below, whatever its area; a degenerate triangle gets a zero normal.
    faceNormals[t] = (b - a).Cross(c - a).Normalized();
    // Faces are neighbours only if they use the same vertex index; vertices that merely share a
    // position are not joined, and the edge between them stays hard.
    for (int k = 0; k < 3; ++k) facesOf[f[k]].push_back(static_cast<uint32_t>(t));
  }
  // One vertex may need a different normal for each face, so every corner gets its own vertex. A
  // cube of 8 vertices and 12 triangles becomes 36 vertices, and its edges stay sharp because
  // normals 90 degrees apart have a dot product of 0, below the limit of 0.5.
  ModelMesh soup;
  soup.name = mesh.name;
  soup.material = mesh.material;
  soup.part = mesh.part;
  for (size_t t = 0; t < nt; ++t) {
    for (int k = 0; k < 3; ++k) {
      const uint32_t v = mesh.indices[t * 3 + k];
      Vec3 sum;
      for (uint32_t other : facesOf[v]) {
        if (faceNormals[other].Dot(faceNormals[t]) >= kCreaseCos) sum = sum + faceNormals[other];
      }
      // The sum includes the face's own normal unless the face is degenerate. In that case every
      // dot product is 0, the sum stays empty and the zero face normal is stored.
      const Vec3 n = sum.Length() > 1e-12 ? sum.Normalized() : faceNormals[t];
      const Vec3 p = VertexOf(mesh.positions, v);
      soup.positions.insert(soup.positions.end(), {float(p.x), float(p.y), float(p.z)});
      soup.normals.insert(soup.normals.end(), {float(n.x), float(n.y), float(n.z)});
      if (!mesh.uvs.empty()) soup.uvs.insert(soup.uvs.end(), {mesh.uvs[v * 2], mesh.uvs[v * 2 + 1]});
      // The size is read before the push, so the indices simply run 0, 1, 2 and so on.
      soup.indices.push_back(static_cast<uint32_t>(soup.indices.size()));
    }
  }
  // The old mesh is replaced whole, so a field added to ModelMesh must also be copied into the
  // soup above or it is lost here.
  mesh = std::move(soup);
}

bool HasExtension(const char* path, const char* extension) {
  const size_t n = std::strlen(path), e = std::strlen(extension);
  return n >= e && strcasecmp(path + n - e, extension) == 0;
}

std::string FolderOf(const char* path) {
  const std::string full(path);
  // Accepts both kinds of slash and leaves the last one out: "models/a.3ds" gives "models", and a
  // bare file name gives an empty folder.
  const size_t slash = full.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : full.substr(0, slash);
}

}  // namespace

std::shared_ptr<PreparedModel> PrepareModel(Model&& model, bool fileLights) {
  auto prepared = std::make_shared<PreparedModel>();
  for (ModelMesh& mesh : model.meshes) FillNormals(mesh);
  prepared->model = std::move(model);
  prepared->nodeMatrices = NodeMatrices(prepared->model);
  const Box rest = RestBox(prepared->model, prepared->nodeMatrices);
  prepared->normalisation = NormalisationFor(rest);
  if (!rest.Empty()) {
    // The normalisation only moves and scales uniformly by a positive factor, so the two corners
    // stay the minimum and maximum. An empty box is skipped, since its extreme starting values are
    // not real corners.
    prepared->box.Add(prepared->normalisation.Point(rest.min));
    prepared->box.Add(prepared->normalisation.Point(rest.max));
  }
  prepared->fileLights = fileLights && !prepared->model.lights.empty();
  return prepared;
}

ModelFileType ModelFileTypeOf(const char* path) {
  if (HasExtension(path, ".scx")) return ModelFileType::Scx;
  if (HasExtension(path, ".3ds")) return ModelFileType::Max3ds;
  return ModelFileType::None;
}

bool LoadModelFile(const char* path, int i3dsOptions, Model& model, bool& fileLights, std::string& error) {
  fileLights = false;
  switch (ModelFileTypeOf(path)) {
    case ModelFileType::Scx:
      fileLights = true;
      return ReadScxFile(path, model, error);
    case ModelFileType::Max3ds: {
      std::vector<uint8_t> bytes;
      if (!ReadFileBytes(path, bytes)) {
        error = "cannot read the file";
        return false;
      }
      // A .3ds file's lights count unless the option asks for the studio's; a .scx file's lights
      // are requested regardless of the options.
      fileLights = !(i3dsOptions & I3DS_STUDIO_LIGHTS);
      return Import3ds(bytes.data(), bytes.size(), i3dsOptions, FolderOf(path), model, error);
    }
    case ModelFileType::None: break;
  }
  error = "not a model file";
  return false;
}

bool IsUsableModel(const char* path) {
  if (!path || !path[0]) return false;
  Model model;
  bool fileLights = false;
  std::string error;
  // The .3ds options that keep the file's meshes whole.
  constexpr int kAllFileContent = I3DS_STUDIO_LIGHTS | I3DS_FILE_MATERIALS;
  if (!LoadModelFile(path, kAllFileContent, model, fileLights, error)) {
    EngineLog("model %s is not usable: %s", path, error.c_str());
    return false;
  }
  // Text templates and picture frames are usable without a triangle of their own.
  if (model.text || model.image || model.TriangleCount() > 0) return true;
  EngineLog("model %s has no mesh", path);
  return false;
}

std::string ModelKey(const char* path) { return platform::HostPath(path); }

std::shared_ptr<const PreparedModel> ModelCache::Get(const char* path, int i3dsOptions, bool thumbnail,
                                                     std::string& error) {
  const std::string key = ModelKey(path);
  const uint64_t stamp = FileStamp(path);
  // The options are zeroed for other file types, so changing a .3ds option does not reload a .scx
  // model.
  const int options = ModelFileTypeOf(path) == ModelFileType::Max3ds ? i3dsOptions : 0;
  // The test of e.model keeps an unused entry from matching.
  auto matches = [&](const Entry& e) { return e.model && e.key == key && e.stamp == stamp && e.options == options; };
  if (!thumbnail && matches(live_)) return live_.model;
  if (thumbnail) {
    for (auto it = thumbnails_.begin(); it != thumbnails_.end(); ++it) {
      if (matches(*it)) {
        // The entry is copied first because erase invalidates the iterator; putting the copy in
        // front marks it as the latest used.
        Entry hit = *it;
        thumbnails_.erase(it);
        thumbnails_.push_front(hit);
        return hit.model;
      }
    }
  }
  if (!stamp) {
    error = "the file does not exist";
    return nullptr;
  }
  Model model;
  bool fileLights = false;
  if (!LoadModelFile(path, i3dsOptions, model, fileLights, error)) return nullptr;
  std::shared_ptr<PreparedModel> prepared = PrepareModel(std::move(model), fileLights);
  prepared->path = path;
  Entry entry{key, stamp, options, prepared};
  if (thumbnail) {
    thumbnails_.push_front(entry);
    while (thumbnails_.size() > kThumbnailEntries) thumbnails_.pop_back();
  } else {
    live_ = entry;
  }
  return prepared;
}

void ModelCache::Drop(const char* path) {
  const std::string key = ModelKey(path);
  if (live_.key == key) live_ = Entry{};
  std::erase_if(thumbnails_, [&](const Entry& e) { return e.key == key; });
}

void ModelCache::Clear() {
  live_ = Entry{};
  thumbnails_.clear();
}

// The stamp has to change along with the key, otherwise the next Get would see a different file
// and load it again.
void ModelCache::RenameLive(const char* path) {
  if (!live_.model) return;
  live_.key = ModelKey(path);
  live_.stamp = FileStamp(path);
}

}  // namespace engine
