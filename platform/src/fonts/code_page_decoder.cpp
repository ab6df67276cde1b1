#include "fonts/code_page_decoder.h"

#include <map>
#include <memory>

#include "platform/codepage.h"

namespace platform::fonts {

const CodePageDecoder& CodePageDecoder::For(UINT codePage) {
  static std::mutex mutex;
  static std::map<UINT, std::unique_ptr<CodePageDecoder>> decoders;
  std::lock_guard lock(mutex);
  auto& slot = decoders[codePage];
  if (!slot) slot.reset(new CodePageDecoder(codePage));
  return *slot;
}

CodePageDecoder::CodePageDecoder(UINT codePage) : codePage_(codePage) {
  for (int byte = 0; byte < 256; ++byte) {
    if (codePage_ == 0) {
      single_[byte] = static_cast<char32_t>(byte);
      continue;
    }
    lead_[byte] = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(byte)) != FALSE;
    if (!lead_[byte]) {
      char c = static_cast<char>(byte);
      single_[byte] = decodeBytes(&c, 1);
    }
  }
}

char32_t CodePageDecoder::decodeBytes(const char* bytes, int count) const {
  WCHAR wide[4] = {};
  int n = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes, count, wide, 4);
  if (n == 1) return wide[0];
  if (n == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00 && wide[1] >= 0xDC00 && wide[1] < 0xE000) {
    return 0x10000 + ((char32_t(wide[0]) - 0xD800) << 10) + (wide[1] - 0xDC00);
  }
  return 0;
}

char32_t CodePageDecoder::toUnicode(UINT code) const {
  if (code < 256) return single_[code];
  if (code > 0xFFFF || !lead_[code >> 8]) return 0;
  std::lock_guard lock(mutex_);
  auto found = pairs_.find(code);
  if (found != pairs_.end()) return found->second;
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  char32_t unicode = decodeBytes(bytes, 2);
  pairs_.emplace(code, unicode);
  return unicode;
}

std::vector<TextChar> CodePageDecoder::split(std::string_view text) const {
  std::vector<TextChar> chars;
  chars.reserve(text.size());
  const int length = static_cast<int>(text.size());
  for (int i = 0; i < length;) {
    BYTE byte = static_cast<BYTE>(text[i]);
    if (lead_[byte] && i + 1 < length && text[i + 1] != '\0') {
      UINT code = (UINT(byte) << 8) | static_cast<BYTE>(text[i + 1]);
      chars.push_back({code, toUnicode(code), i, 2});
      i += 2;
    } else {
      chars.push_back({byte, lead_[byte] ? 0 : single_[byte], i, 1});
      i += 1;
    }
  }
  return chars;
}

}  // namespace platform::fonts
