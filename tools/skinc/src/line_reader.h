// Splits one line of a skin source or manifest into words ("quoted words" keep their blanks
// and may write a character as \xHH; "# " starts a comment) and reads them with errors that
// name the file and line.
#pragma once

#include <platform/types.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin_source.h"

namespace skinc {

class LineReader {
 public:
  LineReader(const std::string& line, const std::string& where) : where_(where) { Split(line); }
  bool done() const { return next_ >= words_.size(); }
  std::string Word(const char* what) {
    if (done()) Fail(std::string("missing ") + what);
    return words_[next_++];
  }
  bool Peek(const char* word) const { return !done() && words_[next_] == word; }
  bool PeekQuoted() const { return !done() && quoted_[next_]; }
  int Number(const char* what) {
    std::string word = Word(what);
    char* end = nullptr;
    long value = strtol(word.c_str(), &end, 10);
    if (word.empty() || *end || value < -32768 || value > 32767) Fail(std::string("bad ") + what + " '" + word + "'");
    return static_cast<int>(value);
  }
  Rect ReadRect() { return {Number("x"), Number("y"), Number("width"), Number("height")}; }
  COLORREF Colour() {
    std::string word = Word("colour");
    char* end = nullptr;
    unsigned long value = word.size() == 7 && word[0] == '#' ? strtoul(word.c_str() + 1, &end, 16) : 0;
    if (!end || *end) Fail("bad colour '" + word + "' (use #rrggbb)");
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  [[noreturn]] void Fail(const std::string& message) const { throw SourceError(where_ + ": " + message); }

 private:
  void Split(const std::string& line) {
    size_t i = 0;
    while (i < line.size()) {
      if (isspace(static_cast<unsigned char>(line[i]))) {
        ++i;
      } else if (line[i] == '#' && (i + 1 >= line.size() || isspace(static_cast<unsigned char>(line[i + 1])))) {
        break;  // a comment: '#' followed by a blank
      } else if (line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) Fail("unclosed quotation mark");
        words_.push_back(Unescape(line.substr(i + 1, close - i - 1)));
        quoted_.push_back(true);
        i = close + 1;
      } else {
        size_t end = i;
        while (end < line.size() && !isspace(static_cast<unsigned char>(line[end]))) ++end;
        words_.push_back(line.substr(i, end - i));
        quoted_.push_back(false);
        i = end;
      }
    }
  }

  std::string Unescape(const std::string& quoted) const {
    std::string out;
    for (size_t k = 0; k < quoted.size(); ++k) {
      if (quoted.compare(k, 2, "\\x") != 0) {
        out += quoted[k];
        continue;
      }
      const std::string digits = quoted.substr(k + 2, 2);
      const bool hex = digits.size() == 2 && isxdigit(static_cast<unsigned char>(digits[0])) &&
                       isxdigit(static_cast<unsigned char>(digits[1]));
      const long value = hex ? strtol(digits.c_str(), nullptr, 16) : 0;
      if (!value) Fail("bad escape '\\x" + digits + "' (use \\xHH, not 00)");
      out += static_cast<char>(value);
      k += 3;
    }
    return out;
  }

  std::string where_;
  std::vector<std::string> words_;
  std::vector<bool> quoted_;
  size_t next_ = 0;
};

// Calls handle(reader, line number) for each line that holds a word.
template <typename Handle>
void ForEachLine(const std::string& text, const std::string& origin, Handle handle) {
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    LineReader in(line, origin + ":" + std::to_string(number));
    if (!in.done()) handle(in, number);
  }
}

}  // namespace skinc
