// What the engine checks and mends in a record before it uses it.
#pragma once

#include <cstdint>
#include <memory>

#include "records/image_desc.h"
#include "records/record_copy.h"

namespace engine {

inline constexpr int kMaxCanvasSide = 800;

// Size and version words, canvas sides within 1..800, the content inside the canvas, and a
// buffer of at least W x H x 4 bytes behind `buffer` (0 = not checked).
bool CheckRecordShape(const ImageDesc& desc, const char*& reason);
bool CheckCanvas(const SceneDesc& scene, const char*& reason);
bool CheckBuffer(uint32_t handle, const SceneDesc& scene);

using RecordCopy = ::RecordCopy;

// Fields from files made safe: paths terminated at their last byte, non-finite floats to
// their defaults, colours into 0..1.
void SanitiseRecord(ImageDesc& desc);

}  // namespace engine
