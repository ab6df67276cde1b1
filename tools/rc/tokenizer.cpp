#include "tokenizer.h"

#include <cctype>

#include "script_error.h"

namespace rc {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads the text whose opening quote is at `pos`; leaves `pos` after the closing quote.
std::string ReadText(const std::string& source, size_t& pos, int& line, const std::string& fileName) {
  std::string text;
  for (++pos; pos < source.size(); ++pos) {
    char c = source[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    if (c == '\n') throw ScriptError(fileName, line, "text not closed before the end of the line");
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++pos >= source.size()) break;
    switch (char e = source[pos]) {
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case '0': text += '\0'; break;
      case '\\': case '"': text += e; break;
      case 'x': {
        int high = pos + 1 < source.size() ? HexValue(source[pos + 1]) : -1;
        int low = pos + 2 < source.size() ? HexValue(source[pos + 2]) : -1;
        if (high < 0 || low < 0) throw ScriptError(fileName, line, "\\x needs two hexadecimal digits");
        text += static_cast<char>(high * 16 + low);
        pos += 2;
        break;
      }
      default: throw ScriptError(fileName, line, std::string("unknown escape \\") + e);
    }
  }
  throw ScriptError(fileName, line, "text not closed");
}

}  // namespace

std::vector<Token> Tokenize(const std::string& source, const std::string& fileName) {
  std::vector<Token> tokens;
  int line = 1;
  size_t pos = 0;
  while (pos < source.size()) {
    char c = source[pos];
    if (c == '\n') {
      ++line;
      ++pos;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++pos;
    } else if (c == '/' && pos + 1 < source.size() && source[pos + 1] == '/') {
      while (pos < source.size() && source[pos] != '\n') ++pos;
    } else if (c == '"') {
      int start = line;
      tokens.push_back({Token::kText, ReadText(source, pos, line, fileName), start});
    } else if (c == '|') {
      tokens.push_back({Token::kBar, "|", line});
      ++pos;
    } else {
      size_t start = pos;
      while (pos < source.size() && !std::isspace(static_cast<unsigned char>(source[pos])) && source[pos] != ',' &&
             source[pos] != '"' && source[pos] != '|')
        ++pos;
      tokens.push_back({Token::kWord, source.substr(start, pos - start), line});
    }
  }
  return tokens;
}

}  // namespace rc
