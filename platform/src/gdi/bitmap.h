// Bitmap objects: device bitmaps (32-bit BGRX, or monochrome) and DIB sections.
#pragma once

#include <memory>
#include <vector>

#include "gdi_object.h"
#include "surface.h"

namespace platform::gdi {

class Bitmap : public GdiObject {
 public:
  // A device bitmap of 1 (monochrome) or 32 bits per pixel, cleared to black.
  static std::shared_ptr<Bitmap> createDevice(int width, int height, int bitsPixel);
  // A 32-bit device bitmap that takes over `pixels` (top-down rows of width pixels); null
  // when their count is not width * height.
  static std::shared_ptr<Bitmap> createDevice(int width, int height, std::vector<uint32_t>&& pixels);
  // A DIB section from a BITMAPINFO (validated); bits receives the pixel memory.
  static std::shared_ptr<Bitmap> createDibSection(const BITMAPINFO* info, UINT usage, void** bits);

  DWORD objectType() const override { return OBJ_BITMAP; }
  int getObject(int size, void* out) const override;

  int width() const { return width_; }
  int height() const { return height_; }
  int bitsPixel() const { return bitsPixel_; }
  bool monochrome() const { return bitsPixel_ == 1; }
  bool isDibSection() const { return dib_; }
  const BITMAPINFOHEADER& dibHeader() const { return dibHeader_; }
  const std::vector<RGBQUAD>& palette() const { return palette_; }
  uint8_t* dibBits() const { return dibBits_; }
  size_t dibStride() const { return dibStride_; }

  // The 32-bit pixels. For DIB sections that are not 32-bit, the view is a copy refreshed from
  // the DIB memory by pull() and written back by push(); for the others both do nothing.
  const Surface& surface() const { return surface_; }
  void pull();
  void push();

  ~Bitmap() override;

 private:
  Bitmap() = default;
  int width_ = 0;
  int height_ = 0;
  int bitsPixel_ = 32;
  bool dib_ = false;
  BITMAPINFOHEADER dibHeader_{};
  DWORD masks_[3]{};
  std::vector<RGBQUAD> palette_;
  uint8_t* dibBits_ = nullptr;
  size_t dibStride_ = 0;
  std::vector<uint32_t> pixels_;  // device bitmaps and the 32-bit copy of other DIB sections
  Surface surface_;
};

std::shared_ptr<Bitmap> LookupBitmap(HBITMAP handle);

}  // namespace platform::gdi
