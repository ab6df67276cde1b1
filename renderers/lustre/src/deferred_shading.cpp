/*
 * Shades the image from per-pixel frames instead of from triangles. For each pixel the id frame
 * names a primitive, depth and screen position give a world point through an inverted camera
 * transform, and the normal and uv frames supply the rest for the material code. The result goes
 * to g_pColorFrame, which the translucent pass also reads, so whatever lies behind must be shaded
 * before it. The frames must already be filled at the current image size.
 */
#include "deferred_shading.h"

#include <cmath>
#include <cstring>

#include "lustre_frames.h"
#include "lustre_state.h"
#include "material_shading.h"
#include "renderer_common/work_frames.h"
#include "vq/vq.h"

namespace {

// Takes a pixel to the range around -1 to 1 by subtracting the centre and scaling, then to the
// world by toWorld; vx and vy shift window pixels into the render area.
struct ScreenMapping {
  float cx, sx, cy, sy;
  float vx, vy;
  float toWorld[16];
};

bool BuildScreenMapping(const PX_SCENE& scene, ScreenMapping& m) {
  const int rw = g_lustre.renderWidth, rh = g_lustre.renderHeight;
  // At a width of 800 the centre is 400 and the scale 1/400, so column 0 maps to -1 and column 400
  // to 0. A width of 1 leaves nothing to divide by.
  const int cx = (rw + 1) / 2, cy = (rh + 1) / 2;
  if (rw - cx <= 0 || rh - cy <= 0) return false;  // a viewport side under 2 pixels shades nothing
  m.cx = static_cast<float>(cx);
  m.cy = static_cast<float>(cy);
  m.sx = 1.0f / static_cast<float>(rw - cx);
  m.sy = 1.0f / static_cast<float>(rh - cy);
  m.vx = static_cast<float>(scene.camera.viewportX);
  m.vy = static_cast<float>(scene.camera.viewportY);
  const VQ_CAMERA& c = scene.camera;
  float projection[16], view[16], mirror[16], inverseP[16], inverseV[16];
  float direction[3] = {c.dir[0], c.dir[1], c.dir[2]};
  BuildProjectionMatrix(c.nearZ, c.farZ, c.fov, c.aspect, projection);
  BuildViewMatrix(c.eye, direction, c.up, view);
  vqMirrorMatrix(mirror);
  vqMatMultiply(view, view, mirror);
  vqMatInverse(inverseP, projection);
  vqMatInverse(inverseV, view);
  // The inverses combine in the reverse of the forward order, undoing the projection before the
  // view.
  vqMatMultiply(m.toWorld, inverseP, inverseV);
  return true;
}

// The texel colour of entry k at the pixel, or false when the primitive has none there.
bool TextureColour(const PX_SCENE& scene, const PrimitiveList& list, int k, uint32_t uv, float rgba[4]) {
  const PX_IMAGE* image = ListImage(scene, list, k);
  if (!image || !image->pixels || k >= static_cast<int>(list.uvBound.size()) || !list.uvBound[k]) return false;
  // The frame holds whole texel positions, u in the low half and v in the high: 0x00020003 in a
  // 256 wide image is texel 2 * 256 + 3 = 515.
  const uint32_t u = uv & 0xFFFF, v = uv >> 16;
  if (u >= static_cast<uint32_t>(image->width) || v >= static_cast<uint32_t>(image->height)) return false;
  const size_t index = u + static_cast<size_t>(v) * static_cast<size_t>(image->width);
  const uint8_t* bytes;
  switch (image->format) {
    case 1:
      if (!image->palette) return false;
      // Format 1 stores one palette index per texel, each naming three colour bytes.
      bytes = image->palette + 3 * static_cast<size_t>(image->pixels[index]);
      break;
    case 2: bytes = image->pixels + 3 * index; break;
    case 3: bytes = image->pixels + 4 * index; break;
    default: return false;
  }
  // Bytes are stored blue first, so they are swapped here; without an alpha byte the texel is
  // opaque.
  rgba[0] = bytes[2] / 255.0f;
  rgba[1] = bytes[1] / 255.0f;
  rgba[2] = bytes[0] / 255.0f;
  rgba[3] = image->format == 3 ? bytes[3] / 255.0f : 1.0f;
  return true;
}

// Truncates, so 0.5 gives 127, and the mask keeps an out-of-range value within its own byte.
uint32_t Byte(float c) { return static_cast<uint32_t>(static_cast<int>(255.0f * c)) & 0xFF; }

uint32_t Pack(float alpha, const float rgb[3]) {
  return Byte(alpha) << 24 | Byte(rgb[0]) << 16 | Byte(rgb[1]) << 8 | Byte(rgb[2]);
}

}  // namespace

void ShadeDeferredPixels(const PX_SCENE& scene, const PrimitiveList& list, bool translucent) {
  ScreenMapping mapping;
  if (!BuildScreenMapping(scene, mapping)) return;
  ShadeSetup setup;
  PrepareShadeSetup(setup, scene, list.primitives.data(), list.count());
  const int style = setup.style;
  const bool metal = IsMetal(style);
  const bool usesTexture = style == PHONG || style == BUMP || style == CLAY;
  const int width = g_lustre.imageWidth, height = g_lustre.imageHeight;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const uint32_t id = g_pIdFrame[i];
      // A nonzero third byte means there is no primitive to shade; the low 16 bits are the list
      // index, so 0x0102 is entry 258.
      if (id & 0x00FF0000u) continue;
      const int k = static_cast<int>(((id >> 8) & 0xFF) << 8 | (id & 0xFF));
      if (k >= list.count()) continue;
      const int sceneNumber = list.sceneNumbers[k];
      float texel[4];
      const bool textured = TextureColour(scene, list, k, g_pUvFrame[i], texel);
      // The translucent pass touches textured pixels only, since the texel supplies the blend
      // alpha.
      if (translucent && !textured) continue;

      // Brings 32-bit depth to 0 to 1, so 0x80000000 becomes 0.5.
      const float z = static_cast<float>(static_cast<double>(g_pDepthFrame[i]) * (1.0 / 4294967296.0));
      // Rows count downward while the projected y grows upward, hence the swapped subtraction.
      const float screen[3] = {(static_cast<float>(x) + mapping.vx - mapping.cx) * mapping.sx,
                               (mapping.cy - (static_cast<float>(y) + mapping.vy)) * mapping.sy, z};
      float P[3];
      vqTransformPoint(P, screen, mapping.toWorld);
      const uint32_t n = g_pNormalFrame[i];
      // Each byte maps 0 to -1 and 255 to 1. Zero has no exact code (128 gives about 0.004), so N
      // is only roughly of unit length.
      float N[3] = {static_cast<float>((n >> 16) & 0xFF) / 255.0f * 2.0f - 1.0f,
                    static_cast<float>((n >> 8) & 0xFF) / 255.0f * 2.0f - 1.0f,
                    static_cast<float>(n & 0xFF) / 255.0f * 2.0f - 1.0f};

      float diffuse[4], specular[3] = {0, 0, 0};
      if (metal) {
        ShadeMetalPixel(setup, diffuse, P, N, sceneNumber);
      } else {
        // Comes before shading so that the material code sees the bumped normal.
        if (style == BUMP) BumpNormal(setup, P, N);
        ShadeMaterialPixel(setup, diffuse, specular, P, N, *list.primitives[k], usesTexture && textured ? texel : nullptr,
                           sceneNumber);
      }
      float rgb[3];
      if (!translucent) {
        for (int c = 0; c < 3; ++c) rgb[c] = ClampFloat(diffuse[c] + specular[c], 0.0f, 1.0f);
        g_pColorFrame[i] = Pack(diffuse[3], rgb);
        continue;
      }
      const float a = texel[3];
      const uint32_t under = g_pColorFrame[i];
      const float d[3] = {((under >> 16) & 0xFF) / 255.0f, ((under >> 8) & 0xFF) / 255.0f, (under & 0xFF) / 255.0f};
      // Alpha weighs the diffuse part against the colour beneath, while the highlight is added in
      // full. With a = 0.25, diffuse 0.8, 0.4 beneath and no highlight, the result is 0.2 + 0.3 =
      // 0.5.
      for (int c = 0; c < 3; ++c) rgb[c] = ClampFloat(diffuse[c] * a + d[c] * (1.0f - a) + specular[c], 0.0f, 1.0f);
      g_pColorFrame[i] = Pack(a, rgb);
    }
  }
}
