#include <algorithm>
#include <cmath>

#include "context_internal.h"
#include "vq/vq_fixed.h"
#include "vq/vq_math.h"
#include "vq/vq_scene.h"
#include "vq/vq_states.h"
#include "vq/hal.h"

namespace {

// 1 / 255 as the single-precision constant with bits 0x3B808081.
constexpr float kByteScale = 0.003921569f;

float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A zero vector stays zero, so a light at the vertex itself adds nothing instead of NaN.
void Normalize3(float v[3]) {
  const float len = std::sqrt(Dot3(v, v));
  if (len == 0.0f) return;
  for (int i = 0; i < 3; ++i) v[i] /= len;
}

float Channel(uint32_t word, int shift) { return static_cast<float>((word >> shift) & 0xFF) * kByteScale; }

// Adds f x k[c] to each colour channel of `word`, saturating at 1; alpha is carried over.
uint32_t Accumulate(uint32_t word, float f, const float k[3]) {
  const float r = std::min(1.0f, Channel(word, 16) + f * k[0]);
  const float g = std::min(1.0f, Channel(word, 8) + f * k[1]);
  const float b = std::min(1.0f, Channel(word, 0) + f * k[2]);
  const float a = std::min(1.0f, Channel(word, 24));
  return vqPackColor(a, r, g, b);
}

}  // namespace

int vqLightVertices(const VQ_PRIMITIVE* primitive, VQ_WORKVERTEX* work) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx || !primitive || !work) return 0;
  const VQ_MATERIAL* material =
      (primitive->flags & VQ_PRIM_OWN_MATERIAL) ? &primitive->material : &ctx->material;
  // Saturated per channel: an ambient product above 1 must not reach the next channel.
  const uint32_t ambient = vqPackColor(material->ambient[3], ctx->ambient[0] * material->ambient[0],
                                       ctx->ambient[1] * material->ambient[1],
                                       ctx->ambient[2] * material->ambient[2]);
  for (int i = 0; i < primitive->vertexCount; ++i) work[i].diffuse = ambient;
  for (int slot = 0; slot < 8; ++slot) {
    if (ctx->lightOn[slot]) vqLightOneSource(primitive, work, &ctx->lights[slot], material);
  }
  return 1;
}

void vqLightOneSource(const VQ_PRIMITIVE* primitive, VQ_WORKVERTEX* work, const VQ_LIGHT* light,
                      const VQ_MATERIAL* material) {
  VQ_CONTEXT* ctx = vq::CurrentContext();
  if (!ctx || !primitive || !work || !light || !material) return;
  float rotation[16];
  vqOrthonormalize(ctx->world, rotation);
  const bool specular = halGetState(VQRS_SPECULAR) != 0;
  float kd[3], ks[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    kd[c] = material->diffuse[c] * light->color[c];
    if (specular) ks[c] = material->specular[c] * light->color[c];
  }
  const bool directional = light->type == VQ_LIGHT_DIRECTIONAL;
  float L[3] = {light->direction[0], light->direction[1], light->direction[2]};
  if (directional) Normalize3(L);
  const float V[3] = {-ctx->camera.dir[0], -ctx->camera.dir[1], -ctx->camera.dir[2]};
  for (int i = 0; i < primitive->vertexCount; ++i) {
    const VQ_VERTEX& vertex = primitive->vertices[i];
    const float normal[3] = {vertex.nx, vertex.ny, vertex.nz};
    float n[3];
    vqTransformPoint(n, normal, rotation);
    if (!directional) {
      const float position[3] = {vertex.x, vertex.y, vertex.z};
      float P[3];
      vqTransformPoint(P, position, ctx->world);
      vqVecSub(L, light->position, P);
      Normalize3(L);
    }
    const float f = Dot3(n, L);
    if (f > 0.0f) work[i].diffuse = Accumulate(work[i].diffuse, f, kd);
    if (!specular) continue;
    float H[3];
    vqVecAdd(H, L, V);
    Normalize3(H);
    const float s = Dot3(H, n);
    if (s > 0.0f) {
      const float p = static_cast<float>(std::pow(static_cast<double>(s), static_cast<double>(material->power)));
      work[i].specular = Accumulate(work[i].specular, p, ks);
    }
  }
}
