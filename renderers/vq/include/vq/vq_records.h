// The kit's records: the word layouts through which the renderers hand geometry, lights,
// a camera and materials to the kit. Records holding pointers keep their field order with
// native pointers (they never reach a file); the pointer-free ones keep their exact size.
#pragma once

#include <cstddef>
#include <cstdint>

// VQ_PRIMITIVETYPE: the `type` word of a primitive.
enum : int {
  VQ_POINTLIST = 1,
  VQ_LINELIST = 2,
  VQ_LINESTRIP = 3,
  VQ_TRIANGLELIST = 4,
  VQ_TRIANGLESTRIP = 5,  // refused
  VQ_TRIANGLEFAN = 6,    // refused
};

// The `mode` word: how far the kit transforms and lights the vertices. Any other value means
// the positions already are screen positions.
enum : int {
  VQ_MODE_LIT = 1,
  VQ_MODE_TRANSFORM = 2,
};

// `flags` bits read by the kit; the renderers keep further bits of their own in the word.
enum : int {
  VQ_PRIM_INDEXED = 0x1,
  VQ_PRIM_OWNS_RECORD = 0x2,
  VQ_PRIM_OWNS_VERTICES = 0x4,
  VQ_PRIM_OWNS_INDICES = 0x8,
  VQ_PRIM_OWN_MATERIAL = 0x100,
};

struct VQ_MATERIAL {
  float ambient[4];   // red, green, blue, alpha (the alpha of every lit vertex)
  float diffuse[4];   // alpha not read
  float specular[4];  // alpha not read
  float power;        // specular exponent
};
static_assert(sizeof(VQ_MATERIAL) == 13 * 4);
static_assert(offsetof(VQ_MATERIAL, diffuse) == 16 && offsetof(VQ_MATERIAL, power) == 48);

struct VQ_VERTEX {
  float x, y, z;
  float nx, ny, nz;
  uint32_t diffuse;   // 0xAARRGGBB
  uint32_t specular;  // 0xAARRGGBB
  float u, v;
  uint32_t reserved[2];  // not read by the kit
};
static_assert(sizeof(VQ_VERTEX) == 12 * 4);
static_assert(offsetof(VQ_VERTEX, nx) == 12 && offsetof(VQ_VERTEX, diffuse) == 24 &&
              offsetof(VQ_VERTEX, u) == 32);

struct VQ_CAMERA {
  float eye[3];
  float dir[3];  // any length but not zero; normalised in place by the kit
  float up[3];   // a hint, need not be perpendicular to dir
  float nearZ;
  float farZ;
  float fov;     // horizontal field of view, radians
  float aspect;  // vertical field of view = fov x aspect
  int viewportX;
  int viewportY;
  int viewportWidth;   // 0 = the whole buffer
  int viewportHeight;  // 0 = the whole buffer
};
static_assert(sizeof(VQ_CAMERA) == 17 * 4);
static_assert(offsetof(VQ_CAMERA, nearZ) == 36 && offsetof(VQ_CAMERA, viewportX) == 52);

enum : int { VQ_LIGHT_DIRECTIONAL = 1 };  // any other type is a point light

struct VQ_LIGHT {
  uint32_t producer0;  // words the kit carries unchanged
  int type;
  uint32_t producer2;
  float color[3];
  uint32_t producer6;
  float position[3];   // point light, world space
  float direction[3];  // directional light: from the surface towards the light
  uint32_t producer13[6];
};
static_assert(sizeof(VQ_LIGHT) == 19 * 4);
static_assert(offsetof(VQ_LIGHT, type) == 4 && offsetof(VQ_LIGHT, color) == 12 &&
              offsetof(VQ_LIGHT, position) == 28 && offsetof(VQ_LIGHT, direction) == 40);

// A pixel layout: a channel's value is (pixel >> shift) masked to its bits.
struct VQ_PIXELFORMAT {
  int width;
  int height;
  int bitsPerPixel;
  int redBits, greenBits, blueBits, alphaBits;
  int redShift, greenShift, blueShift, alphaShift;
};
static_assert(sizeof(VQ_PIXELFORMAT) == 11 * 4);
static_assert(offsetof(VQ_PIXELFORMAT, redShift) == 28);

// Texture formats and their texels: 5 = 24-bit blue, green, red; 6 = 32-bit with alpha.
enum : int {
  VQ_TEXFMT_RGB24 = 5,
  VQ_TEXFMT_ARGB32 = 6,
};

struct VQ_TEXTURE {
  int width;
  int height;
  int bitsPerTexel;  // 24 or 32
  int format;        // VQ_TEXFMT_*
  uint8_t* texels;   // rows packed without gaps
};

struct VQ_PRIMITIVE {
  int firstWord;  // 0 when created; copied by cloning
  int type;
  int mode;
  int flags;
  VQ_VERTEX* vertices;
  int vertexCount;
  int vertexCapacity;
  uint32_t* indices;  // vertex numbers, used with VQ_PRIM_INDEXED
  int indexCount;
  int indexCapacity;
  VQ_MATERIAL material;  // used with VQ_PRIM_OWN_MATERIAL
  VQ_TEXTURE* texture;   // NULL = untextured
  void* rendererPointer;  // the renderers' words, copied by cloning
  int rendererWords[7];
};

// Per-vertex screen record of the draw pipeline; the scan converter's vertex layout.
struct VQ_WORKVERTEX {
  float x, y;         // pixels, y downwards
  float z;            // 0 near .. 1 far
  uint32_t diffuse;   // 0xAARRGGBB
  uint32_t specular;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(VQ_WORKVERTEX) == 28);
static_assert(offsetof(VQ_WORKVERTEX, diffuse) == 12 && offsetof(VQ_WORKVERTEX, u) == 20);

// An image in the renderer interface's word layout, as the background operation takes it.
struct PX_IMAGE {
  int width;
  int height;
  uint32_t bitsPerPixel;  // the engine's word
  int format;             // 1 palette, 2 24-bit red-green-blue, 3 32-bit with alpha
  uint8_t* palette;       // format 1: entries of 3 bytes
  uint8_t* pixels;
};
