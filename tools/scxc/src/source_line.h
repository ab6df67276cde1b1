// The line syntax the build's text sources share (scene sources, gallery manifests): a
// directive, then words; "#" starts a comment outside double quotes; quotes group words with
// spaces and are dropped.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace sourceline {

struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words of one line; throws LineError for an unclosed quote.
std::vector<std::string> Words(const std::string& line);

// The key=value words after the directive; words without "=" go to `bare` (or throw
// LineError when bare is null); a key given twice throws.
std::map<std::string, std::string> KeyValues(const std::vector<std::string>& words, std::vector<std::string>* bare);

}  // namespace sourceline
