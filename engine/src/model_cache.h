// Loaded models ready to pose, and the two caches: the live model (one entry) and a small
// LRU for thumbnail renders so they never evict it.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "model.h"
#include "model_pose.h"

namespace engine {

struct PreparedModel {
  Model model;
  std::vector<Mat4> nodeMatrices;
  Mat4 normalisation;
  Box box;  // rest box after normalisation
  bool fileLights = false;  // the file's lights apply while the record's lights are unchanged
  std::string path;         // as given by the studio
};

// Fills missing normals (60-degree crease), computes the rest pose and normalisation.
std::shared_ptr<PreparedModel> PrepareModel(Model&& model, bool fileLights);

enum class ModelFileType { None, Scx, Max3ds };
ModelFileType ModelFileTypeOf(const char* path);

// Reads a model file by its extension. `i3dsOptions` applies to .3ds files.
bool LoadModelFile(const char* path, int i3dsOptions, Model& model, bool& fileLights, std::string& error);

// A .scx with a valid head and a mesh (or a text template or picture frame), or a .3ds
// that imports with a triangle mesh.
bool IsUsableModel(const char* path);

class ModelCache {
 public:
  static constexpr size_t kThumbnailEntries = 3;

  // The prepared model of a file, loaded when its key (resolved path, file time, .3ds
  // options) differs from the cached one. Null with `error` on failure.
  std::shared_ptr<const PreparedModel> Get(const char* path, int i3dsOptions, bool thumbnail, std::string& error);
  // Drops every entry of this path (a fresh load of a thumbnail model).
  void Drop(const char* path);
  void Clear();
  // The live entry now answers to `path` (the studio copied its file there).
  void RenameLive(const char* path);

 private:
  struct Entry {
    std::string key;
    uint64_t stamp = 0;
    int options = 0;
    std::shared_ptr<const PreparedModel> model;
  };
  Entry live_;
  std::deque<Entry> thumbnails_;
};

// The key a path is cached under: the host path it resolves to.
std::string ModelKey(const char* path);

}  // namespace engine
