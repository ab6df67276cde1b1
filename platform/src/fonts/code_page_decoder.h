// Splits ANSI multibyte text into characters and maps character codes to Unicode.
#pragma once

#include <array>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

namespace platform::fonts {

struct TextChar {
  UINT code;          // one byte, or lead byte * 256 + trail byte
  char32_t unicode;   // 0 when the code page has no character for the code
  int offset;         // first byte in the text
  int bytes;          // 1 or 2
};

class CodePageDecoder {
 public:
  // One shared decoder per code page; 0 is the symbol "code page" (codes are their own
  // characters).
  static const CodePageDecoder& For(UINT codePage);

  UINT codePage() const { return codePage_; }
  bool isLeadByte(BYTE byte) const { return lead_[byte]; }
  char32_t toUnicode(UINT code) const;
  // A lead byte in the last place stands alone (as a character the code page lacks).
  std::vector<TextChar> split(std::string_view text) const;

 private:
  explicit CodePageDecoder(UINT codePage);
  char32_t decodeBytes(const char* bytes, int count) const;

  UINT codePage_;
  std::array<bool, 256> lead_{};
  std::array<char32_t, 256> single_{};
  mutable std::mutex mutex_;
  mutable std::unordered_map<UINT, char32_t> pairs_;
};

}  // namespace platform::fonts
