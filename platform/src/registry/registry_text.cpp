#include "registry/registry_text.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "files/ascii_case.h"
#include "platform/registry.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "LUMORA REGISTRY 1";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<BYTE> HexByte(std::string_view text, size_t at) {
  if (at + 2 > text.size()) return std::nullopt;
  int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<BYTE>(high * 16 + low);
}

std::string HexOf(BYTE byte) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", byte);
  return digits;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string EscapePath(std::string_view path) {
  std::string out;
  for (unsigned char c : path) {
    if (IsControl(c) || c == '%' || c == ']') out += "%" + HexOf(c);
    else out += static_cast<char>(c);
  }
  return out;
}

std::optional<std::string> UnescapePath(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    auto byte = HexByte(text, i + 1);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += 2;
  }
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\\' || c == '"') out += std::string("\\") + static_cast<char>(c);
    else if (IsControl(c)) out += "\\x" + HexOf(c);
    else out += static_cast<char>(c);
  }
  return out + "\"";
}

// Reads a quoted text at text[*at]; advances past the closing quote.
std::optional<std::string> Unquote(std::string_view text, size_t* at) {
  if (*at >= text.size() || text[*at] != '"') return std::nullopt;
  std::string out;
  for (size_t i = *at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      *at = i + 1;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return std::nullopt;
    if (text[i] == '\\' || text[i] == '"') {
      out += text[i];
    } else if (text[i] == 'x') {
      auto byte = HexByte(text, i + 1);
      if (!byte) return std::nullopt;
      out += static_cast<char>(*byte);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

bool IsPlainString(const RegistryValue& value) {
  if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) return false;
  return std::memchr(value.data.data(), 0, value.data.size() - 1) == nullptr;
}

std::string FormatData(const RegistryValue& value) {
  if (IsPlainString(value)) {
    return "sz:" + Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()), value.data.size() - 1));
  }
  if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number;
    std::memcpy(&number, value.data.data(), 4);
    char digits[16];
    std::snprintf(digits, sizeof digits, "dword:%08x", number);
    return digits;
  }
  std::string out = value.type == REG_BINARY ? "hex:" : "hex(" + std::to_string(value.type) + "):";
  for (size_t i = 0; i < value.data.size(); ++i) out += (i ? "," : "") + HexOf(value.data[i]);
  return out;
}

std::optional<std::vector<BYTE>> ParseHexList(std::string_view text) {
  std::vector<BYTE> bytes;
  for (size_t at = 0; at < text.size();) {
    auto byte = HexByte(text, at);
    if (!byte) return std::nullopt;
    bytes.push_back(*byte);
    at += 2;
    if (at < text.size() && text[at++] != ',') return std::nullopt;
    if (at == text.size() && text.back() == ',') return std::nullopt;
  }
  return bytes;
}

// "type:data" after the '='.
bool ParseData(std::string_view text, RegistryValue* value) {
  if (text.substr(0, 3) == "sz:") {
    size_t at = 3;
    auto string = Unquote(text, &at);
    if (!string || at != text.size()) return false;
    value->type = REG_SZ;
    value->data.assign(string->begin(), string->end());
    value->data.push_back(0);
    return true;
  }
  if (text.substr(0, 6) == "dword:") {
    std::string_view digits = text.substr(6);
    if (digits.size() != 8) return false;
    DWORD number = 0;
    for (char c : digits) {
      if (HexDigit(c) < 0) return false;
      number = number * 16 + static_cast<DWORD>(HexDigit(c));
    }
    value->type = REG_DWORD;
    value->data.resize(4);
    std::memcpy(value->data.data(), &number, 4);
    return true;
  }
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view kind = text.substr(0, colon);
  if (kind == "hex") {
    value->type = REG_BINARY;
  } else if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
    std::string number(kind.substr(4, kind.size() - 5));
    if (number.empty() || number.size() > 10 || number.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long type = std::stoull(number);
    if (type > 0xFFFFFFFFull) return false;
    value->type = static_cast<DWORD>(type);
  } else {
    return false;
  }
  auto bytes = ParseHexList(text.substr(colon + 1));
  if (!bytes) return false;
  value->data = std::move(*bytes);
  return true;
}

bool ParseValueLine(std::string_view line, RegistryValue* value) {
  size_t at = 0;
  if (line.substr(0, 2) == "@=") {
    at = 1;
  } else {
    auto name = Unquote(line, &at);
    if (!name || name->empty()) return false;
    value->name = std::move(*name);
  }
  if (at >= line.size() || line[at] != '=') return false;
  return ParseData(line.substr(at + 1), value);
}

}  // namespace

RegistryKey* RegistryTree::Find(std::string_view path) {
  for (; indexed_ < keys.size(); ++indexed_) index_.emplace(ToUpperAscii(keys[indexed_].path), indexed_);
  auto found = index_.find(ToUpperAscii(path));
  return found == index_.end() ? nullptr : &keys[found->second];
}

const RegistryKey* RegistryTree::Find(std::string_view path) const {
  return const_cast<RegistryTree*>(this)->Find(path);
}

size_t ParseRegistryText(std::string_view text, RegistryTree* tree) {
  size_t lineNumber = 0;
  bool headerSeen = false;
  std::unordered_set<std::string> valueNames;  // of the last key, folded
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!headerSeen) {
      if (line != kHeader) return lineNumber;
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    if (line.front() == '[') {
      auto path = line.back() == ']' ? UnescapePath(line.substr(1, line.size() - 2)) : std::nullopt;
      if (!path || path->empty() || tree->Find(*path)) return lineNumber;
      tree->keys.push_back({std::move(*path), {}});
      valueNames.clear();
      continue;
    }
    RegistryValue value;
    if (tree->keys.empty() || !ParseValueLine(line, &value)) return lineNumber;
    if (!valueNames.insert(ToUpperAscii(value.name)).second) return lineNumber;
    tree->keys.back().values.push_back(std::move(value));
  }
  return 0;
}

std::string FormatRegistryText(const RegistryTree& tree) {
  std::string text = std::string(kHeader) + "\n";
  for (const RegistryKey& key : tree.keys) {
    text += "\n[" + EscapePath(key.path) + "]\n";
    for (const RegistryValue& value : key.values) {
      text += (value.name.empty() ? std::string("@") : Quote(value.name)) + "=" + FormatData(value) + "\n";
    }
  }
  return text;
}

}  // namespace platform
