#include "source_line.h"

#include <cctype>

namespace sourceline {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && c == '#') {
      break;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (any) words.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (quoted) throw LineError("a quote is not closed");
  if (any) words.push_back(current);
  return words;
}

std::map<std::string, std::string> KeyValues(const std::vector<std::string>& words, std::vector<std::string>* bare) {
  std::map<std::string, std::string> values;
  for (size_t i = 1; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos) {
      if (!bare) throw LineError("\"" + words[i] + "\" is not key=value");
      bare->push_back(words[i]);
      continue;
    }
    if (!values.emplace(words[i].substr(0, eq), words[i].substr(eq + 1)).second)
      throw LineError("\"" + words[i].substr(0, eq) + "\" is given twice");
  }
  return values;
}

}  // namespace sourceline
