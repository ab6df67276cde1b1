// The animation template of szAnimPath, read once and kept while its file is unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model.h"

namespace engine {

class AnimationCache {
 public:
  // Null for an empty path or a file that cannot be read (logged once per change).
  std::shared_ptr<const Model> Get(const char* path);
  void Clear();

 private:
  std::string key_;
  uint64_t stamp_ = 0;
  std::shared_ptr<const Model> model_;
};

}  // namespace engine
