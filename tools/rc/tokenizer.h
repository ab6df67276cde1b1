// Splits a resource script into words, numbers and quoted texts. Commas separate like
// blanks; "//" starts a comment that runs to the end of the line.
#pragma once

#include <string>
#include <vector>

namespace rc {

struct Token {
  enum Kind { kWord, kText, kBar } kind;
  std::string value;  // a word as written, or a text with its escapes resolved
  int line;
};

// Throws ScriptError for an unterminated text or a bad escape.
std::vector<Token> Tokenize(const std::string& source, const std::string& fileName);

}  // namespace rc
