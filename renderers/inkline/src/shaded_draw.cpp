#include "shaded_draw.h"

#include <iterator>
#include <new>
#include <vector>

#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/work_frames.h"
#include "scene_textures.h"
#include "style_pipeline.h"
#include "vq/vq.h"

namespace {

constexpr int kTranslucent = 0x1000;
constexpr int kNoWrapU = 0x4000;
constexpr int kNoWrapV = 0x8000;
constexpr int kInkStyle = 7;
constexpr int kTwoToneStyle = 8;
constexpr int kMaterialColourStyle = 12;
constexpr int kLightSlots = 8;

// Styles whose vertex colours are drawn as they are (transformed, not lit).
bool DrawsVertexColours(int style) {
  switch (style) {
    case 0: case 7: case 8: case 9: case 10: case 12: case 16: return true;
    default: return false;
  }
}

uint32_t MaterialColour(const VQ_MATERIAL& material) {
  return PackOpaqueColor(material.diffuse[0], material.diffuse[1], material.diffuse[2]);
}

struct DrawInputs {
  int imageCount;
  const int32_t* primitiveImage;
  int style;
  uint32_t ink;
};

// Styles 7 and 8 draw no table texture; an index outside the scene's images is none. The
// texture is always set, so it never keeps a texture a previous render deleted.
VQ_TEXTURE* TextureOf(int index, const DrawInputs& in) {
  if (in.style == kSketchToonStyle) return index < kToonBandCount ? SketchTextures[index] : nullptr;
  if (in.style == kInkStyle || in.style == kTwoToneStyle || !in.primitiveImage) return nullptr;
  const int32_t image = in.primitiveImage[index];
  if (image < 0 || image >= in.imageCount || image >= kTextureTableSize) return nullptr;
  return TextureTable[image];
}

void PaintVertices(VQ_PRIMITIVE& primitive, uint32_t colour) {
  for (int v = 0; v < primitive.vertexCount; ++v) primitive.vertices[v].diffuse = colour;
}

void SetUpAndDraw(VQ_PRIMITIVE& primitive, int index, const DrawInputs& in) {
  if (primitive.vertices) {
    if (in.style == kMaterialColourStyle) PaintVertices(primitive, MaterialColour(primitive.material));
    else if (in.style == kInkStyle) PaintVertices(primitive, in.ink);
  }
  vqSetMaterial(&primitive.material);
  primitive.texture = TextureOf(index, in);
  primitive.mode = DrawsVertexColours(in.style) ? VQ_MODE_TRANSFORM : VQ_MODE_LIT;
  vqSetRenderState(VQRS_WRAPU, (primitive.flags & kNoWrapU) ? 0 : 1);
  vqSetRenderState(VQRS_WRAPV, (primitive.flags & kNoWrapV) ? 0 : 1);
  vqDrawPrimitive(&primitive);
}

void DrawTranslucent(VQ_PRIMITIVE** primitives, int count, const DrawInputs& in) {
  for (int i = 0; i < count; ++i) {
    VQ_PRIMITIVE* primitive = primitives[i];
    if (!primitive || !(primitive->flags & kTranslucent)) continue;
    primitive->material.ambient[3] = primitive->material.diffuse[3];
    SetUpAndDraw(*primitive, i, in);
  }
}

// The states the blended pass changes, as they stood before it.
constexpr int kBlendStates[] = {VQRS_ZFUNC,    VQRS_ZWRITE,    VQRS_BLENDENABLE, VQRS_SRCBLEND,
                                VQRS_DESTBLEND, VQRS_ALPHATEST, VQRS_ALPHAFUNC,   VQRS_ALPHAREF};

// The first pass finds the nearest translucent depths only; the second blends every
// translucent fragment in front of the opaque surfaces without writing depth; the depth
// buffer then holds the nearest surface of both kinds.
int DrawTranslucentPasses(VQ_PRIMITIVE** primitives, int count, const DrawInputs& in) {
  const VQ_CONTEXT* kit = vqGetContext();
  if (!kit || !g_pColorFrame || !g_colorDepthExtent.is(kit->width, kit->height)) {
    vqDebugPrintf("INKLINE translucent pass: no frames at %d x %d", kit ? kit->width : 0, kit ? kit->height : 0);
    return 0;
  }
  std::vector<uint32_t> depthWork;
  try {
    depthWork.assign(static_cast<size_t>(kit->width) * kit->height, 0);
  } catch (const std::bad_alloc&) {
    vqDebugPrintf("INKLINE translucent pass: no depth work buffer");
    return 0;
  }
  vqReadBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  vqReadBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);
  DrawTranslucent(primitives, count, in);
  vqReadBuffer(VQ_DEPTHBUFFER, depthWork.data(), VQ_FORMAT_RAW32);
  vqWriteBuffer(VQ_COLORBUFFER, g_pColorFrame, VQ_FORMAT_RAW32);
  vqWriteBuffer(VQ_DEPTHBUFFER, g_pDepthFrame, VQ_FORMAT_RAW32);

  int saved[std::size(kBlendStates)];
  for (size_t s = 0; s < std::size(kBlendStates); ++s) saved[s] = halGetState(kBlendStates[s]);
  const int blended[][2] = {{VQRS_ZFUNC, VQ_CMP_LESS},          {VQRS_ZWRITE, 0},
                            {VQRS_BLENDENABLE, 1},               {VQRS_SRCBLEND, VQ_BLEND_SRCALPHA},
                            {VQRS_DESTBLEND, VQ_BLEND_INVSRCALPHA}, {VQRS_ALPHATEST, 1},
                            {VQRS_ALPHAFUNC, VQ_CMP_GREATER},    {VQRS_ALPHAREF, 10}};
  for (const auto& state : blended) vqSetRenderState(state[0], state[1]);
  DrawTranslucent(primitives, count, in);
  vqWriteBuffer(VQ_DEPTHBUFFER, depthWork.data(), VQ_FORMAT_RAW32);
  // Left in force, they would make later pictures depend on earlier scenes.
  for (size_t s = 0; s < std::size(kBlendStates); ++s) vqSetRenderState(kBlendStates[s], saved[s]);
  vqSetRenderState(VQRS_ZWRITE, 1);
  return 1;
}

}  // namespace

int DrawShaded(VQ_PRIMITIVE** primitives, int primitiveCount, VQ_LIGHT** lights, int lightCount,
               const float ambientColor[4], int imageCount, const int32_t* primitiveImage, int style) {
  for (int slot = 0; slot < kLightSlots; ++slot) vqDisableLight(slot);
  for (int i = 0; i < lightCount && i < kLightSlots && lights; ++i) {
    if (!lights[i]) continue;
    vqEnableLight(i);
    vqSetLight(i, lights[i]);
  }
  vqSetAmbient(ambientColor[0], ambientColor[1], ambientColor[2]);
  DrawInputs in = {imageCount, primitiveImage, style, 0};
  if (style == kInkStyle) in.ink = PackOpaqueColor(g_params.param4Color[0], g_params.param4Color[1], g_params.param4Color[2]);
  vqSetRenderState(VQRS_ZWRITE, 1);
  if (!primitives) return 1;
  bool anyTranslucent = false;
  for (int i = 0; i < primitiveCount; ++i) {
    VQ_PRIMITIVE* primitive = primitives[i];
    if (!primitive) continue;
    if (primitive->flags & kTranslucent) {
      anyTranslucent = true;
      continue;
    }
    SetUpAndDraw(*primitive, i, in);
  }
  return anyTranslucent ? DrawTranslucentPasses(primitives, primitiveCount, in) : 1;
}
