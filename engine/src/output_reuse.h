// The frame of the last output render, kept so an output the studio marks unchanged since
// then (output flag 0x100) writes the same frame again without rendering. The kept frame
// answers only to a record whose hash matches: every byte that can change the picture, and
// the times of the files it names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "matrix.h"
#include "model_cache.h"
#include "records/image_desc.h"

namespace engine {

// Hash of the record without its output part, its buffers and what the engine writes back,
// with the last-write times of the files it draws from.
uint64_t RecordHash(const ImageDesc& desc);

struct KeptFrame {
  uint32_t frames = 0;  // engine frames of the player
  Vec3 origin;          // posed object origin, where the axes are drawn
  std::shared_ptr<const PreparedModel> model;
};

class OutputReuse {
 public:
  // Copies the kept canvas into `canvas` when it was rendered from the same record.
  bool Take(const ImageDesc& desc, uint8_t* canvas, KeptFrame& kept) const;
  // Keeps a successful output render's canvas (iWidth x iHeight BGRA).
  void Keep(const ImageDesc& desc, const uint8_t* canvas, const KeptFrame& kept);
  void Clear();

 private:
  bool valid_ = false;
  uint64_t hash_ = 0;
  std::vector<uint8_t> canvas_;
  KeptFrame kept_;
};

}  // namespace engine
