/*
 * Reads the scene's picture, lays it out in a canvas of the render size and cuts the visible
 * window from it. PrepareBackground drives the work and must run before the other calls have
 * anything to give. Everything is kept in g_bg: the composed pixels with the request that made
 * them, and the window, which is rebuilt on each successful pass because the scene can move it
 * without changing the picture. Sizes are in output pixels, that is, the frame sizes divided by
 * SuperSampleFactor.
 */
#include "background.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "imaging/image.h"
#include "lustre_state.h"

namespace {

constexpr int kPlaceTile = 0x2;
constexpr int kPlaceCentre = 0x4;
constexpr int kPreviewLargeSide = 256;

// Set when g_bg is destroyed with the library's statics. A host ended without closing the
// renderer closes it from its own exit-time destructors, which may run after that: the
// vectors are gone then and must not be released again.
bool g_backgroundGone = false;

// Holds two stages: pixels is the full composed canvas, guarded by the request fields beside it,
// and window is the part cut out for display. windowImage points into window and owns nothing.
struct Background {
  ~Background() { g_backgroundGone = true; }
  std::vector<uint8_t> pixels;  // red, green, blue
  int width = 0, height = 0;
  bool present = false;
  char name[128] = {};
  int place = 0;
  int tiling = 0;
  int clipWidth = 0, clipHeight = 0;
  uint32_t centreColor = 0;
  std::vector<uint8_t> window;
  PX_IMAGE windowImage = {};
};

Background g_bg;

// Packs a colour as 0xRRGGBB, truncating rather than rounding: 0.5 gives 127. The mask keeps a
// value above 1 from spilling into the next channel.
uint32_t ColorKey(const float color[4]) {
  auto c = [](float v) { return static_cast<uint32_t>(static_cast<int>(v * 255.0f)) & 0xFF; };
  return c(color[0]) << 16 | c(color[1]) << 8 | c(color[2]);
}

// Decides whether the composed pixels can be reused. The background colour counts only for centred
// placement, since it shows nowhere else in the canvas; place flags above the low 16 bits are
// ignored.
bool SameRequest(const PX_SCENE& scene, int rw, int rh, int cw, int ch) {
  if (strcasecmp(scene.backgroundFile, g_bg.name) != 0) return false;
  if ((g_lustre.bkImagePlace & 0xFFFF) != (g_bg.place & 0xFFFF) || g_lustre.bkTileMxN != g_bg.tiling) return false;
  if (rw != g_bg.width || rh != g_bg.height || cw != g_bg.clipWidth || ch != g_bg.clipHeight) return false;
  return !(g_bg.place & kPlaceCentre) || ColorKey(scene.backgroundColor) == g_bg.centreColor;
}

// Makes a picture of one flat 0xRRGGBB colour. The result belongs to the caller and can be null.
imaging::Image* Canvas(int w, int h, uint32_t rgb) {
  std::vector<uint8_t> block(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < block.size(); i += 3) {
    block[i] = static_cast<uint8_t>(rgb >> 16);
    block[i + 1] = static_cast<uint8_t>(rgb >> 8);
    block[i + 2] = static_cast<uint8_t>(rgb);
  }
  return imaging::CreateImage(w, h, "RGB", block.data());
}

// Returns a new picture of cw by ch that the caller destroys, or null on failure. Centring wins
// over tiling when both bits are set, and with neither bit the picture is stretched to the area
// without keeping its proportions.
imaging::Image* PlacePicture(const imaging::Image* image, int cw, int ch, uint32_t fill) {
  const int place = g_lustre.bkImagePlace;
  const int iw = imaging::Columns(image), ih = imaging::Rows(image);
  if (place & kPlaceCentre) {
    // A small preview shrinks an oversized picture instead of cropping it: a 300 x 200 picture in
    // a 200 x 200 area is scaled down.
    const bool shrink = g_lustre.previewLarge && cw <= kPreviewLargeSide && ch <= kPreviewLargeSide &&
                        (iw > kPreviewLargeSide || ih > kPreviewLargeSide);
    if (shrink) return imaging::ZoomImage(image, cw, ch);
    imaging::Image* picture = Canvas(cw, ch, fill);
    // The offsets go negative when the picture is larger than the area, so its middle stays in the
    // middle: (100 - 300) / 2 is -100.
    if (picture) imaging::CompositeImage(picture, imaging::COMPOSITE_REPLACE, image, (cw - iw) / 2, (ch - ih) / 2);
    return picture;
  }
  if (place & kPlaceTile) {
    // The high half holds rows and the low half columns, so 0x00020003 means 2 rows of 3. A zero
    // count becomes 1, which also keeps the divisions below valid.
    const int rows = std::max(1, static_cast<int>(static_cast<uint32_t>(g_lustre.bkTileMxN) >> 16));
    const int columns = std::max(1, g_lustre.bkTileMxN & 0xFFFF);
    // Rounding up leaves no gap at the right or bottom: 100 pixels in 3 columns gives tiles of 34,
    // covering 102.
    const int tw = (cw + columns - 1) / columns, th = (ch + rows - 1) / rows;
    imaging::Image* picture = Canvas(cw, ch, 0);
    imaging::Image* tile = imaging::ScaleImage(image, tw, th);
    if (picture && tile)
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) imaging::CompositeImage(picture, imaging::COMPOSITE_REPLACE, tile, c * tw, r * th);
    imaging::DestroyImage(tile);
    return picture;
  }
  return imaging::ZoomImage(image, cw, ch);
}

// Centres the placed picture in a canvas of the render size and exports it to g_bg.pixels. An
// empty clip area leaves just the fill colour, and a failed export leaves pixels empty.
bool Compose(const imaging::Image* image, const PX_SCENE& scene, int rw, int rh, int cw, int ch) {
  const bool centre = g_lustre.bkImagePlace & kPlaceCentre;
  const uint32_t fill = centre ? ColorKey(scene.backgroundColor) : 0;
  imaging::Image* canvas = Canvas(rw, rh, fill);
  if (!canvas) return false;
  if (cw > 0 && ch > 0) {
    imaging::Image* picture = PlacePicture(image, cw, ch, fill);
    if (picture) imaging::CompositeImage(canvas, imaging::COMPOSITE_REPLACE, picture, (rw - cw) / 2, (rh - ch) / 2);
    imaging::DestroyImage(picture);
  }
  g_bg.pixels.assign(static_cast<size_t>(rw) * rh * 3, 0);
  const bool ok = imaging::ExportPixels(canvas, 0, 0, rw, rh, "RGB", g_bg.pixels.data());
  imaging::DestroyImages(canvas);
  if (!ok) g_bg.pixels.clear();
  return ok;
}

void BuildWindow(const PX_SCENE& scene) {
  const int f = SuperSampleFactor;
  const int ww = g_lustre.imageWidth / f, wh = g_lustre.imageHeight / f;
  g_bg.window.assign(static_cast<size_t>(std::max(ww, 0)) * std::max(wh, 0) * 3, 0);  // unreached pixels stay black
  // Assigning window may move its storage, so the pointer has to be taken again after it.
  g_bg.windowImage = {ww, wh, 24, 2, nullptr, g_bg.window.data()};
  // Offsets lose their fraction toward zero, and a negative start is clamped to the canvas edge.
  const int ox = std::max(0, static_cast<int>(std::trunc(scene.backgroundOffsetX)) + scene.camera.viewportX);
  const int oy = std::max(0, static_cast<int>(std::trunc(scene.backgroundOffsetY)) + scene.camera.viewportY);
  if (ox >= g_bg.width || oy >= g_bg.height) return;
  // Copies only what lies inside both window and canvas: a 400 wide window starting at 700 in an
  // 800 wide canvas gets 100 columns.
  const int columns = std::min(ww, g_bg.width - ox), rows = std::min(wh, g_bg.height - oy);
  for (int r = 0; r < rows; ++r)
    std::memcpy(&g_bg.window[static_cast<size_t>(r) * ww * 3],
                &g_bg.pixels[(static_cast<size_t>(oy + r) * g_bg.width + ox) * 3], static_cast<size_t>(columns) * 3);
}

// Emptying the name makes the next request for a file fail SameRequest, so it is composed afresh.
void Forget() {
  g_bg.pixels.clear();
  g_bg.present = false;
  g_bg.name[0] = '\0';
}

}  // namespace

int PrepareBackground(const PX_SCENE& scene) {
  const int f = SuperSampleFactor;
  const int rw = g_lustre.renderWidth / f, rh = g_lustre.renderHeight / f;
  const int cw = g_lustre.clipWidth / f, ch = g_lustre.clipHeight / f;
  int result = 1;
  if (!scene.backgroundFile[0]) {
    Forget();
  } else if (!SameRequest(scene, rw, rh, cw, ch)) {
    std::snprintf(g_bg.name, sizeof g_bg.name, "%.*s", static_cast<int>(sizeof scene.backgroundFile), scene.backgroundFile);
    g_bg.place = g_lustre.bkImagePlace;
    g_bg.tiling = g_lustre.bkTileMxN;
    g_bg.centreColor = ColorKey(scene.backgroundColor);
    g_bg.pixels.clear();
    g_bg.present = false;
    // An empty render size skips the read and counts as a failure.
    imaging::Image* image = rw > 0 && rh > 0 ? imaging::ReadImage(g_bg.name) : nullptr;
    if (image && Compose(image, scene, rw, rh, cw, ch)) {
      g_bg.width = rw;
      g_bg.height = rh;
      g_bg.clipWidth = cw;
      g_bg.clipHeight = ch;
      g_bg.present = true;
    } else {
      result = 0;
    }
    imaging::DestroyImages(image);
  }
  // The offset and viewport are not part of the cached request, so the window is cut again even
  // when the pixels were kept.
  if (g_bg.present) BuildWindow(scene);
  return result;
}

bool BackgroundPresent() { return g_bg.present; }
const PX_IMAGE* BackgroundWindow() { return g_bg.present ? &g_bg.windowImage : nullptr; }

// dst needs four bytes for each composed pixel, at the size of the last successful composition.
bool ExportBackground(void* dst) {
  if (!g_bg.present) return false;
  auto* out = static_cast<uint8_t*>(dst);
  const size_t count = static_cast<size_t>(g_bg.width) * g_bg.height;
  for (size_t i = 0; i < count; ++i) {
    out[i * 4] = g_bg.pixels[i * 3 + 2];
    out[i * 4 + 1] = g_bg.pixels[i * 3 + 1];
    out[i * 4 + 2] = g_bg.pixels[i * 3];
    out[i * 4 + 3] = 0xFF;
  }
  return true;
}

void FillFrameFromWindow(uint32_t* frame, int width, int height, void*) {
  const PX_IMAGE& w = g_bg.windowImage;
  if (!g_bg.present || w.width <= 0 || w.height <= 0) return;
  for (int y = 0; y < height; ++y) {
    // The 64-bit product cannot overflow, and the result stays below the window size: row 249 of
    // 250 over a window of 100 reads row 99.
    const int sy = static_cast<int>(static_cast<int64_t>(y) * w.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<int64_t>(x) * w.width / width);
      const uint8_t* p = &g_bg.window[(static_cast<size_t>(sy) * w.width + sx) * 3];
      frame[static_cast<size_t>(y) * width + x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  }
}

void ReleaseBackground() {
  if (g_backgroundGone) return;
  Forget();
  g_bg.window.clear();
  g_bg.window.shrink_to_fit();
  // Clears the pointer into the storage just released.
  g_bg.windowImage = {};
  g_bg.width = g_bg.height = 0;
}
