/*
 * Cuts the picture out of a BGRA canvas, decides which pixels are transparent, and draws a preview
 * of the result on a checkerboard. OutputFrame does the per-pixel work for a given rectangle, with
 * the mask from TransparencyImageMask when a picture defines the transparency; that mask must have
 * the rectangle's width and height. MakeOutputVersion chains these steps for the content
 * rectangle, adds the palette reduction for GIF and writes into a copy of the canvas. The alpha it
 * leaves there is what OutputFrame reads when called with outputVersion set.
 */
#include "output_pixels.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine_log.h"
#include "imaging/image.h"
#include "output_writer.h"
#include "shadow_alpha.h"

namespace engine {

// The crop holds left, top, right and bottom edges, and four zeros mean no crop. On a 400 x 300
// canvas a crop of 50, 20, 500, 200 has its right edge clamped to 400 and gives x 50, y 20, width
// 350 and height 180.
PixelRect OutputRect(const ImageDesc& desc, int canvasWidth, int canvasHeight) {
  const SceneDesc& s = desc.oSceneDesc;
  const PixelRect content{s.iOffsetX, s.iOffsetY, s.iRenderWidth, s.iRenderHeight};
  const int* crop = desc.oOutputDesc.aiCrop;
  if (!crop[0] && !crop[1] && !crop[2] && !crop[3]) return content;
  const int l = std::clamp(crop[0], 0, canvasWidth), t = std::clamp(crop[1], 0, canvasHeight);
  const int r = std::clamp(crop[2], 0, canvasWidth), b = std::clamp(crop[3], 0, canvasHeight);
  // Since the edges are already clamped, this also catches a crop that lies wholly outside the
  // canvas.
  if (r <= l || b <= t) {
    EngineLog("crop %d,%d-%d,%d is empty or inverted: the whole picture is written", crop[0], crop[1], crop[2], crop[3]);
    return content;
  }
  return {l, t, r - l, b - t};
}

// One byte per pixel, 1 for transparent. An empty result stands for "no mask", both in other modes
// and after a failure, and OutputFrame then keeps the pixels opaque.
std::vector<uint8_t> TransparencyImageMask(const OutputDesc& output, int width, int height) {
  if (output.iTransparencyMode != 3) return {};
  struct Deleter {
    void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
  };
  std::unique_ptr<imaging::Image, Deleter> source(imaging::ReadImage(output.szTransImagePath));
  // A failed read passes a null on to the zoom result, so the test below handles a failure of any
  // of the three steps.
  std::unique_ptr<imaging::Image, Deleter> zoomed(source ? imaging::ZoomImage(source.get(), width, height) : nullptr);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  if (!zoomed || !imaging::ExportPixels(zoomed.get(), 0, 0, width, height, "RGB", rgb.data())) {
    EngineLog("transparency image %s cannot be used: %s", output.szTransImagePath, imaging::LastError());
    return {};
  }
  std::vector<uint8_t> mask(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < mask.size(); ++i) {
    // The weights add up to 1000, so white gives 255. Dark pixels become transparent: pure red
    // gives 76 and is cut out, pure green gives 149 and stays.
    const int luminance = (299 * rgb[i * 3] + 587 * rgb[i * 3 + 1] + 114 * rgb[i * 3 + 2]) / 1000;
    mask[i] = luminance < 128;
  }
  return mask;
}

namespace {

bool MatchesPickedColour(const OutputDesc& output, const uint8_t* bgra) {
  // The count comes from the record, so it is clamped before it bounds the loop over the colour
  // list.
  const int count = std::clamp(output.iTransColorCount, 0, OutputDesc::kMaxTransparentColors);
  for (int c = 0; c < count; ++c) {
    const float* rgb = output.afTransColor[c];
    bool near = true;
    for (int k = 0; k < 3 && near; ++k) {
      // The picked colour is in RGB order and the pixel in BGR, hence the index 2 - k. A component
      // of 0.5 becomes 127 and matches pixel values from 125 to 129.
      const int wanted = static_cast<int>(std::clamp(rgb[k], 0.0f, 1.0f) * 255.0f);
      near = std::abs(bgra[2 - k] - wanted) <= 2;
    }
    if (near) return true;
  }
  return false;
}

}  // namespace

imaging::GifFrame OutputFrame(const ImageDesc& desc, const uint8_t* canvas, int canvasWidth, const PixelRect& rect,
                              const std::vector<uint8_t>& imageMask, bool outputVersion) {
  const OutputDesc& output = desc.oOutputDesc;
  // Partial alpha is kept only for PNG in mode 1; in other cases the alpha written is 0 or 255.
  const bool shadowAlpha = output.iTransparencyMode == 1 && output.iOutputKind == OUTPUT_PNG;
  uint8_t shadow[3];
  ShadowBgr(desc.oSceneDesc, shadow);
  imaging::GifFrame frame{rect.w, rect.h, std::vector<uint8_t>(static_cast<size_t>(rect.w) * rect.h * 4), 0};
  for (int y = 0; y < rect.h; ++y) {
    for (int x = 0; x < rect.w; ++x) {
      const uint8_t* p = canvas + (static_cast<size_t>(rect.y + y) * canvasWidth + rect.x + x) * 4;
      uint8_t* q = &frame.bgra[(static_cast<size_t>(y) * rect.w + x) * 4];
      std::copy_n(p, 3, q);
      const size_t i = static_cast<size_t>(y) * rect.w + x;
      bool transparent = false;
      if (outputVersion) {
        // An output version already carries the decision in its alpha. Applying the mode again
        // would compare picked colours with the checkerboard.
        transparent = p[3] == 0;
      } else if (output.iTransparencyMode == 1) {
        transparent = p[3] == 0;
      } else if (output.iTransparencyMode == 2) {
        transparent = MatchesPickedColour(output, p);
      } else if (output.iTransparencyMode == 3) {
        transparent = !imageMask.empty() && imageMask[i];
      }
      q[3] = transparent ? 0 : 255;
      // A partly covered pixel takes the plain shadow colour with the canvas alpha. For an output
      // version this also replaces the colour that was blended with the checkerboard.
      if (shadowAlpha && p[3] > 0 && p[3] < 255) {
        std::copy_n(shadow, 3, q);
        q[3] = p[3];
      }
    }
  }
  return frame;
}

}  // namespace engine

namespace engine {

void MakeOutputVersion(const ImageDesc& desc, const uint8_t* canvas, uint8_t* version) {
  const SceneDesc& s = desc.oSceneDesc;
  const OutputDesc& output = desc.oOutputDesc;
  const size_t bytes = static_cast<size_t>(s.iWidth) * s.iHeight * 4;
  // The whole canvas is copied first, because the loop below rewrites only the content rectangle
  // and the rest should keep its pixels.
  std::copy_n(canvas, bytes, version);
  const PixelRect rect{s.iOffsetX, s.iOffsetY, s.iRenderWidth, s.iRenderHeight};
  std::vector<imaging::GifFrame> frames{
      OutputFrame(desc, canvas, s.iWidth, rect, TransparencyImageMask(output, rect.w, rect.h), false)};
  if (output.iOutputKind == OUTPUT_GIF) {
    imaging::Palette palette;
    std::vector<std::vector<uint8_t>> indices;
    // If the reduction fails, the frame keeps its full colours and the preview is still drawn.
    if (imaging::QuantizeFrames(frames, GifColours(output.iGifColors), output.iTransparencyMode != 0, palette, indices)) {
      imaging::MapToPalette(frames, palette, indices);
    } else {
      EngineLog("the output version cannot be reduced to the GIF palette: %s", imaging::LastError());
    }
  }
  const imaging::GifFrame& frame = frames[0];
  for (int y = 0; y < rect.h; ++y) {
    for (int x = 0; x < rect.w; ++x) {
      const uint8_t* p = &frame.bgra[(static_cast<size_t>(y) * rect.w + x) * 4];
      const int cx = rect.x + x, cy = rect.y + y;
      uint8_t* q = version + (static_cast<size_t>(cy) * s.iWidth + cx) * 4;
      // Squares of 8 pixels counted from the canvas origin, not from the rectangle: (0, 0) is
      // 0xFF, (8, 0) is 0xC0 and (8, 8) is 0xFF again.
      const uint8_t shade = ((cx / 8 + cy / 8) & 1) ? 0xC0 : 0xFF;
      if (p[3] == 255) {
        std::copy_n(p, 3, q);
        q[3] = 255;
      } else if (p[3]) {
        // A partly transparent shadow: its colour over the checkerboard, its alpha kept so
        // a cached output version still writes it.
        for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((p[c] * p[3] + shade * (255 - p[3]) + 127) / 255);
        q[3] = p[3];
      } else {
        q[0] = q[1] = q[2] = shade;
        // The checkerboard is for viewing only; the zero alpha is what marks the pixel as
        // transparent when this version is written out.
        q[3] = 0;
      }
    }
  }
}

}  // namespace engine
