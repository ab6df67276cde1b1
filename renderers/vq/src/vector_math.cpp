#include <cmath>

#include "vq/vq_math.h"

void vqVecSub(float out[3], const float a[3], const float b[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void vqVecAdd(float out[3], const float a[3], const float b[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] + b[i];
}

void vqVecCross(float out[3], const float a[3], const float b[3]) {
  const float x = a[1] * b[2] - a[2] * b[1];
  const float y = a[2] * b[0] - a[0] * b[2];
  const float z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double vqVecDistance(const float a[3], const float b[3]) {
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    sum += d * d;
  }
  return std::sqrt(sum);
}

float vqTransformPoint(float out[3], const float in[3], const float m[16]) {
  const float x = in[0], y = in[1], z = in[2];
  const float sx = x * m[0] + y * m[4] + z * m[8] + m[12];
  const float sy = x * m[1] + y * m[5] + z * m[9] + m[13];
  const float sz = x * m[2] + y * m[6] + z * m[10] + m[14];
  if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f) {
    out[0] = sx;
    out[1] = sy;
    out[2] = sz;
    return 1.0f;
  }
  const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
  if (std::fabs(w) <= 1.1920929e-7f) {
    out[0] = sx;
    out[1] = sy;
    out[2] = sz;
    return w;
  }
  out[0] = sx / w;
  out[1] = sy / w;
  out[2] = sz / w;
  return w;
}
