// Random edits of a text for bounded mutation loops over readers: inserts, replacements,
// erasures and truncation, drawn from a reader-specific alphabet.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string MutateText(std::string text, std::mt19937& random, std::string_view alphabet, int maxEdits,
                              int maxErase) {
  int edits = 1 + static_cast<int>(random() % maxEdits);
  for (int i = 0; i < edits; ++i) {
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    char c = alphabet[random() % alphabet.size()];
    switch (random() % 4) {
      case 0: text.insert(at, 1, c); break;
      case 1: if (at < text.size()) text[at] = c; break;
      case 2: if (at < text.size()) text.erase(at, 1 + random() % maxErase); break;
      default: text.resize(at); break;
    }
  }
  return text;
}

}  // namespace testsupport
