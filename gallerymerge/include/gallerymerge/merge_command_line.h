// The merge tool's command line: a flag, then the first gallery, the second gallery and the
// output file, separated by commas or line breaks.
#pragma once

#include <string>
#include <string_view>

namespace gallerymerge {

// Each name, with an added extension, fits a 128-byte buffer.
inline constexpr size_t kMergeNameMax = 127;
inline constexpr const char* kDefaultExtension = ".cfg";

struct MergeCommandLine {
  int flag = 0;  // non-zero: report success at the end
  std::string first;
  std::string second;
  std::string output;
};

// Tokens are split at every "," and line break; empty tokens are skipped, blanks stay part
// of a token. False unless there is a flag and exactly three names, each at most
// kMergeNameMax characters once a name without any "." has ".cfg" appended.
bool ParseMergeCommandLine(std::string_view text, MergeCommandLine* out);

}  // namespace gallerymerge
