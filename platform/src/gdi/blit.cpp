// Bit-block transfers: BitBlt, StretchBlt, PatBlt, TransparentBlt, AlphaBlend, pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kernel.h"
#include "raster.h"

using namespace platform::gdi;

namespace {

// A block of source pixels, already stretched to the destination's size when needed.
struct SourceBlock {
  const uint32_t* pixels;
  ptrdiff_t stride;  // in pixels
  bool monochrome;
  uint32_t bkPixel;  // the source DC's background colour, for colour -> monochrome
};

std::shared_ptr<DeviceContext> DcOrError(HDC hdc) {
  auto dc = LookupDC(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Converts a source pixel to the destination's format.
struct SourceConverter {
  bool srcMono, dstMono;
  uint32_t srcBk, dstText, dstBk;
  uint32_t operator()(uint32_t s) const {
    if (srcMono == dstMono) return s;
    if (srcMono) return (s & 0xFFFFFF) ? dstBk : dstText;
    return (s & 0xFFFFFF) == srcBk ? 0x00FFFFFF : 0;
  }
};

// Runs the raster operation over the clipped parts of dest (surface coordinates); source pixel
// (x, y) of the destination is block.pixels[(y - dest.top) * stride + x - dest.left].
void Transfer(DeviceContext& dc, const RECT& dest, const SourceBlock* block, DWORD rop) {
  const Surface* surface = dc.surface();
  if (!surface) return;
  Bitmap* target = dc.bitmap();
  PatternSampler sampler(dc, dc.state().brush.get());
  bool usesPattern = RopUsesPattern(rop);
  uint8_t index = RopIndex(rop);
  const DcState& s = dc.state();
  SourceConverter convert{block && block->monochrome, target->monochrome(), block ? block->bkPixel : 0,
                          PixelFromColor(s.textColor), PixelFromColor(s.bkColor)};
  bool plainCopy = index == 0xCC && block && convert.srcMono == convert.dstMono;
  ForEachClipped(dc, dest, [&](const RECT& piece) {
    for (int y = piece.top; y < piece.bottom; ++y) {
      uint32_t* row = surface->row(y);
      const uint32_t* src = block ? block->pixels + (y - dest.top) * block->stride + (piece.left - dest.left) : nullptr;
      if (plainCopy) {
        std::memcpy(row + piece.left, src, 4 * static_cast<size_t>(piece.right - piece.left));
        continue;
      }
      for (int x = piece.left; x < piece.right; ++x) {
        uint32_t p = 0;
        if (usesPattern && !sampler.isNull() && !sampler.sample(x, y, p)) continue;
        uint32_t sv = src ? convert(src[x - piece.left]) : 0;
        uint32_t v = ApplyRop3(index, p, sv, row[x]);
        row[x] = target->monochrome() ? (v & 0xFFFFFF) : v;
      }
    }
  });
  dc.markDirty();
  dc.flush();
}

RECT Normalize(int x, int y, int w, int h) {
  return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

// Stretched blocks with a negative size run from x back to x + w + 1 (x itself included), so
// that (w - 1, -w) mirrors a block of width w in place.
RECT MirrorRect(int x, int y, int w, int h) {
  return {w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, w < 0 ? x + 1 : x + w, h < 0 ? y + 1 : y + h};
}

// Nearest-pixel or filtered resampling of the source rectangle (sx, sy, sw, sh; negative sizes
// mirror) onto a dw x dh block (negative sizes mirror too).
std::vector<uint32_t> Resample(const Surface& src, int sx, int sy, int sw, int sh, int dw, int dh, bool filter) {
  bool flipX = (sw < 0) != (dw < 0), flipY = (sh < 0) != (dh < 0);
  RECT s = MirrorRect(sx, sy, sw, sh);
  int w = std::abs(dw), h = std::abs(dh), srcW = s.right - s.left, srcH = s.bottom - s.top;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  auto fetch = [&](int x, int y) {
    x = std::clamp(x, 0, srcW - 1);
    y = std::clamp(y, 0, srcH - 1);
    int px = s.left + (flipX ? srcW - 1 - x : x), py = s.top + (flipY ? srcH - 1 - y : y);
    return src.contains(px, py) ? src.at(px, py) : 0u;
  };
  std::vector<int> columns(w);
  for (int i = 0; i < w; ++i) columns[i] = static_cast<int>((2 * int64_t{i} + 1) * srcW / (2 * int64_t{w}));
  double scaleX = static_cast<double>(srcW) / w, scaleY = static_cast<double>(srcH) / h;
  for (int j = 0; j < h; ++j) {
    uint32_t* row = out.data() + static_cast<size_t>(j) * w;
    if (!filter) {
      int y = static_cast<int>((2 * int64_t{j} + 1) * srcH / (2 * int64_t{h}));
      for (int i = 0; i < w; ++i) row[i] = fetch(columns[i], y);
      continue;
    }
    double fy0 = j * scaleY, fy1 = (j + 1) * scaleY;
    for (int i = 0; i < w; ++i) {
      double fx0 = i * scaleX, fx1 = (i + 1) * scaleX;
      double sum[4] = {0, 0, 0, 0}, weight = 0;
      if (scaleX <= 1 && scaleY <= 1) {  // enlarging: bilinear between pixel centres
        double cx = (fx0 + fx1) / 2 - 0.5, cy = (fy0 + fy1) / 2 - 0.5;
        int x0 = static_cast<int>(std::floor(cx)), y0 = static_cast<int>(std::floor(cy));
        double ax = cx - x0, ay = cy - y0;
        const double weights[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
        const uint32_t samples[4] = {fetch(x0, y0), fetch(x0 + 1, y0), fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1)};
        for (int k = 0; k < 4; ++k)
          for (int c = 0; c < 4; ++c) sum[c] += weights[k] * ((samples[k] >> (8 * c)) & 0xFF);
        weight = 1;
      } else {  // shrinking: average of the covered pixels
        for (int y = static_cast<int>(fy0); y < std::max(static_cast<int>(std::ceil(fy1)), static_cast<int>(fy0) + 1); ++y)
          for (int x = static_cast<int>(fx0); x < std::max(static_cast<int>(std::ceil(fx1)), static_cast<int>(fx0) + 1);
               ++x) {
            uint32_t p = fetch(x, y);
            for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
            weight += 1;
          }
      }
      uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c)
        pixel |= static_cast<uint32_t>(std::clamp(std::lround(sum[c] / weight), 0L, 255L)) << (8 * c);
      row[i] = pixel;
    }
  }
  return out;
}

// Copies the source rectangle (clipped to the source bitmap) so that overlapping blits within one
// bitmap read the original pixels; pixels outside the source read as black.
std::vector<uint32_t> CopyBlock(const Surface& src, const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
  int x0 = std::max<int>(r.left, 0), x1 = std::min<int>(r.right, src.width);
  for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, src.height); ++y)
    if (x0 < x1)
      std::memcpy(out.data() + static_cast<size_t>(y - r.top) * w + (x0 - r.left), src.row(y) + x0,
                  4 * static_cast<size_t>(x1 - x0));
  return out;
}

bool StretchCore(HDC destDc, int x, int y, int w, int h, HDC srcDc, int sx, int sy, int sw, int sh, DWORD rop) {
  auto dest = DcOrError(destDc);
  if (!dest) return false;
  if (!RopUsesSource(rop)) {
    PatternFill(*dest, dest->toSurface(Normalize(x, y, w, h)), dest->state().brush.get(), rop);
    return true;
  }
  auto src = DcOrError(srcDc);
  if (!src || !src->bitmap() || !dest->bitmap()) return false;
  POINT so = src->toSurface(POINT{sx, sy});
  BlockSource source{src->surface(), src->bitmap()->monochrome(), PixelFromColor(src->state().bkColor),
                     src->bitmap() == dest->bitmap()};
  StretchBlock(*dest, x, y, w, h, source, so.x, so.y, sw, sh, rop);
  return true;
}

}  // namespace

namespace platform::gdi {

void StretchBlock(DeviceContext& dest, int x, int y, int w, int h, const BlockSource& src, int sx, int sy, int sw,
                  int sh, DWORD rop) {
  if (!dest.bitmap() || !src.surface || w == 0 || h == 0 || sw == 0 || sh == 0) return;
  const Surface* source = src.surface;
  RECT destRect = dest.toSurface(MirrorRect(x, y, w, h));
  SourceBlock block{nullptr, 0, src.monochrome, src.bkPixel};
  std::vector<uint32_t> pixels;
  bool same = std::abs(w) == std::abs(sw) && std::abs(h) == std::abs(sh) && (w > 0) == (sw > 0) && (h > 0) == (sh > 0);
  if (same) {
    RECT srcRect = MirrorRect(sx, sy, sw, sh);
    RECT inside{std::max<LONG>(srcRect.left, 0), std::max<LONG>(srcRect.top, 0),
                std::min<LONG>(srcRect.right, source->width), std::min<LONG>(srcRect.bottom, source->height)};
    if (inside.left >= inside.right || inside.top >= inside.bottom) return;
    // Only the part whose source lies inside the source bitmap is transferred.
    RECT clipped{destRect.left + (inside.left - srcRect.left), destRect.top + (inside.top - srcRect.top),
                 destRect.right - (srcRect.right - inside.right), destRect.bottom - (srcRect.bottom - inside.bottom)};
    if (src.sameAsDest) {
      pixels = CopyBlock(*source, inside);
      block.pixels = pixels.data();
      block.stride = inside.right - inside.left;
    } else {
      block.pixels = source->row(inside.top) + inside.left;
      block.stride = source->stride / 4;
    }
    Transfer(dest, clipped, &block, rop);
    return;
  }
  pixels = Resample(*source, sx, sy, sw, sh, w, h, dest.state().stretchMode == HALFTONE);
  block.pixels = pixels.data();
  block.stride = std::abs(w);
  Transfer(dest, destRect, &block, rop);
}

}  // namespace platform::gdi

extern "C" {

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return StretchCore(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return StretchCore(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  auto dc = DcOrError(hdc);
  if (!dc) return FALSE;
  if (RopUsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PatternFill(*dc, dc->toSurface(Normalize(x, y, width, height)), dc->state().brush.get(), rop);
  return TRUE;
}

BOOL TransparentBlt(HDC destDc, int x, int y, int width, int height, HDC srcDc, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparentColor) {
  auto dest = DcOrError(destDc);
  auto src = DcOrError(srcDc);
  if (!dest || !src || !src->bitmap() || !dest->bitmap() || width < 0 || height < 0 || srcWidth < 0 ||
      srcHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
  POINT so = src->toSurface(POINT{xSrc, ySrc});
  std::vector<uint32_t> block = Resample(*src->surface(), so.x, so.y, srcWidth, srcHeight, width, height, false);
  const Surface* surface = dest->surface();
  RECT destRect = dest->toSurface(RECT{x, y, x + width, y + height});
  uint32_t key = PixelFromColor(transparentColor);
  bool mono = dest->bitmap()->monochrome();
  ForEachClipped(*dest, destRect, [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      const uint32_t* s = block.data() + static_cast<size_t>(py - destRect.top) * width - destRect.left;
      uint32_t* row = surface->row(py);
      for (int px = piece.left; px < piece.right; ++px)
        if ((s[px] & 0xFFFFFF) != key) row[px] = mono ? ToMonochrome(s[px]) : s[px];
    }
  });
  dest->markDirty();
  dest->flush();
  return TRUE;
}

BOOL AlphaBlend(HDC destDc, int x, int y, int width, int height, HDC srcDc, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  auto dest = DcOrError(destDc);
  auto src = DcOrError(srcDc);
  if (!dest || !src || !src->bitmap() || !dest->bitmap() || blend.BlendOp != AC_SRC_OVER || width < 0 ||
      height < 0 || srcWidth < 0 || srcHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Surface* source = src->surface();
  POINT so = src->toSurface(POINT{xSrc, ySrc});
  // The source rectangle must lie inside the source bitmap.
  if (so.x < 0 || so.y < 0 || so.x + srcWidth > source->width || so.y + srcHeight > source->height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
  std::vector<uint32_t> block = Resample(*source, so.x, so.y, srcWidth, srcHeight, width, height, false);
  const Surface* surface = dest->surface();
  RECT destRect = dest->toSurface(RECT{x, y, x + width, y + height});
  const uint32_t constant = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  ForEachClipped(*dest, destRect, [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      const uint32_t* s = block.data() + static_cast<size_t>(py - destRect.top) * width - destRect.left;
      uint32_t* row = surface->row(py);
      for (int px = piece.left; px < piece.right; ++px) {
        uint32_t sp = s[px], dp = row[px];
        uint32_t out = 0;
        if (perPixel) {  // premultiplied source over destination
          uint32_t alpha = ((sp >> 24) * constant + 127) / 255;
          for (int c = 0; c < 32; c += 8) {
            uint32_t v = (((sp >> c) & 0xFF) * constant + 127) / 255 + (((dp >> c) & 0xFF) * (255 - alpha) + 127) / 255;
            out |= std::min<uint32_t>(v, 255) << c;
          }
        } else {
          for (int c = 0; c < 32; c += 8)
            out |= ((((sp >> c) & 0xFF) * constant + ((dp >> c) & 0xFF) * (255 - constant) + 127) / 255) << c;
        }
        row[px] = out;
      }
    }
  });
  dest->markDirty();
  dest->flush();
  return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = DcOrError(hdc);
  if (!dc || !dc->bitmap()) return CLR_INVALID;
  POINT p = dc->toSurface(POINT{x, y});
  if (!dc->clip().contains(p.x, p.y)) return CLR_INVALID;
  return ColorFromPixel(dc->surface()->at(p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = DcOrError(hdc);
  if (!dc || !dc->bitmap()) return CLR_INVALID;
  POINT p = dc->toSurface(POINT{x, y});
  if (!dc->clip().contains(p.x, p.y)) return CLR_INVALID;
  uint32_t pixel = PixelFromColor(color);
  if (dc->bitmap()->monochrome()) pixel = ToMonochrome(pixel);
  dc->surface()->at(p.x, p.y) = pixel;
  dc->markDirty();
  dc->flush();
  return ColorFromPixel(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

}  // extern "C"
