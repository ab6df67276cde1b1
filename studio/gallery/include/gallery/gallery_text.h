// Limits and checks for the texts a gallery holds.
#pragma once

#include <string>
#include <string_view>

namespace gallery {

// Every gallery text fits a 256-byte buffer: at most 255 characters and the terminating zero.
// Callers of the copying getters pass buffers of this size.
inline constexpr int kGalleryTextSize = 256;
inline constexpr int kGalleryTextMax = kGalleryTextSize - 1;

// Why a text cannot be stored; empty when it can. A stored text must survive a write and a
// read of the index file unchanged, so line breaks are refused along with over-long texts.
std::string CheckGalleryText(const char* text);

// Copies a stored text into a caller buffer of kGalleryTextSize bytes; null buffers are skipped.
void CopyGalleryText(char* out, const std::string& text);

// Decimal conversion as atoi does it (leading blanks, a sign, digits up to the first other
// character; no digits give 0), clamped to the int range instead of overflowing.
int ParseGalleryNumber(std::string_view text);

}  // namespace gallery
