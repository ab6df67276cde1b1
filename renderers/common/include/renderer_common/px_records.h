// The records that cross the renderer plug-in interface between the engine and a plug-in.
// They live only in memory between our own modules, so they keep their field order with
// native pointers; receivers check a caller's size field against sizeof.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vq/vq_records.h"  // VQ_PRIMITIVE, VQ_LIGHT, VQ_CAMERA and PX_IMAGE

// The `type` of a parameter descriptor: how its default, minimum and maximum are held.
enum PX_PARAMTYPE : int {
  PX_PARAM_TEXT = 1,  // a Ptr32 handle of a NUL-terminated file name held by the plug-in
  PX_PARAM_INT3 = 3,
  PX_PARAM_INT5 = 5,
  PX_PARAM_INT6 = 6,
  PX_PARAM_COLOR = 7,  // 0x00RRGGBB
  PX_PARAM_FLOAT = 8,  // the float's bit pattern
};

struct PX_RENDERERDESC {
  uint32_t size;
  char name[32];
  uint16_t version[2];
  int32_t styleCount;
};
static_assert(sizeof(PX_RENDERERDESC) == 44);
static_assert(offsetof(PX_RENDERERDESC, version) == 36 && offsetof(PX_RENDERERDESC, styleCount) == 40);

struct PX_STYLEDESC {
  uint32_t size;
  char name[32];
  int32_t parameterCount;
  uint32_t reserved;
};
static_assert(sizeof(PX_STYLEDESC) == 44);
static_assert(offsetof(PX_STYLEDESC, parameterCount) == 36);

struct PX_PARAMETERDESC {
  uint32_t size;
  char name[32];
  char description[64];
  int32_t type;
  int32_t defaultValue;
  int32_t minValue;
  int32_t maxValue;
};
static_assert(sizeof(PX_PARAMETERDESC) == 116);
static_assert(offsetof(PX_PARAMETERDESC, type) == 100 && offsetof(PX_PARAMETERDESC, maxValue) == 112);

struct PX_SCENE {
  uint32_t engineWord0;
  uint32_t engineWord1;
  int32_t primitiveCount;
  VQ_PRIMITIVE** primitives;
  int32_t* primitiveImage;     // per primitive: index into `images`, negative for none
  float* primitiveMatrices;    // per primitive: 16 floats, row-major
  int32_t geometryCount;
  VQ_PRIMITIVE** geometry;     // the primitives with distinct geometry
  int32_t imageCount;
  PX_IMAGE** images;
  int32_t lightCount;
  VQ_LIGHT** lights;
  float backgroundColor[4];    // red, green, blue 0..1; the fourth is carried along
  float ambientColor[4];
  char backgroundFile[128];    // empty for none
  VQ_CAMERA camera;
  float backgroundOffsetX;
  float backgroundOffsetY;
  uint32_t engineWord2;
};

// Interface constants shared by both plug-ins.
inline constexpr int kPxMaxPrimitives = 1024;  // rows of the primitive matrix table

// riGetBuffer flags: the sign bit asks for the super-sampled frames.
enum : uint32_t {
  PX_BUFFER_COLOR = 0x1,
  PX_BUFFER_DEPTH = 0x2,
  PX_BUFFER_SHADOW = 0x4,
  PX_BUFFER_MASK = 0x8,
  PX_BUFFER_BACKGROUND = 0x10,
  PX_BUFFER_RAW = 0x80000000u,
};
