// The text form of one registry root: keys in order, each with its values.
//
//   LUMORA REGISTRY 1
//   [Software\Maker\Product]
//   "SHOWTIPS"=sz:"1"
//   @=sz:"default value"
//   "Count"=dword:0000002a
//   "Blob"=hex:01,02,ff
//   "Other"=hex(7):41,00,00
//
// Key paths escape control characters, '%' and ']' as %HH; quoted texts escape '\', '"' and
// control characters. A REG_SZ value is written as sz only when it ends in exactly one zero.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/types.h"

namespace platform {

struct RegistryValue {
  std::string name;  // "" is the key's default value
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct RegistryKey {
  std::string path;  // backslash-separated, as first created
  std::vector<RegistryValue> values;
};

struct RegistryTree {
  std::vector<RegistryKey> keys;  // only ever appended to

  // Case-insensitive look-ups through an index of folded paths, brought up to date with the
  // keys appended since the last look-up.
  RegistryKey* Find(std::string_view path);
  const RegistryKey* Find(std::string_view path) const;

 private:
  mutable std::unordered_map<std::string, size_t> index_;
  mutable size_t indexed_ = 0;
};

// Parses as far as the text is valid. Returns 0, or the number of the first damaged line; the
// keys and values before it are kept.
size_t ParseRegistryText(std::string_view text, RegistryTree* tree);
std::string FormatRegistryText(const RegistryTree& tree);

}  // namespace platform
