#include "html_text.h"

#include <cstdio>

namespace webexport {

std::string_view ImageUrl(std::string_view name) { return name; }

std::string AttributeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The attribute is decoded before the script is parsed, so the script escapes go first.
std::string ScriptStringInAttribute(std::string_view text) {
  std::string script;
  script.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\'' || c == '\\' || byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      script += escape;
    } else {
      script += c;
    }
  }
  return AttributeText(script);
}

}  // namespace webexport
