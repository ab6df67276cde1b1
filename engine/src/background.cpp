#include "background.h"

#include <algorithm>
#include <cmath>

#include "engine_log.h"
#include "imaging/image.h"

namespace engine {
namespace {

uint8_t Channel(float c) { return static_cast<uint8_t>((std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f) * 255.0f); }

void Blit(const std::vector<uint8_t>& tile, int tw, int th, int x0, int y0, int w, int h, std::vector<uint8_t>& out) {
  for (int y = 0; y < th; ++y) {
    const int dy = y0 + y;
    if (dy < 0 || dy >= h) continue;
    for (int x = 0; x < tw; ++x) {
      const int dx = x0 + x;
      if (dx < 0 || dx >= w) continue;
      std::copy_n(&tile[(static_cast<size_t>(y) * tw + x) * 4], 3, &out[(static_cast<size_t>(dy) * w + dx) * 4]);
    }
  }
}

std::vector<uint8_t> Pixels(const imaging::Image* image, int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  if (!imaging::ExportPixels(image, 0, 0, w, h, "BGRA", pixels.data())) pixels.clear();
  return pixels;
}

}  // namespace

void DrawBackground(const SceneDesc& s, int w, int h, std::vector<uint8_t>& out) {
  out.assign(static_cast<size_t>(w) * h * 4, 0);
  const uint8_t bgr[3] = {Channel(s.fBgColor[2]), Channel(s.fBgColor[1]), Channel(s.fBgColor[0])};
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) std::copy_n(bgr, 3, &out[i * 4]);
  if (!s.szBgImagePath[0]) return;
  imaging::Image* picture = imaging::ReadImage(s.szBgImagePath);
  if (!picture) {
    EngineLog("background %s cannot be read: %s", s.szBgImagePath, imaging::LastError());
    return;
  }
  const int placement = s.iBgPlacement & 0xFFFF;
  if (placement & BG_CENTER) {
    const int pw = imaging::Columns(picture), ph = imaging::Rows(picture);
    const std::vector<uint8_t> pixels = Pixels(picture, pw, ph);
    if (!pixels.empty()) Blit(pixels, pw, ph, (w - pw) / 2, (h - ph) / 2, w, h, out);
  } else if (placement & BG_TILE) {
    const int across = std::max(1, s.iBgTiles & 0xFFFF);
    const int down = std::max(1, static_cast<int>(static_cast<uint32_t>(s.iBgTiles) >> 16));
    const int tw = (w + across - 1) / across, th = (h + down - 1) / down;
    imaging::Image* tile = imaging::ScaleImage(picture, tw, th);
    const std::vector<uint8_t> pixels = tile ? Pixels(tile, tw, th) : std::vector<uint8_t>{};
    imaging::DestroyImage(tile);
    for (int j = 0; j < down && !pixels.empty(); ++j)
      for (int i = 0; i < across; ++i) Blit(pixels, tw, th, i * tw, j * th, w, h, out);
  } else {
    imaging::Image* stretched = imaging::ZoomImage(picture, w, h);
    const std::vector<uint8_t> pixels = stretched ? Pixels(stretched, w, h) : std::vector<uint8_t>{};
    imaging::DestroyImage(stretched);
    if (!pixels.empty()) Blit(pixels, w, h, 0, 0, w, h, out);
  }
  imaging::DestroyImages(picture);
}

}  // namespace engine
