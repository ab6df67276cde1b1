// The kit's one current rendering context: buffers, clear, present and pixel transfer.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "vq/vq_records.h"

// Buffer selectors and clear flags.
enum : int {
  VQ_COLORBUFFER = 1,
  VQ_DEPTHBUFFER = 2,
};
enum : int {
  VQ_CLEAR_COLOR = 1,
  VQ_CLEAR_DEPTH = 2,
};

// Transfer formats; any other value is the address of a caller's VQ_PIXELFORMAT.
enum : intptr_t {
  VQ_FORMAT_NATIVE = 0,
  VQ_FORMAT_RAW32 = 1,
  VQ_FORMAT_RGB24 = 2,
  VQ_FORMAT_RGB555 = 3,
};
inline intptr_t vqFormatOf(const VQ_PIXELFORMAT* layout) { return reinterpret_cast<intptr_t>(layout); }

struct VQ_CONTEXT {
  int creationFlags;  // stored, not interpreted
  int width, height;
  int colorBits, depthBits;
  HWND window;  // target of vqPresent; no kit operation attaches one
  HDC memoryDC;
  HBITMAP dibSection;
  uint32_t* colorBuffer;       // 0xAARRGGBB, rows top to bottom
  uint32_t* depthBuffer;       // 0 nearest .. 0xFFFFFFFF nothing drawn
  uint32_t* backgroundBuffer;  // picture put behind each frame
  int backgroundOn;
  int ready;
  float clearColor[3];
  float ambient[3];
  VQ_TEXTURE* boundTexture;
  VQ_LIGHT lights[8];
  int lightOn[8];
  VQ_MATERIAL material;
  VQ_CAMERA camera;
  float clipVolume[6];  // top, bottom, left, right, far, near
  float world[16];
  float view[16];
  float projection[16];
  int extFlag;      // state 0x10000000
  int linearDepth;  // state 0x10000001
  int clipping;     // state 0x10000005
  VQ_WORKVERTEX* workVertices;
  int workCapacity;
};

enum { VQ_CLIP_TOP, VQ_CLIP_BOTTOM, VQ_CLIP_LEFT, VQ_CLIP_RIGHT, VQ_CLIP_FAR, VQ_CLIP_NEAR };

// Makes a new current context of width x height 32-bit colour and depth pixels; the
// previous context is released once the new one stands. NULL on failure, and the
// previous context stays current.
VQ_CONTEXT* vqInitRenderer(int flags, int width, int height, int bitsPerPixel);
void vqCloseRenderer();
VQ_CONTEXT* vqGetContext();

int vqClear(int flags);
void vqSetClearColor(float red, float green, float blue);
int vqPresent(int show);

// Buffer transfer; `format` is VQ_FORMAT_* or vqFormatOf(layout). A caller's layout must
// hold the buffer's width and height. A refused conversion leaves the destination as it was.
int vqReadBuffer(int which, void* dst, intptr_t format);
int vqWriteBuffer(int which, const void* src, intptr_t format);

// 1 converted, 0 refused (sizes differ or a layout is unusable).
int vqConvertPixels(const VQ_PIXELFORMAT* dstLayout, void* dst, const VQ_PIXELFORMAT* srcLayout,
                    const void* src);

// The built-in layouts with their width and height set.
VQ_PIXELFORMAT vqNativeLayout(int width, int height);
VQ_PIXELFORMAT vqRgb24Layout(int width, int height);
VQ_PIXELFORMAT vqRgb555Layout(int width, int height);
