#include "gallery/gallery_text.h"

#include <climits>
#include <cstring>

namespace gallery {

std::string CheckGalleryText(const char* text) {
  if (!text) return {};
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(kGalleryTextMax)) {
    return "text of " + std::to_string(length) + " characters is longer than " + std::to_string(kGalleryTextMax);
  }
  if (std::strpbrk(text, "\r\n")) return "text holds a line break";
  return {};
}

void CopyGalleryText(char* out, const std::string& text) {
  if (!out) return;
  // Stored texts are checked on the way in, so they always fit.
  const size_t length = text.size() < static_cast<size_t>(kGalleryTextMax) ? text.size() : kGalleryTextMax;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

int ParseGalleryNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) {
      value = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace gallery
