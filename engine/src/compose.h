// The content picture from the plug-in's read-backs: coverage alpha, colour columns and
// glow, then placed into the canvas at the content's offset.
#pragma once

#include <cstdint>
#include <vector>

#include "records/image_desc.h"
#include "renderer_host.h"

namespace engine {

// Mask bits of the read-back.
enum : uint8_t {
  MASK_SHADOW = 0x01,
  MASK_GLOW = 0x02,
  MASK_MARK = 0x04,
  MASK_STROKE = 0x08,
  MASK_OBJECT = 0x10,
};

// Image-processing flag bits that switch the two colour columns on.
enum : int32_t {
  COLUMN1_ON = 0x10000,
  COLUMN2_ON = 0x10000000,
};

// `rendered` false: the content is the background alone, fully transparent.
void ComposeContent(const ImageDesc& desc, const RenderPixels& pixels, bool rendered, int width, int height,
                    float glowOpacity, std::vector<uint8_t>& content);
// Every canvas pixel outside the content := 0.
void PlaceInCanvas(const std::vector<uint8_t>& content, int cw, int ch, int x0, int y0, int w, int h, uint8_t* canvas);
// One colour column on a B, G, R pixel.
void ApplyColorColumn(const ColorColumn& column, uint8_t bgr[3]);

}  // namespace engine
