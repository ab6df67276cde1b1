#include <cmath>
#include <cstring>
#include <utility>

#include "vq/vq_math.h"

void vqMatIdentity(float out[16]) {
  for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void vqMatMultiply(float out[16], const float a[16], const float b[16]) {
  float r[16];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[row * 4 + k] * b[k * 4 + col];
      r[row * 4 + col] = sum;
    }
  }
  std::memcpy(out, r, sizeof r);
}

namespace {

void SwapRows(float m[16], int a, int b) {
  for (int c = 0; c < 4; ++c) std::swap(m[a * 4 + c], m[b * 4 + c]);
}

int PivotRow(const float work[16], int col) {
  int best = col;
  for (int row = col + 1; row < 4; ++row) {
    if (std::fabs(work[row * 4 + col]) > std::fabs(work[best * 4 + col])) best = row;
  }
  return best;
}

void Normalize3(float v[3]) {
  const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; ++i) v[i] /= len;
}

float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

void vqMatInverse(float out[16], const float in[16]) {
  float work[16], result[16];
  std::memcpy(work, in, sizeof work);
  vqMatIdentity(result);
  for (int i = 0; i < 4; ++i) {
    const int pivot = PivotRow(work, i);
    if (pivot != i) {
      SwapRows(work, pivot, i);
      SwapRows(result, pivot, i);
    }
    const float p = work[i * 4 + i];
    for (int c = 0; c < 4; ++c) {
      work[i * 4 + c] /= p;
      result[i * 4 + c] /= p;
    }
    for (int j = 0; j < 4; ++j) {
      if (j == i) continue;
      const float f = work[j * 4 + i];
      for (int c = 0; c < 4; ++c) {
        work[j * 4 + c] -= f * work[i * 4 + c];
        result[j * 4 + c] -= f * result[i * 4 + c];
      }
    }
  }
  std::memcpy(out, result, sizeof result);
}

void vqOrthonormalize(const float in[16], float out[16]) {
  float a[3] = {in[0], in[1], in[2]};
  Normalize3(a);
  float b[3];
  const float r1[3] = {in[4], in[5], in[6]};
  const float d1 = Dot3(r1, a);
  for (int i = 0; i < 3; ++i) b[i] = r1[i] - d1 * a[i];
  Normalize3(b);
  float c[3];
  const float r2[3] = {in[8], in[9], in[10]};
  const float d2a = Dot3(r2, a), d2b = Dot3(r2, b);
  for (int i = 0; i < 3; ++i) c[i] = r2[i] - d2a * a[i] - d2b * b[i];
  Normalize3(c);
  float bc[3];
  vqVecCross(bc, b, c);
  if (Dot3(bc, a) < 0.0f) {
    for (int i = 0; i < 3; ++i) {
      a[i] = -a[i];
      b[i] = -b[i];
      c[i] = -c[i];
    }
  }
  vqMatIdentity(out);
  for (int i = 0; i < 3; ++i) {
    out[i] = a[i];
    out[4 + i] = b[i];
    out[8 + i] = c[i];
  }
}
