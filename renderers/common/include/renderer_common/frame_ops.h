// Pixel operations of the read-back and the passes shared by both plug-ins.
#pragma once

#include <cstddef>
#include <cstdint>

// 0xFF000000 | trunc(r x 255) << 16 | trunc(g x 255) << 8 | trunc(b x 255).
uint32_t PackOpaqueColor(float red, float green, float blue);

// Every pixel of a width x height frame becomes PackOpaqueColor(red, green, blue).
void FillFrame(uint32_t* frame, int width, int height, float red, float green, float blue);

// Box filter of a rows x cols frame by `factor`: the blue, green and red bytes of each output
// pixel are the truncated means of their factor x factor block; output alpha bytes are not
// written. The output is (rows / factor) x (cols / factor) pixels.
int DownsampleBox(uint32_t* dst, const uint32_t* src, int rows, int cols, int factor);

// Mask bytes of a rows x cols frame into the first byte of each 4-byte output pixel: the
// byte of the top-left sample of each factor x factor block. Other output bytes are kept.
void DownsampleMaskBytes(uint8_t* dstPixels, const uint8_t* mask, int rows, int cols, int factor);

// The coverage merge of the mask read-back: a pixel is covered when its depth is not
// 0xFFFFFFFF. With `clearsCoverage` (styles drawn only as strokes and marks) covered pixels
// lose the soft-zone bit and every pixel loses the covered bit; otherwise covered pixels
// gain the covered bit.
void MergeMaskBits(uint8_t* mask, const uint32_t* depth, size_t count, bool clearsCoverage);
