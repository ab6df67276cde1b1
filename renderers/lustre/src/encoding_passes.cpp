/*
 * Draws a primitive list with data in place of colour and reads the colour buffer back, so that a
 * pixel's word gives its normal, its list index or its texel. The normal and id passes overwrite
 * each primitive's type, mode, texture and vertex colours and do not put them back. The uv pass
 * changes only the texture pointer and leaves it null. The id pass clears the colour buffer first;
 * the other two draw over what it holds.
 */
#include "encoding_passes.h"

#include "lustre_frames.h"
#include "vq/vq.h"

namespace {

// Maps each component from -1..1 to 0..255 by truncation: -1 gives 0, 0 gives 127 and 1 gives 255.
// The mask stops a component outside that range from spilling into the next channel.
uint32_t EncodeNormal(const VQ_VERTEX& v) {
  auto channel = [](float n) { return static_cast<uint32_t>(static_cast<int>(255.0f * 0.5f * (n + 1.0f))) & 0xFF; };
  return 0xFF000000u | channel(v.nx) << 16 | channel(v.ny) << 8 | channel(v.nz);
}

// Index 300 becomes 0x0100012C: 1 in the green byte and 44 in the blue. Red stays 0 in every id.
uint32_t EncodeId(int k) { return 0x01000000u | static_cast<uint32_t>((k / 256) & 0xFF) << 8 | static_cast<uint32_t>(k % 256); }

// Vertex colours are set through the index list only; indices outside the vertices are skipped.
template <typename Colour>
void ColourIndexedVertices(VQ_PRIMITIVE* p, Colour colour) {
  // Only whole triangles count: 8 indices colour the vertices of the first 6. Without an index
  // array nothing is coloured.
  const int used = p->indices ? (p->indexCount / 3) * 3 : 0;
  for (int i = 0; i < used; ++i) {
    const uint32_t v = p->indices[i];
    if (v < static_cast<uint32_t>(p->vertexCount)) p->vertices[v].diffuse = colour(p->vertices[v]);
  }
}

void PrepareForEncoding(VQ_PRIMITIVE* p) {
  p->type = VQ_TRIANGLELIST;
  p->mode = VQ_MODE_TRANSFORM;
  p->texture = nullptr;
}

void EncodingStates() {
  vqSetRenderState(VQRS_EXTFLAG, 0);
  vqSetRenderState(VQRS_SPECULAR, 0);
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_GOURAUD);
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// A texture whose texel (x, y) holds x in its low and y in its high 16 bits.
VQ_TEXTURE* MakeCoordinateTexture(int width, int height) {
  // Each coordinate has 16 bits of the texel, so a larger side could not be encoded.
  if (!PowerOfTwo(width) || !PowerOfTwo(height) || width > 0xFFFF || height > 0xFFFF) return nullptr;
  VQ_TEXTURE* texture = vqCreateTexture(VQ_TEXFMT_ARGB32, width, height, 0);
  if (!texture) return nullptr;
  std::vector<uint32_t> words(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) words[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x);
  vqTextureImage(texture, VQ_IMAGE_NATIVE, words.data());
  vqCommitTexture(texture);
  return texture;
}

}  // namespace

const PX_IMAGE* ListImage(const PX_SCENE& scene, const PrimitiveList& list, int k) {
  const int32_t t = list.images[k];
  if (t < 0 || t >= scene.imageCount || !scene.images) return nullptr;
  return scene.images[t];
}

void RenderNormalPass(PrimitiveList& list) {
  EncodingStates();
  for (VQ_PRIMITIVE* p : list.primitives) {
    PrepareForEncoding(p);
    ColourIndexedVertices(p, [](const VQ_VERTEX& v) { return EncodeNormal(v); });
    vqDrawPrimitive(p);
  }
  vqReadBuffer(VQ_COLORBUFFER, g_pNormalFrame, VQ_FORMAT_RAW32);
}

void RenderIdPass(PrimitiveList& list) {
  EncodingStates();
  // Full red cannot be an id, since ids have a zero red byte, so uncovered pixels stay
  // distinguishable.
  vqSetClearColor(1.0f, 0.0f, 0.0f);
  vqClear(VQ_CLEAR_COLOR);
  for (int k = 0; k < list.count(); ++k) {
    VQ_PRIMITIVE* p = list.primitives[k];
    PrepareForEncoding(p);
    const uint32_t id = EncodeId(k);
    ColourIndexedVertices(p, [id](const VQ_VERTEX&) { return id; });
    vqDrawPrimitive(p);
  }
  vqReadBuffer(VQ_COLORBUFFER, g_pIdFrame, VQ_FORMAT_RAW32);
}

void RenderUvPass(const PX_SCENE& scene, PrimitiveList& list) {
  std::vector<VQ_TEXTURE*> textures(list.primitives.size(), nullptr);
  list.uvBound.assign(list.primitives.size(), 0);
  bool any = false;
  for (int k = 0; k < list.count(); ++k) {
    if (const PX_IMAGE* image = ListImage(scene, list, k)) textures[k] = MakeCoordinateTexture(image->width, image->height);
    any = any || textures[k];
  }
  // The uv frame keeps its earlier contents here, so uvBound, now all zero, must be consulted
  // before the frame is read.
  if (!any) return;
  vqSetRenderState(VQRS_PERSPECTIVE, 0);
  vqSetRenderState(VQRS_TEXTUREBLEND, VQ_TEXBLEND_REPLACE);
  // Nearest filtering keeps the packed words intact; a mix of two neighbouring texels would decode
  // to a coordinate that belongs to neither.
  vqSetStageState(0, VQRS_TEXTUREFILTER2, VQ_FILTER_NEAREST);
  vqSetStageState(0, VQRS_TEXTUREFILTER, VQ_FILTER_NEAREST);
  for (int k = 0; k < list.count(); ++k) {
    VQ_PRIMITIVE* p = list.primitives[k];
    vqSetRenderState(VQRS_WRAPU, (p->flags & PRIM_NO_SEAM_U) ? 0 : 1);
    vqSetRenderState(VQRS_WRAPV, (p->flags & PRIM_NO_SEAM_V) ? 0 : 1);
    p->texture = textures[k];
    list.uvBound[k] = textures[k] != nullptr;
    vqDrawPrimitive(p);
  }
  vqReadBuffer(VQ_COLORBUFFER, g_pUvFrame, VQ_FORMAT_RAW32);
  // The textures live just for this pass: they go after the readback, and the pointers are cleared
  // so that no primitive refers to a deleted one.
  for (int k = 0; k < list.count(); ++k) {
    list.primitives[k]->texture = nullptr;
    vqDeleteTexture(textures[k]);
  }
}
