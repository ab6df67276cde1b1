// The work frames of a render, shared by the passes and the read-back of a plug-in. Each
// plug-in links its own copy, so every plug-in has its own frames.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of a g_pMaskFrame byte.
enum : uint8_t {
  PX_MASK_SHADOW = 0x01,
  PX_MASK_GLOW = 0x02,
  PX_MASK_STROKE = 0x04,
  PX_MASK_MARK = 0x08,
  PX_MASK_COVERED = 0x10,
  PX_MASK_SOFT = 0x20,
};

// Width and height of a group of frames made together; 0 x 0 while they are missing.
struct FrameExtent {
  int width = 0;
  int height = 0;
  size_t pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
  bool is(int w, int h) const { return width == w && height == h; }
};

extern uint32_t* g_pColorFrame;   // copy of the kit's colour buffer
extern uint32_t* g_pDepthFrame;   // copy of the kit's depth buffer
extern uint8_t* g_pMaskFrame;     // PX_MASK_* bits per pixel
extern uint32_t* g_pShadowFrame;  // made only while shadows are on
extern uint32_t* g_pShadowLayer;

extern FrameExtent g_colorDepthExtent;  // g_pColorFrame and g_pDepthFrame
extern FrameExtent g_maskExtent;
extern FrameExtent g_shadowExtent;      // g_pShadowFrame and g_pShadowLayer

// Each Make call makes the missing frames of its group zero-filled at w x h; a group that
// exists at another size is made again. False when memory runs out (the group is then missing).
bool MakeColorDepthFrames(int width, int height);
bool MakeMaskFrame(int width, int height);
bool MakeShadowFrames(int width, int height);

void ReleaseColorDepthFrames();
// The mask frame, the shadow layer and the shadow frame, released together.
void ReleaseMaskAndShadowFrames();
