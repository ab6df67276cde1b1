#include <cmath>
#include <cstring>

#include "context_internal.h"
#include "vq/hal.h"
#include "vq/vq_debug.h"
#include "vq/vq_math.h"
#include "vq/vq_scene.h"

namespace {

constexpr float kMinLength = 0.000001f;

float Length3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// An up vector perpendicular to the unit direction d: the hint made perpendicular, else the
// y axis made perpendicular, else (d on the y axis) the x axis. false when none is usable.
bool PerpendicularUp(const float d[3], const float up[3], float u[3]) {
  const float k = Dot3(up, d);
  for (int i = 0; i < 3; ++i) u[i] = up[i] - k * d[i];
  if (Length3(u) >= kMinLength) return true;
  u[0] = -d[0] * d[1];
  u[1] = 1.0f - d[1] * d[1];
  u[2] = -d[2] * d[1];
  if (Length3(u) >= kMinLength) return true;
  u[0] = 1.0f - d[2] * d[2];
  u[1] = -d[1] * d[2];
  u[2] = -d[1] * d[2];
  return Length3(u) >= kMinLength;
}

// The device-coordinate rectangle of the buffer under the viewport rule.
void ClipVolumeFromViewport(VQ_CONTEXT* ctx) {
  const VQ_CAMERA& c = ctx->camera;
  const float vx = static_cast<float>(c.viewportX), vy = static_cast<float>(c.viewportY);
  const float vw = static_cast<float>(c.viewportWidth), vh = static_cast<float>(c.viewportHeight);
  float* clip = ctx->clipVolume;
  clip[VQ_CLIP_TOP] = 1.0f - 2.0f * vy / vh;
  clip[VQ_CLIP_BOTTOM] = clip[VQ_CLIP_TOP] - 2.0f * static_cast<float>(ctx->height) / vh;
  clip[VQ_CLIP_LEFT] = 2.0f * vx / vw - 1.0f;
  clip[VQ_CLIP_RIGHT] = clip[VQ_CLIP_LEFT] + 2.0f * static_cast<float>(ctx->width) / vw;
  clip[VQ_CLIP_FAR] = 1.0f;
  clip[VQ_CLIP_NEAR] = c.farZ != 0.0f ? c.nearZ / c.farZ : 0.0f;
}

void TakeCamera(VQ_CONTEXT* ctx, const VQ_CAMERA* camera) {
  ctx->camera = *camera;
  VQ_CAMERA& c = ctx->camera;
  BuildProjectionMatrix(c.nearZ, c.farZ, c.fov, c.aspect, ctx->projection);
  BuildViewMatrix(c.eye, c.dir, c.up, ctx->view);
  float mirror[16];
  vqMirrorMatrix(mirror);
  vqMatMultiply(ctx->view, ctx->view, mirror);
  halSetViewport(0, 0, ctx->width, ctx->height);
}

}  // namespace

void vqMirrorMatrix(float out[16]) {
  vqMatIdentity(out);
  out[0] = -1.0f;
}

void BuildProjectionMatrix(float nearZ, float farZ, float fov, float aspect, float out[16]) {
  if (farZ == nearZ) {
    vqMatIdentity(out);
    vqDebugPrintf("BuildProjectionMatrix fail: near equals far. (%s:%d)", VQ_UNIT_UTIL, __LINE__);
    return;
  }
  std::memset(out, 0, 16 * sizeof(float));
  out[0] = 1.0f / std::tan(fov / 2.0f);
  out[5] = 1.0f / std::tan(fov * aspect / 2.0f);
  out[10] = farZ / (farZ - nearZ);
  out[11] = 1.0f;
  out[14] = -nearZ * farZ / (farZ - nearZ);
}

void BuildViewMatrix(const float eye[3], float direction[3], const float up[3], float out[16]) {
  vqMatIdentity(out);
  const float len = Length3(direction);
  if (len < kMinLength) {
    vqDebugPrintf("BuildViewMatrix fail. (%s:%d)", VQ_UNIT_UTIL, __LINE__);
    return;
  }
  for (int i = 0; i < 3; ++i) direction[i] /= len;
  const float* d = direction;
  float u[3];
  if (!PerpendicularUp(d, up, u)) {
    vqDebugPrintf("BuildViewMatrix fail. (%s:%d)", VQ_UNIT_UTIL, __LINE__);
    return;
  }
  const float ul = Length3(u);
  for (float& c : u) c /= ul;
  float r[3];
  vqVecCross(r, u, d);
  for (int i = 0; i < 3; ++i) {
    out[i * 4 + 0] = r[i];
    out[i * 4 + 1] = u[i];
    out[i * 4 + 2] = d[i];
    out[i * 4 + 3] = 0.0f;
  }
  out[12] = -Dot3(r, eye);
  out[13] = -Dot3(u, eye);
  out[14] = -Dot3(d, eye);
  out[15] = 1.0f;
}

int vqBeginScene(VQ_CAMERA* camera) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  if (camera) TakeCamera(ctx, camera);
  VQ_CAMERA& c = ctx->camera;
  if (c.viewportWidth == 0 || c.viewportHeight == 0) {
    c.viewportX = 0;
    c.viewportY = 0;
    c.viewportWidth = ctx->width;
    c.viewportHeight = ctx->height;
  }
  if (camera) ClipVolumeFromViewport(ctx);
  if (ctx->backgroundOn) {
    std::memcpy(ctx->colorBuffer, ctx->backgroundBuffer,
                static_cast<size_t>(ctx->width) * static_cast<size_t>(ctx->height) * 4);
  } else {
    vqClear(VQ_CLEAR_COLOR);
  }
  vqClear(VQ_CLEAR_DEPTH);
  return 1;
}

int vqSetTransform(int which, const float matrix[16]) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  float* target = which == VQ_WORLD ? ctx->world
                  : which == VQ_VIEW ? ctx->view
                  : which == VQ_PROJECTION ? ctx->projection
                                           : nullptr;
  if (target && matrix) std::memcpy(target, matrix, 16 * sizeof(float));
  return 1;
}

int vqGetTransform(int which, float matrix[16]) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx) return 0;
  vqMatIdentity(matrix);
  const float* source = which == VQ_WORLD ? ctx->world
                        : which == VQ_VIEW ? ctx->view
                        : which == VQ_PROJECTION ? ctx->projection
                                                 : nullptr;
  if (source) std::memcpy(matrix, source, 16 * sizeof(float));
  return 1;
}
