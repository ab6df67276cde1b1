#include "pixel_convert.h"

#include <cstdint>
#include <cstring>

#include "vq/vq_context.h"
#include "vq/vq_debug.h"

namespace vq {
namespace {

// mask(n) = 2^n - 1 for n = 0..32.
constexpr auto kMasks = [] {
  struct {
    uint32_t m[33];
  } t{};
  for (int n = 0; n < 33; ++n) t.m[n] = n == 32 ? 0xFFFFFFFFu : (1u << n) - 1;
  return t;
}();

struct Channel {
  int bits, shift;
};

void Channels(const VQ_PIXELFORMAT& f, Channel out[4]) {
  out[0] = {f.redBits, f.redShift};
  out[1] = {f.greenBits, f.greenShift};
  out[2] = {f.blueBits, f.blueShift};
  out[3] = {f.alphaBits, f.alphaShift};
}

// A channel of `from` bits as `to` bits: narrowing drops low bits, widening repeats the
// bit pattern (5 -> 8: v << 3 | v >> 2), a channel of no bits stays 0.
uint32_t Resize(uint32_t v, int from, int to) {
  if (from >= to) return v >> (from - to);
  if (from == 0) return 0;
  uint64_t wide = 0;
  int filled = 0;
  while (filled < to) {
    wide = wide << from | v;
    filled += from;
  }
  return static_cast<uint32_t>(wide >> (filled - to));
}

uint32_t LoadPixel(const uint8_t* p, int bytes) {
  uint32_t word = 0;
  for (int i = 0; i < bytes; ++i) word |= static_cast<uint32_t>(p[i]) << (8 * i);
  return word;
}

void StorePixel(uint8_t* p, int bytes, uint32_t word) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(word >> (8 * i));
}

size_t PixelCount(const VQ_PIXELFORMAT& f) { return static_cast<size_t>(f.width) * static_cast<size_t>(f.height); }

bool SameSize(const VQ_PIXELFORMAT& a, const VQ_PIXELFORMAT& b) {
  return a.width == b.width && a.height == b.height;
}

bool Is(const VQ_PIXELFORMAT& f, int bpp, int rb, int gb, int bb, int rs, int gs, int bs) {
  return f.bitsPerPixel == bpp && f.redBits == rb && f.greenBits == gb && f.blueBits == bb &&
         f.redShift == rs && f.greenShift == gs && f.blueShift == bs;
}

// Fast paths from 0xAARRGGBB pixels, four pixels per step in two 64-bit words.
uint64_t Load2(const uint32_t* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

uint64_t Load1(const uint32_t* p) {
  uint32_t x;
  std::memcpy(&x, p, 4);
  return x;
}

uint64_t To565(uint64_t x) {
  return ((x >> 8) & 0x0000F8000000F800ull) | ((x >> 5) & 0x000007E0000007E0ull) |
         ((x >> 3) & 0x0000001F0000001Full);
}
uint64_t To565Swapped(uint64_t x) {
  return ((x << 8) & 0x0000F8000000F800ull) | ((x >> 5) & 0x000007E0000007E0ull) |
         ((x >> 19) & 0x0000001F0000001Full);
}
uint64_t SwapRedBlue(uint64_t x) {
  return (x & 0x0000FF000000FF00ull) | ((x >> 16) & 0x000000FF000000FFull) |
         ((x & 0x000000FF000000FFull) << 16);
}

template <uint64_t (*Pack)(uint64_t)>
void Fast16(const uint32_t* src, uint8_t* dst, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint64_t a = Pack(Load2(src + i)), b = Pack(Load2(src + i + 2));
    const uint64_t out = (a & 0xFFFF) | (a >> 32 & 0xFFFF) << 16 | (b & 0xFFFF) << 32 | (b >> 32 & 0xFFFF) << 48;
    std::memcpy(dst + 2 * i, &out, 8);
  }
  for (; i < count; ++i) StorePixel(dst + 2 * i, 2, static_cast<uint32_t>(Pack(Load1(src + i)) & 0xFFFF));
}

uint64_t Identity(uint64_t x) { return x; }

template <uint64_t (*Order)(uint64_t)>
void Fast24(const uint32_t* src, uint8_t* dst, size_t count) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint64_t a = Order(Load2(src + i)), b = Order(Load2(src + i + 2));
    const uint64_t lo = (a & 0xFFFFFF) | (a >> 32 & 0xFFFFFF) << 24 | (b & 0xFFFF) << 48;
    const uint32_t hi = static_cast<uint32_t>((b >> 16 & 0xFF) | (b >> 32 & 0xFFFFFF) << 8);
    std::memcpy(dst + 3 * i, &lo, 8);
    std::memcpy(dst + 3 * i + 8, &hi, 4);
  }
  for (; i < count; ++i) StorePixel(dst + 3 * i, 3, static_cast<uint32_t>(Order(Load1(src + i))));
}

using FastFn = void (*)(const uint32_t*, uint8_t*, size_t);

struct FastPath {
  int bpp, rs, gs, bs;
  FastFn fn;
};
constexpr FastPath kFastPaths[] = {
    {16, 11, 5, 0, Fast16<To565>},
    {16, 0, 5, 11, Fast16<To565Swapped>},
    {24, 16, 8, 0, Fast24<Identity>},
    {24, 0, 8, 16, Fast24<SwapRedBlue>},
};

FastFn FindFastPath(const VQ_PIXELFORMAT& dst, const VQ_PIXELFORMAT& src) {
  if (!Is(src, 32, 8, 8, 8, 16, 8, 0) || dst.alphaBits != 0) return nullptr;
  for (const auto& p : kFastPaths) {
    const int g = p.bpp == 16 ? 6 : 8, rb = p.bpp == 16 ? 5 : 8;
    if (Is(dst, p.bpp, rb, g, rb, p.rs, p.gs, p.bs)) return p.fn;
  }
  return nullptr;
}

}  // namespace

bool UsableLayout(const VQ_PIXELFORMAT& f) {
  if (f.width < 0 || f.height < 0) return false;
  if (f.bitsPerPixel <= 0 || f.bitsPerPixel > 32 || f.bitsPerPixel % 8 != 0) return false;
  Channel c[4];
  Channels(f, c);
  for (const Channel& ch : c) {
    if (ch.bits < 0 || ch.bits > 32) return false;
    if (ch.bits > 0 && (ch.shift < 0 || ch.shift > 31)) return false;
  }
  return true;
}

int ConvertPixelsPerPixel(const VQ_PIXELFORMAT& dst, void* dstPixels, const VQ_PIXELFORMAT& src,
                          const void* srcPixels) {
  if (!SameSize(dst, src) || !UsableLayout(dst) || !UsableLayout(src)) return 0;
  Channel sc[4], dc[4];
  Channels(src, sc);
  Channels(dst, dc);
  const int sBytes = src.bitsPerPixel / 8, dBytes = dst.bitsPerPixel / 8;
  const uint32_t dMask = kMasks.m[dst.bitsPerPixel];
  const auto* in = static_cast<const uint8_t*>(srcPixels);
  auto* out = static_cast<uint8_t*>(dstPixels);
  const size_t count = PixelCount(src);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t word = LoadPixel(in + i * sBytes, sBytes);
    uint64_t result = 0;
    for (int k = 0; k < 4; ++k) {
      if (dc[k].bits == 0) continue;
      const uint32_t v = sc[k].bits == 0 ? 0 : (word >> sc[k].shift) & kMasks.m[sc[k].bits];
      result |= static_cast<uint64_t>(Resize(v, sc[k].bits, dc[k].bits)) << dc[k].shift;
    }
    StorePixel(out + i * dBytes, dBytes, static_cast<uint32_t>(result) & dMask);
  }
  return 1;
}

}  // namespace vq

int vqConvertPixels(const VQ_PIXELFORMAT* dstLayout, void* dst, const VQ_PIXELFORMAT* srcLayout,
                    const void* src) {
  if (!dstLayout || !srcLayout || !dst || !src) return 0;
  if (!vq::UsableLayout(*dstLayout) || !vq::UsableLayout(*srcLayout)) {
    vqDebugPrintf("vqConvertPixels: unusable pixel format (%s:%d)", VQ_UNIT_UTIL, __LINE__);
    return 0;
  }
  if (!vq::SameSize(*dstLayout, *srcLayout)) return 0;
  const size_t count = vq::PixelCount(*srcLayout);
  if (vq::FastFn fast = vq::FindFastPath(*dstLayout, *srcLayout)) {
    fast(static_cast<const uint32_t*>(src), static_cast<uint8_t*>(dst), count);
    return 1;
  }
  if (dstLayout->bitsPerPixel == srcLayout->bitsPerPixel) {
    std::memcpy(dst, src, count * static_cast<size_t>(srcLayout->bitsPerPixel / 8));
    return 1;
  }
  return vq::ConvertPixelsPerPixel(*dstLayout, dst, *srcLayout, src);
}

VQ_PIXELFORMAT vqNativeLayout(int width, int height) { return {width, height, 32, 8, 8, 8, 8, 16, 8, 0, 24}; }
VQ_PIXELFORMAT vqRgb24Layout(int width, int height) { return {width, height, 24, 8, 8, 8, 0, 16, 8, 0, 0}; }
VQ_PIXELFORMAT vqRgb555Layout(int width, int height) { return {width, height, 16, 5, 5, 5, 0, 10, 5, 0, 0}; }
