// Gradient noise and the MARBLE and WOOD patterns built on it.
#pragma once

// Coherent gradient noise in about -1..1; 0 at lattice points. The tables are built on the
// first call from the noise's own generator with a fixed seed, so patterns repeat in every
// process.
double GradientNoise3(const float point[3]);

void MarbleColour(const float q[3], float scale, float rgb[3]);
// q already shifted onto the grain axis.
void WoodColour(const float q[3], float scale, float rgb[3]);

// Pattern scale for a box extent: slot x factor / E, or 0 for a box without extent.
float PatternScale(float slot, float factor, const float box[6]);
