// 3-vectors and 4 x 4 row-major matrices (row vectors multiplied from the left, translation
// in row 3). No context, no state.
#pragma once

void vqVecSub(float out[3], const float a[3], const float b[3]);
void vqVecAdd(float out[3], const float a[3], const float b[3]);
void vqVecCross(float out[3], const float a[3], const float b[3]);
double vqVecDistance(const float a[3], const float b[3]);

// out = (in, 1) x m, divided by w unless m's last column is (0, 0, 0, 1) or |w| is at most
// the single-precision epsilon; returns w (1 for an affine matrix).
float vqTransformPoint(float out[3], const float in[3], const float m[16]);

// out = a x b; out may alias a or b.
void vqMatMultiply(float out[16], const float a[16], const float b[16]);
// Gauss-Jordan with partial pivoting; a singular matrix gives non-finite elements.
void vqMatInverse(float out[16], const float in[16]);
// The proper rotation nearest to in's upper 3 x 3, without translation. Source first.
void vqOrthonormalize(const float in[16], float out[16]);

void vqMatIdentity(float out[16]);
