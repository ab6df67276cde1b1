#include "background.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/image.h"
#include "inkline_params.h"
#include "renderer_common/frame_ops.h"
#include "renderer_common/param_value.h"
#include "vq/vq.h"

namespace {

constexpr int kPlaceTile = 0x2;
constexpr int kPlaceCentre = 0x4;
constexpr int kPreviewLargeSide = 256;

struct CompositionKey {
  int viewWidth, viewHeight, clipWidth, clipHeight;
  bool operator==(const CompositionKey&) const = default;
};

struct BackgroundState {
  imaging::Image* loaded = nullptr;    // the file, then the final picture at render size
  imaging::Image* composed = nullptr;  // the composition at output size
  bool inUse = false;
  float flatColor[4] = {};
  char rememberedFile[128] = {};
  int rememberedPlace = 0;
  float rememberedColor[4] = {};
  int rememberedTiling = 0;
  CompositionKey key = {};
  float offsetX = 0, offsetY = 0;
};

BackgroundState g_background;

int AntiAliasFactor() { return g_params.antiAlias ? SuperSampleFactor : 1; }

void DestroyPictures() {
  imaging::DestroyImages(g_background.loaded);
  imaging::DestroyImages(g_background.composed);
  g_background.loaded = nullptr;
  g_background.composed = nullptr;
}

bool LoadBackgroundFile(const char* path) {
  if (!path || !path[0]) return false;
  DestroyPictures();
  g_background.loaded = imaging::ReadImage(path);
  return g_background.loaded != nullptr;
}

// Tiles of the clip area; a count of 0 counts as 1, and a tile is at least one pixel.
imaging::Image* TiledPicture(const imaging::Image* image, std::vector<uint32_t>& canvas, int cw, int ch) {
  const int columns = std::clamp(g_params.bkTileMxN & 0xFFFF, 1, cw);
  const int rows = std::clamp(static_cast<int>(static_cast<uint32_t>(g_params.bkTileMxN) >> 16), 1, ch);
  const int tw = cw / columns + (cw % columns ? 1 : 0);
  const int th = ch / rows + (ch % rows ? 1 : 0);
  imaging::Image* picture = imaging::CreateImage(cw, ch, "BGRA", canvas.data());
  imaging::Image* tile = imaging::ScaleImage(image, tw, th);
  if (picture && tile) {
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) imaging::CompositeImage(picture, imaging::COMPOSITE_REPLACE, tile, i * tw, j * th);
  }
  imaging::DestroyImage(tile);
  return picture;
}

imaging::Image* CentredPicture(const imaging::Image* image, std::vector<uint32_t>& canvas, int cw, int ch) {
  const int iw = imaging::Columns(image), ih = imaging::Rows(image);
  const bool shrink = g_renderer.previewLarge && cw <= kPreviewLargeSide && ch <= kPreviewLargeSide &&
                      (iw > kPreviewLargeSide || ih > kPreviewLargeSide);
  if (shrink) return imaging::ZoomImage(image, cw, ch);
  imaging::Image* picture = imaging::CreateImage(cw, ch, "BGRA", canvas.data());
  if (picture) imaging::CompositeImage(picture, imaging::COMPOSITE_REPLACE, image, (cw - iw) / 2, (ch - ih) / 2);
  return picture;
}

// The clip area at output size; a clip of width or height 0 is the viewport.
void ClipSize(int w0, int h0, int* cw, int* ch) {
  const bool unset = g_renderer.clipWidth == 0 || g_renderer.clipHeight == 0;
  *cw = unset ? w0 : g_renderer.clipWidth;
  *ch = unset ? h0 : g_renderer.clipHeight;
}

void ComposeBackground(int vw, int vh, int place, const float color[4]) {
  const int f = AntiAliasFactor();
  const int w0 = vw / f, h0 = vh / f;
  int cw, ch;
  ClipSize(w0, h0, &cw, &ch);
  if (w0 <= 0 || h0 <= 0 || cw <= 0 || ch <= 0 || !g_background.loaded) return;
  const uint32_t fill = (place & kPlaceCentre) ? PackOpaqueColor(color[0], color[1], color[2]) : 0;
  std::vector<uint32_t> viewCanvas(static_cast<size_t>(w0) * h0, fill);
  std::vector<uint32_t> clipCanvas(static_cast<size_t>(cw) * ch, fill);

  imaging::Image* picture = (place & kPlaceCentre)  ? CentredPicture(g_background.loaded, clipCanvas, cw, ch)
                            : (place & kPlaceTile) ? TiledPicture(g_background.loaded, clipCanvas, cw, ch)
                                                   : imaging::ZoomImage(g_background.loaded, cw, ch);
  imaging::DestroyImages(g_background.composed);
  g_background.composed = imaging::CreateImage(w0, h0, "BGRA", viewCanvas.data());
  if (g_background.composed && picture)
    imaging::CompositeImage(g_background.composed, imaging::COMPOSITE_REPLACE, picture, (w0 - cw) / 2, (h0 - ch) / 2);
  imaging::DestroyImage(picture);

  imaging::Image* final = g_background.composed ? imaging::ZoomImage(g_background.composed, vw, vh) : nullptr;
  imaging::DestroyImages(g_background.loaded);
  g_background.loaded = final;
  g_background.key = {vw, vh, cw * f, ch * f};
}

// Without a picture the frame shows the scene's colour, and so does the read-back.
void TakeFlatColor(const PX_SCENE& scene) {
  std::memcpy(g_background.flatColor, scene.backgroundColor, sizeof g_background.flatColor);
}

bool SameInputs(const PX_SCENE& scene) {
  const BackgroundState& b = g_background;
  return std::strcmp(scene.backgroundFile, b.rememberedFile) == 0 &&
         (g_params.bkImagePlace & 0xFFFF) == (b.rememberedPlace & 0xFFFF) &&
         (!(b.rememberedPlace & kPlaceCentre) ||
          std::memcmp(scene.backgroundColor, b.rememberedColor, sizeof b.rememberedColor) == 0) &&
         g_params.bkTileMxN == b.rememberedTiling;
}

void LoadAndCompose(PX_SCENE* scene, int vw, int vh) {
  g_background.inUse = LoadBackgroundFile(scene->backgroundFile);
  if (!g_background.inUse) {
    TakeFlatColor(*scene);
    scene->backgroundFile[0] = '\0';
    g_background.rememberedFile[0] = '\0';
    return;
  }
  std::memcpy(g_background.rememberedFile, scene->backgroundFile, sizeof g_background.rememberedFile);
  g_background.rememberedPlace = g_params.bkImagePlace;
  std::memcpy(g_background.rememberedColor, scene->backgroundColor, sizeof g_background.rememberedColor);
  g_background.rememberedTiling = g_params.bkTileMxN;
  ComposeBackground(vw, vh, g_params.bkImagePlace, scene->backgroundColor);
}

}  // namespace

void UpdateBackground(PX_SCENE* scene) {
  scene->backgroundFile[sizeof scene->backgroundFile - 1] = '\0';
  if (!scene->backgroundFile[0]) {
    TakeFlatColor(*scene);
    g_background.inUse = false;
    return;
  }
  const int f = AntiAliasFactor();
  const int vw = g_renderer.viewport[2] * f, vh = g_renderer.viewport[3] * f;
  g_background.inUse = true;
  if (!SameInputs(*scene)) LoadAndCompose(scene, vw, vh);
  int cw, ch;
  ClipSize(vw / f, vh / f, &cw, &ch);
  const CompositionKey key = {vw, vh, cw * f, ch * f};
  if (scene->backgroundFile[0] && !(key == g_background.key)) {
    g_background.inUse = LoadBackgroundFile(scene->backgroundFile);
    if (g_background.inUse) ComposeBackground(vw, vh, g_params.bkImagePlace, scene->backgroundColor);
    else TakeFlatColor(*scene);
  }
}

bool BackgroundInUse() { return g_background.inUse; }

const float* FlatBackgroundColor() { return g_background.flatColor; }

void SetBackgroundOffsets(float x, float y) {
  g_background.offsetX = x;
  g_background.offsetY = y;
}

namespace {

// trunc(offset) x f + viewport start, raised to 0, saturating instead of overflowing.
int WindowStart(float offset, int f, int viewportStart) {
  const int64_t start = static_cast<int64_t>(TruncToInt(offset)) * f + viewportStart;
  return static_cast<int>(std::clamp<int64_t>(start, 0, INT32_MAX));
}

}  // namespace

int CopyBackgroundWindow(void* dst, int width, int height, bool antiAlias) {
  const imaging::Image* image = g_background.loaded;
  if (!image || width <= 0 || height <= 0) return 0;
  const int f = antiAlias ? SuperSampleFactor : 1;
  const int iw = imaging::Columns(image), ih = imaging::Rows(image);
  std::vector<uint32_t> picture(static_cast<size_t>(iw) * ih);
  if (!imaging::ExportPixels(image, 0, 0, iw, ih, "BGRA", picture.data())) return 0;
  const int x0 = WindowStart(g_background.offsetX, f, g_renderer.viewport[0]);
  const int y0 = WindowStart(g_background.offsetY, f, g_renderer.viewport[1]);
  std::vector<uint32_t> block(static_cast<size_t>(width) * height, 0);
  const int columns = std::min(width, iw - x0), rows = std::min(height, ih - y0);
  for (int row = 0; row < rows && columns > 0; ++row)
    std::copy_n(&picture[static_cast<size_t>(y0 + row) * iw + x0], columns, &block[static_cast<size_t>(row) * width]);
  if (dst) std::copy(block.begin(), block.end(), static_cast<uint32_t*>(dst));
  else vqWriteBuffer(VQ_COLORBUFFER, block.data(), VQ_FORMAT_RAW32);
  return 1;
}

bool ExportBackground(void* dst, int width, int height, bool renderSize) {
  const imaging::Image* image = renderSize ? g_background.loaded : g_background.composed;
  if (!image || width <= 0 || height <= 0) return false;
  const int iw = imaging::Columns(image), ih = imaging::Rows(image);
  std::vector<uint32_t> picture(static_cast<size_t>(iw) * ih);
  if (!imaging::ExportPixels(image, 0, 0, iw, ih, "BGRA", picture.data())) return false;
  auto* out = static_cast<uint32_t*>(dst);
  const int columns = std::min(width, iw), rows = std::min(height, ih);
  for (int row = 0; row < rows; ++row)
    std::copy_n(&picture[static_cast<size_t>(row) * iw], columns, out + static_cast<size_t>(row) * width);
  return true;
}

void ReleaseBackground() {
  DestroyPictures();
  g_background.rememberedFile[0] = '\0';
  g_background.inUse = false;
}
