/*
 * Starts and closes the renderer, answers descriptor queries and prepares a scene's matrices.
 * InitRenderer loads the parameter tables that GetParameterDesc reads, and CloseRenderer frees the
 * tables, frames and images before it closes the kit.
 */
#include "renderer.h"

#include <cstring>

#include "background.h"
#include "colour_matching.h"
#include "lustre_frames.h"
#include "lustre_state.h"
#include "parameter_file.h"
#include "renderer_common/renderer_desc.h"
#include "style_slots.h"
#include "vq/vq.h"

namespace {

constexpr int kKitBitsPerPixel = 32;

const PX_RENDERERDESC kRendererDesc = {sizeof(PX_RENDERERDESC), "LUSTRE", {1, 1}, kLustreStyleCount};

}  // namespace

int StartKit() {
  if (!vqInitRenderer(0, g_lustre.imageWidth, g_lustre.imageHeight, kKitBitsPerPixel)) {
    vqCloseRenderer();
    return 0;
  }
  return 1;
}

// A failed step sets the result to 0 but the later steps still run. The height is not an argument;
// while it is 0 the kit is not started, and that alone is no failure.
int InitRenderer(int, int width, int imageFormat) {
  g_lustre.imageFormat = imageFormat;
  g_lustre.imageWidth = width;
  SuperSampleFactor = 1;
  // Frames of the old size must not meet a kit of the new one.
  FreeFrames();
  int result = 1;
  if (g_lustre.imageWidth > 0 && g_lustre.imageHeight > 0) result = StartKit();
  if (!BuildColourMatchingTables()) result = 0;
  if (!LoadParameterFile(kLustreParameterFile)) result = 0;
  return result;
}

void CloseRenderer() {
  ReleaseBackground();
  g_bumpMapName[0] = '\0';
  g_chromeMapName[0] = '\0';
  FreeColourMatchingTables();
  FreeFrames();
  FreeMapImage(g_bumpImage);
  FreeMapImage(g_chromeImage);
  vqCloseRenderer();
}

int GetRendererDesc(PX_RENDERERDESC* desc) { return CopyRendererDesc(desc, kRendererDesc); }

int GetStyleDesc(int style, PX_STYLEDESC* desc) {
  if (!desc || style < 0 || style >= kLustreStyleCount) return 0;
  *desc = {};
  desc->size = sizeof(PX_STYLEDESC);
  // One character less than the field: the record was zeroed, so the last byte stays a terminator
  // even for a long name.
  std::strncpy(desc->name, StyleName(style), sizeof desc->name - 1);
  desc->parameterCount = StyleParameterCount(style);
  return 1;
}

int GetParameterDesc(int style, int slot, PX_PARAMETERDESC* desc) {
  if (!desc || style < 0 || style >= kLustreStyleCount || slot < 0 || slot >= StyleParameterCount(style)) return 0;
  *desc = g_parameterDescs[style][slot];
  return 1;
}

int LoadScene(PX_SCENE* scene) {
  if (!scene || !TakeOverPrimitiveMatrices(scene)) return 0;
  for (int j = 0; j < scene->primitiveCount; ++j) {
    // Matrices lie 16 floats apart, so primitive 2 starts at float 32. Twelve are copied and the
    // last four set to 0.
    std::memcpy(PrimitiveRotationTable[j], scene->primitiveMatrices + j * 16, 12 * sizeof(float));
    std::memset(&PrimitiveRotationTable[j][12], 0, 4 * sizeof(float));
  }
  return 1;
}
