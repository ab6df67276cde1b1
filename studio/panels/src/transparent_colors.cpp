// Picking transparent GIF colours from the preview.
#include "panels/transparent_colors.h"

#include <cstring>

#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kPreviewSize = 256;

OutputDesc& Output() { return m_oImageDesc.oOutputDesc; }

// Exact float comparison works for colours read by ReadBufferColor, because the same byte times
// the same constant gives the same float.
bool Equal(const float* listed, const TransparentColor& colour) {
  return listed[0] == colour.rgb[0] && listed[1] == colour.rgb[1] && listed[2] == colour.rgb[2];
}

// Where the picture and its content box lie in the 256 x 256 preview child.
struct Placement {
  int marginLeft, marginTop;  // of the whole image when it fits
  int boxLeft, boxTop;        // of the content box
  float scrollX, scrollY;     // image pixels scrolled away
};

// Chooses between two layouts: the whole image centred when it fits the preview at this zoom,
// otherwise the content box with the main frame's scroll position. The fields a layout does not
// use stay zero.
Placement Place(const SceneDesc& scene, float zoom) {
  Placement p{};
  const int w = scene.iWidth, h = scene.iHeight;
  if (w * zoom <= kPreviewSize && h * zoom <= kPreviewSize) {
    // For a 100 x 50 image at zoom 2 the margins are (256 - 200) / 2 = 28 and (256 - 100) / 2 =
    // 78. With iOffsetX 10 the box starts at 20 - 100 + 128 = 48.
    p.marginLeft = static_cast<int>((kPreviewSize - w * zoom) / 2);
    p.marginTop = static_cast<int>((kPreviewSize - h * zoom) / 2);
    p.boxLeft = static_cast<int>(zoom * scene.iOffsetX) - static_cast<int>(w * zoom / 2) + kPreviewSize / 2;
    p.boxTop = static_cast<int>(zoom * scene.iOffsetY) - static_cast<int>(h * zoom / 2) + kPreviewSize / 2;
    return p;
  }
  const float cw = scene.iRenderWidth * zoom, ch = scene.iRenderHeight * zoom;
  // Each axis is decided on its own: a side larger than the preview starts at 0, a smaller one is
  // centred.
  p.boxLeft = cw > kPreviewSize ? 0 : static_cast<int>((kPreviewSize - cw) / 2);
  p.boxTop = ch > kPreviewSize ? 0 : static_cast<int>((kPreviewSize - ch) / 2);
  const int sx = g_pMainFrame ? g_pMainFrame->scrollX : 0;
  const int sy = g_pMainFrame ? g_pMainFrame->scrollY : 0;
  // Up to zoom 1 the scroll position is divided by the zoom, so 50 at zoom 0.5 is 100 image
  // pixels; above 1 it is used as it is.
  p.scrollX = zoom <= 1 ? static_cast<float>(static_cast<int>(sx / zoom)) : static_cast<float>(sx);
  p.scrollY = zoom <= 1 ? static_cast<float>(static_cast<int>(sy / zoom)) : static_cast<float>(sy);
  return p;
}

}  // namespace

// Expects four bytes per pixel in blue, green, red order and rows without padding. Nothing is
// range checked here, so the caller must pass a point inside the image.
void ReadBufferColor(const uint8_t* bgra, int width, int x, int y, TransparentColor* colour) {
  const uint8_t* pixel = bgra + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  constexpr float kByte = 1.0f / 255.0f;
  colour->rgb[0] = pixel[2] * kByte;
  colour->rgb[1] = pixel[1] * kByte;
  colour->rgb[2] = pixel[0] * kByte;
}

int FindTransparentColor(const TransparentColor& colour) {
  const OutputDesc& out = Output();
  // The second test keeps the search inside the array even if the stored count is too large.
  for (int i = 0; i < out.iTransColorCount && i < OutputDesc::kMaxTransparentColors; ++i)
    if (Equal(out.afTransColor[i], colour)) return i;
  return -1;
}

int RemoveTransparentColor(const TransparentColor& colour) {
  OutputDesc& out = Output();
  int index = FindTransparentColor(colour);
  if (index < 0) return 0;
  const int count = out.iTransColorCount < OutputDesc::kMaxTransparentColors ? out.iTransColorCount
                                                                              : OutputDesc::kMaxTransparentColors;
  // The ranges overlap, hence memmove. Removing index 1 of 5 moves three entries down; removing
  // the last one moves none.
  std::memmove(out.afTransColor[index], out.afTransColor[index + 1],
               sizeof out.afTransColor[0] * static_cast<size_t>(count - index - 1));
  out.iTransColorCount = count - 1;
  return 1;
}

int PickTransparentColor(int action, int x, int y, float zoom) {
  const SceneDesc& scene = m_oImageDesc.oSceneDesc;
  // The zoom is a divisor further down, so zero must be turned away first.
  if (zoom <= 0) return PICK_OUTSIDE;
  const Placement p = Place(scene, zoom);
  const int dx = static_cast<int16_t>(x - p.boxLeft), dy = static_cast<int16_t>(y - p.boxTop);
  // The hit test is made against the content box, but the pixel below is worked out from the image
  // margins, because the buffer holds the whole image.
  if (dx < 0 || dy < 0 || dx >= scene.iRenderWidth * zoom || dy >= scene.iRenderHeight * zoom) return PICK_OUTSIDE;
  // With a left margin of 28 and zoom 2, x = 60 gives column 16.
  const int px = static_cast<int>((x - p.marginLeft) / zoom + p.scrollX);
  const int py = static_cast<int>((y - p.marginTop) / zoom + p.scrollY);
  const uint8_t* buffer = scene.pOutBuffer.get();
  // A point that maps outside the image (or no picture at all) picks nothing.
  if (!buffer || px < 0 || py < 0 || px >= scene.iWidth || py >= scene.iHeight) return PICK_OUTSIDE;
  TransparentColor colour{};
  ReadBufferColor(buffer, scene.iWidth, px, py, &colour);
  OutputDesc& out = Output();
  if (action == 1) {
    // Starting a new list needs no check for duplicates or space.
    out.iTransColorCount = 1;
    std::memcpy(out.afTransColor[0], colour.rgb, sizeof colour.rgb);
  } else if (action == 3) {
    // Tested before the space check, so a listed colour is reported as such even when the list is
    // full.
    if (FindTransparentColor(colour) >= 0) return PICK_ALREADY_LISTED;
    if (out.iTransColorCount >= OutputDesc::kMaxTransparentColors) {
      DebugTrace("transparent colour list full (%d)", OutputDesc::kMaxTransparentColors);
      return PICK_LIST_FULL;
    }
    std::memcpy(out.afTransColor[out.iTransColorCount++], colour.rgb, sizeof colour.rgb);
  } else if (action == 2) {
    if (!RemoveTransparentColor(colour)) return PICK_NOT_LISTED;
  }
  return PICK_DONE;
}
