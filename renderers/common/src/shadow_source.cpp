#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "renderer_common/frame_ops.h"
#include "renderer_common/mask_marking.h"
#include "renderer_common/shadow_passes.h"
#include "renderer_common/work_frames.h"
#include "shadow_shared.h"
#include "vq/vq.h"

const ShadowVariant kInklineShadow = {false, false, true, false, false, false, false};
const ShadowVariant kLustreShadow = {true, true, false, true, true, true, true};

namespace {

constexpr uint32_t kNoDepth = 0xFFFFFFFFu;

void ClearToBackground(const ShadowJob& job, int flags) {
  vqSetClearColor(job.backgroundColor[0], job.backgroundColor[1], job.backgroundColor[2]);
  vqClear(flags);
}

void PutBackgroundIntoKit(const ShadowJob& job) {
  if (job.backgroundImage && job.fillBackground && g_pShadowFrame) {
    job.fillBackground(g_pShadowFrame, job.width, job.height, job.user);
    vqWriteBuffer(VQ_COLORBUFFER, g_pShadowFrame, VQ_FORMAT_RAW32);
    return;
  }
  ClearToBackground(job, VQ_CLEAR_COLOR);
}

void DrawSilhouette(const ShadowJob& job) {
  const uint32_t word = ShadowColorWord(job.color);
  vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_FLAT);
  vqSetRenderState(VQRS_SPECULAR, 0);
  for (int j = 0; j < job.primitiveCount; ++j) {
    VQ_PRIMITIVE* primitive = job.primitives[j];
    if (!primitive) continue;
    for (int v = 0; v < primitive->vertexCount; ++v) primitive->vertices[v].diffuse = word;
    primitive->mode = VQ_MODE_TRANSFORM;
    vqDrawPrimitive(primitive);
  }
  if (job.variant->gouraudAfterDrop) vqSetRenderState(VQRS_SHADEMODE, VQ_SHADE_GOURAUD);
}

bool LightCasts(const ShadowJob& job, int i, const float box[6]) {
  if (i >= 31 || !(job.lightBits & (1 << i)) || !job.lights[i]) return false;
  return job.lights[i]->position[2] > box[2] && job.camera->eye[2] > job.planeZ;
}

void DrawProjectedShadows(const ShadowJob& job) {
  float box[6];
  SceneBounds(box, job.primitives, job.primitiveCount);
  const uint32_t word = ShadowColorWord(job.color);
  for (int i = 0; i < job.lightCount; ++i) {
    if (!LightCasts(job, i, box)) continue;
    std::vector<VQ_PRIMITIVE*> clones(static_cast<size_t>(job.primitiveCount), nullptr);
    for (int j = 0; j < job.primitiveCount; ++j) clones[j] = job.primitives[j] ? vqClonePrimitive(job.primitives[j]) : nullptr;
    ProjectShadowGeometry(job.primitives, job.primitiveCount, job.lights, job.lightCount, clones.data(), job.planeZ, i,
                          word);
    vqSetRenderState(VQRS_CULLMODE, VQ_CULL_KEEP_POSITIVE);
    for (VQ_PRIMITIVE* clone : clones) {
      if (!clone) continue;
      clone->mode = VQ_MODE_TRANSFORM;
      clone->texture = nullptr;  // the shadow has the plain shadow colour
      vqDrawPrimitive(clone);
    }
    vqSetRenderState(VQRS_CULLMODE, VQ_CULL_KEEP_NEGATIVE);
    for (VQ_PRIMITIVE* clone : clones) vqDeletePrimitive(clone);
  }
}

}  // namespace

uint32_t ShadowColorWord(const float color[3]) { return PackOpaqueColor(color[0], color[1], color[2]); }

void SceneBounds(float box[6], VQ_PRIMITIVE* const* primitives, int count) {
  for (int k = 0; k < 3; ++k) {
    box[k] = -FLT_MAX;
    box[k + 3] = FLT_MAX;
  }
  for (int j = 0; j < count; ++j) {
    if (!primitives[j] || primitives[j]->vertexCount <= 0) continue;
    float b[6];
    vqGetPrimitiveBounds(primitives[j], b);
    for (int k = 0; k < 3; ++k) {
      box[k] = std::max(box[k], b[k]);
      box[k + 3] = std::min(box[k + 3], b[k + 3]);
    }
  }
}

int ProjectShadowGeometry(VQ_PRIMITIVE* const* primitives, int count, VQ_LIGHT* const* lights, int lightCount,
                          VQ_PRIMITIVE* const* clones, float planeZ, int lightIndex, uint32_t colorWord) {
  if (lightCount <= 0 || lightIndex < 0 || lightIndex >= lightCount || !lights[lightIndex]) return 0;
  const float lx = lights[lightIndex]->position[0], ly = lights[lightIndex]->position[1];
  const float lz = lights[lightIndex]->position[2];
  const float d = planeZ;
  for (int j = 0; j < count; ++j) {
    if (!primitives[j] || !clones[j]) continue;
    const int n = std::min(primitives[j]->vertexCount, clones[j]->vertexCount);
    for (int v = 0; v < n; ++v) {
      const VQ_VERTEX& in = primitives[j]->vertices[v];
      VQ_VERTEX& out = clones[j]->vertices[v];
      const float w = in.z - lz;
      if (w == 0.0f) continue;  // a vertex level with the light has no projection
      out.x = (lx * in.z + (d - lz) * in.x - d * lx) / w;
      out.y = (ly * in.z + (d - lz) * in.y - d * ly) / w;
      out.z = d;
      out.diffuse = colorWord;
      out.specular = 0;
    }
  }
  return 1;
}

void RenderShadowSource(const ShadowJob& job) {
  if (job.variant->clearKitAtStart) {
    ClearToBackground(job, VQ_CLEAR_COLOR | VQ_CLEAR_DEPTH);
    if (g_pShadowLayer) std::memset(g_pShadowLayer, 0, static_cast<size_t>(job.width) * job.height * 4);
  }
  PutBackgroundIntoKit(job);
  if (job.mode == SHADOW_DROP) {
    DrawSilhouette(job);
    PrepareShadowFrame(job);
  } else if (job.mode == SHADOW_HARD || job.mode == SHADOW_SOFT) {
    DrawProjectedShadows(job);
    PrepareShadowFrame(job);
  }
  if (job.variant->clearKitAtEnd) {
    ClearToBackground(job, VQ_CLEAR_COLOR);
    vqClear(VQ_CLEAR_DEPTH);
  }
}

int PrepareShadowFrame(const ShadowJob& job) {
  const ShadowVariant& v = *job.variant;
  const int w = job.width, h = job.height;
  const size_t count = static_cast<size_t>(w) * h;
  uint32_t* sourceColor = v.ownSourceFrames ? g_pShadowLayer : g_pColorFrame;
  uint32_t* sourceDepth = v.ownSourceFrames ? job.sourceDepth : g_pDepthFrame;
  if (!sourceColor || !sourceDepth || !g_pShadowFrame || !g_pMaskFrame || count == 0) return 0;
  vqReadBuffer(VQ_COLORBUFFER, sourceColor, VQ_FORMAT_RAW32);
  vqReadBuffer(VQ_DEPTHBUFFER, sourceDepth, VQ_FORMAT_RAW32);
  if (job.mode == SHADOW_DROP) FillShadowBackground(job, g_pShadowFrame);
  else std::memcpy(g_pShadowFrame, sourceColor, count * 4);

  std::vector<uint8_t> soft(count, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t p = static_cast<size_t>(y) * w + x;
      if (sourceDepth[p] == kNoDepth) continue;
      if (job.mode != SHADOW_DROP) {
        g_pMaskFrame[p] |= PX_MASK_SHADOW;
        soft[p] = job.mode == SHADOW_SOFT;
        continue;
      }
      const int tx = x + job.offsetX, ty = y + job.offsetY;
      if (tx < 0 || tx >= w || ty < 0 || ty >= h) continue;
      const size_t t = static_cast<size_t>(ty) * w + tx;
      g_pMaskFrame[t] |= PX_MASK_SHADOW;
      soft[t] = 1;
      g_pShadowFrame[t] = (g_pShadowFrame[t] & 0xFF000000u) | (sourceColor[p] & 0x00FFFFFFu);
    }
  }
  MarkMaskSquares(g_pMaskFrame, PX_MASK_SOFT, soft.data(), w, h, job.radius, job.step);
  vqClear(VQ_CLEAR_COLOR);
  return 1;
}
