#include "hal_raster.h"

namespace {

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// T(c, r) into b, g, r, a; 24-bit texels sample with alpha 255.
void Texel(const vq::HalTexture& t, int column, int row, int out[4]) {
  const uint8_t* p = t.texels + static_cast<size_t>(row) * t.pitch + static_cast<size_t>(column) * t.bytesPerTexel;
  out[0] = p[0];
  out[1] = p[1];
  out[2] = p[2];
  out[3] = t.bytesPerTexel == 4 ? p[3] : 255;
}

// A neighbour's texel, or T(c, r) itself beyond the first or last column or row.
void Neighbour(const vq::HalTexture& t, int column, int row, int dc, int dr, int out[4]) {
  const int c = column + dc, r = row + dr;
  const bool inside = c >= 0 && c < t.width && r >= 0 && r < t.height;
  Texel(t, inside ? c : column, inside ? r : row, out);
}

void Nearest(const vq::HalTexture& t, int c, int r, int, int, int reg[4]) { Texel(t, c, r, reg); }

void Smoothed(const vq::HalTexture& t, int c, int r, int fc, int fr, int reg[4]) {
  int center[4], h[4], v[4];
  Texel(t, c, r, center);
  Neighbour(t, c, r, fc < 128 ? -1 : 1, 0, h);
  Neighbour(t, c, r, 0, fr < 128 ? -1 : 1, v);
  const int wc = fc < 128 ? fc + 128 : 384 - fc, wh = fc < 128 ? 128 - fc : fc - 128;
  const int wr = fr < 128 ? fr + 128 : 384 - fr, wv = fr < 128 ? 128 - fr : fr - 128;
  for (int k = 0; k < 3; ++k) reg[k] = (wc * center[k] + wh * h[k] + wr * center[k] + wv * v[k]) >> 9;
  reg[3] = center[3];
}

void Bilinear(const vq::HalTexture& t, int c, int r, int fc, int fr, int reg[4]) {
  int T[4], R[4], D[4], RD[4];
  Texel(t, c, r, T);
  Neighbour(t, c, r, 1, 0, R);
  Neighbour(t, c, r, 0, 1, D);
  const bool lastColumn = c + 1 >= t.width, lastRow = r + 1 >= t.height;
  if (lastColumn || lastRow) {
    for (int k = 0; k < 4; ++k) RD[k] = T[k];
  } else {
    Texel(t, c + 1, r + 1, RD);
  }
  for (int k = 0; k < 4; ++k) {
    reg[k] = (T[k] * (256 - fc) * (256 - fr) + R[k] * fc * (256 - fr) + D[k] * (256 - fc) * fr + RD[k] * fc * fr) >> 16;
  }
}

void FiveTap(const vq::HalTexture& t, int c, int r, int, int, int reg[4]) {
  int T[4], n[4][4];
  Texel(t, c, r, T);
  Neighbour(t, c, r, -1, 0, n[0]);
  Neighbour(t, c, r, 1, 0, n[1]);
  Neighbour(t, c, r, 0, -1, n[2]);
  Neighbour(t, c, r, 0, 1, n[3]);
  for (int k = 0; k < 4; ++k) reg[k] = (4 * T[k] + n[0][k] + n[1][k] + n[2][k] + n[3][k]) >> 3;
}

void FourAverage(const vq::HalTexture& t, int c, int r, int, int, int reg[4]) {
  int n[4][4];
  Neighbour(t, c, r, -1, 0, n[0]);
  Neighbour(t, c, r, 1, 0, n[1]);
  Neighbour(t, c, r, 0, -1, n[2]);
  Neighbour(t, c, r, 0, 1, n[3]);
  for (int k = 0; k < 4; ++k) reg[k] = (n[0][k] + n[1][k] + n[2][k] + n[3][k]) >> 2;
}

using SampleFn = void (*)(const vq::HalTexture&, int, int, int, int, int[4]);

SampleFn Sampler() {
  const auto& s = vq::hal().states;
  switch (s[VQRS_TEXTUREFILTER]) {
    case VQ_FILTER_BILINEAR: return Bilinear;
    case VQ_FILTER_FIVETAP: return FiveTap;
    case VQ_FILTER_FOURAVERAGE: return FourAverage;
    case VQ_FILTER_NEAREST: return s[VQRS_SMOOTHSAMPLE] ? Smoothed : Nearest;
    default: return Nearest;  // undefined filters sample the nearest texel
  }
}

}  // namespace

void halSetTexture(const void* texels, int width, int height, int format) {
  vq::HalTexture& t = vq::hal().texture;
  t = {};
  if (!texels || !PowerOfTwo(width) || !PowerOfTwo(height)) return;
  if (format != HAL_TARGET_32 && format != HAL_TARGET_24) return;
  t.texels = static_cast<const uint8_t*>(texels);
  t.width = width;
  t.height = height;
  while ((1 << t.log2Width) < width) ++t.log2Width;
  t.maskU = width - 1;
  t.maskV = height - 1;
  t.bytesPerTexel = format == HAL_TARGET_32 ? 4 : 3;
  t.pitch = width * t.bytesPerTexel;
}

void halSampleTexture(int column, int row, int columnFraction, int rowFraction) {
  vq::HalState& h = vq::hal();
  if (!h.texture.texels) return;
  Sampler()(h.texture, column & h.texture.maskU, row & h.texture.maskV, columnFraction & 255, rowFraction & 255,
            h.texel);
}

void halGetTexel(int out[4]) {
  for (int k = 0; k < 4; ++k) out[k] = vq::hal().texel[k];
}
