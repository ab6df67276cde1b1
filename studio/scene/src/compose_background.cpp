// The background image of the canvas: the picture stretched, tiled or centred into the
// content rectangle, which sits in the middle of the canvas.
#include <memory>
#include <vector>

#include "scene/image_routines.h"
#include "scene/scene_globals.h"

namespace {

using imaging::Image;

struct ImageDeleter {
  void operator()(Image* image) const { FreeImage(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

constexpr int kPlacementMask = 0xffff;
constexpr int kFittedPreviewSide = 256;

// A tile count from the record; 0 (possible in a project file) counts as 1.
int TileCount(int word) { return word > 0 ? word : 1; }

int CeilDiv(int value, int divisor) { return value / divisor + (value % divisor ? 1 : 0); }

bool Paste(Image* canvas, const Image* source, int x, int y) {
  return imaging::CompositeImage(canvas, imaging::COMPOSITE_REPLACE, source, x, y);
}

ImagePtr CentredContent(Image* picture, std::vector<uint8_t>& buffer, int w, int h) {
  const bool fitted = m_oImageDesc.oSceneDesc.iBgPlacement & BG_PREVIEW_FITTED;
  const bool large = imaging::Columns(picture) > kFittedPreviewSide || imaging::Rows(picture) > kFittedPreviewSide;
  if (fitted && w <= kFittedPreviewSide && h <= kFittedPreviewSide && large) {
    return ImagePtr(imaging::ZoomImage(picture, w, h));
  }
  ImagePtr content(imaging::CreateImage(w, h, "BGRA", buffer.data()));
  const int x = (w - imaging::Columns(picture)) / 2;
  const int y = (h - imaging::Rows(picture)) / 2;
  if (!content || !Paste(content.get(), picture, x, y)) return nullptr;
  return content;
}

ImagePtr TiledContent(Image* picture, std::vector<uint8_t>& buffer, int w, int h) {
  const int tiles = m_oImageDesc.oSceneDesc.iBgTiles;
  const int across = TileCount(tiles & 0xffff);
  const int down = TileCount((tiles >> 16) & 0xffff);
  const int tileW = CeilDiv(w, across);
  const int tileH = CeilDiv(h, down);
  ImagePtr content(imaging::CreateImage(w, h, "BGRA", buffer.data()));
  ImagePtr tile(imaging::ScaleImage(picture, tileW, tileH));
  if (!content || !tile) return nullptr;
  for (int i = 0; i < down; ++i) {
    for (int j = 0; j < across; ++j) {
      if (!Paste(content.get(), tile.get(), j * tileW, i * tileH)) return nullptr;
    }
  }
  return content;
}

ImagePtr Content(Image* picture, std::vector<uint8_t>& buffer, int w, int h, int placement) {
  if (placement & BG_CENTER) return CentredContent(picture, buffer, w, h);
  if (placement & BG_TILE) return TiledContent(picture, buffer, w, h);
  return ImagePtr(imaging::ZoomImage(picture, w, h));
}

}  // namespace

Image* ComposeBackground(Image* picture, int W, int H, int w, int h, int placement) {
  ImagePtr owned(picture);
  if (!picture || W <= 0 || H <= 0 || w <= 0 || h <= 0) return nullptr;
  std::vector<uint8_t> canvasPixels(static_cast<size_t>(W) * H * 4);
  std::vector<uint8_t> contentPixels(static_cast<size_t>(w) * h * 4);
  // Only a plain centred picture shows the background colour around it.
  if (placement == BG_CENTER) {
    const float* color = m_oImageDesc.oSceneDesc.fBgColor;
    FillSolid(canvasPixels.data(), W, H, color[0], color[1], color[2]);
    FillSolid(contentPixels.data(), w, h, color[0], color[1], color[2]);
  }
  ImagePtr content = Content(picture, contentPixels, w, h, placement & kPlacementMask);
  ImagePtr canvas(imaging::CreateImage(W, H, "BGRA", canvasPixels.data()));
  if (!content || !canvas || !Paste(canvas.get(), content.get(), (W - w) / 2, (H - h) / 2)) return nullptr;
  return imaging::ZoomImage(canvas.get(), W, H);
}
