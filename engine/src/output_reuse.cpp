/*
 * Decides whether a kept canvas still answers a record. Keep stores the canvas with the record's
 * hash; Take hashes the new record and copies the canvas back only on a match. The hash covers the
 * record's bytes and the stamps of its files, so a changed texture under the same name also forces
 * a render.
 */
#include "output_reuse.h"

#include <cstddef>
#include <cstring>

#include "file_bytes.h"

namespace engine {
namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

// Ranges of the record that never change the picture: the output request, the buffers
// (every copy may get its own) and what the engine writes back.
struct Ignored {
  size_t offset, size;
};
#define IGNORED(member) Ignored{offsetof(ImageDesc, member), sizeof(ImageDesc::member)}
// A field that affects the picture must not be listed here, or Take would return an outdated
// frame.
const Ignored kIgnored[] = {
    IGNORED(oOutputDesc),
    {offsetof(ImageDesc, oSceneDesc.pOutBuffer), sizeof(SceneDesc::pOutBuffer)},
    {offsetof(ImageDesc, oSceneDesc.pOutBuffer2), sizeof(SceneDesc::pOutBuffer2)},
    {offsetof(ImageDesc, oSceneDesc.aiAxisPoints), sizeof(SceneDesc::aiAxisPoints)},
    {offsetof(ImageDesc, oAnmDesc.iEngineFrame), sizeof(AnmDesc::iEngineFrame)},
};
#undef IGNORED

}  // namespace

uint64_t RecordHash(const ImageDesc& desc) {
  // The ignored ranges are zeroed in a copy, so the caller's record stays as it was.
  std::vector<uint8_t> bytes(sizeof(ImageDesc));
  std::memcpy(bytes.data(), &desc, bytes.size());
  for (const Ignored& range : kIgnored) std::memset(&bytes[range.offset], 0, range.size);
  uint64_t hash = Mix(kFnvOffset, bytes.data(), bytes.size());
  const SceneDesc& s = desc.oSceneDesc;
  for (const char* path : {s.szModelPath, s.szImagePath, s.szMaskPath, s.szBgImagePath, s.szTexturePath, s.szBumpPath,
                           s.szOpacityMapPath, desc.oMaterial.szTexturePath, desc.oMaterial.szBumpPath,
                           desc.oMaterial.szOpacityMapPath, desc.oAnmDesc.szAnimPath}) {
    // An empty path still mixes in a 0, which keeps every stamp at a fixed place in the sequence.
    const uint64_t stamp = path[0] ? FileStamp(path) : 0;
    hash = Mix(hash, &stamp, sizeof stamp);
  }
  return hash;
}

bool OutputReuse::Take(const ImageDesc& desc, uint8_t* canvas, KeptFrame& kept) const {
  const size_t bytes = static_cast<size_t>(desc.oSceneDesc.iWidth) * desc.oSceneDesc.iHeight * 4;
  // The hash comes last because it reads file times; the size test also guards the copy below.
  if (!valid_ || canvas_.size() != bytes || RecordHash(desc) != hash_) return false;
  std::memcpy(canvas, canvas_.data(), bytes);
  kept = kept_;
  return true;
}

void OutputReuse::Keep(const ImageDesc& desc, const uint8_t* canvas, const KeptFrame& kept) {
  const size_t bytes = static_cast<size_t>(desc.oSceneDesc.iWidth) * desc.oSceneDesc.iHeight * 4;
  canvas_.assign(canvas, canvas + bytes);
  kept_ = kept;
  hash_ = RecordHash(desc);
  valid_ = true;
}

// Resetting kept_ also lets go of its shared model.
void OutputReuse::Clear() {
  valid_ = false;
  canvas_.clear();
  kept_ = {};
}

}  // namespace engine
