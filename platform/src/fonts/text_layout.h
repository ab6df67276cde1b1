// Breaks DrawText's text into lines: line breaks, '&' prefixes, word wrapping and end
// ellipses. Pure layout on character advances, so it is tested without a DC.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/code_page_decoder.h"

namespace platform::fonts {

struct LayoutLine {
  std::string text;           // the bytes to draw
  std::vector<int> advances;  // one per character of `text`
  int width = 0;
  int underlineX = -1;  // the prefixed character: its offset from the line start, -1 for none
  int underlineWidth = 0;
};

using AdvanceOf = std::function<int(const TextChar&)>;

// Uses DT_SINGLELINE, DT_WORDBREAK, DT_NOPREFIX, DT_HIDEPREFIX and DT_END_ELLIPSIS of
// `format`; `maxWidth` is the width of the formatting rectangle.
std::vector<LayoutLine> LayoutText(std::string_view text, UINT format, int maxWidth, const CodePageDecoder& decoder,
                                   const AdvanceOf& advanceOf);

}  // namespace platform::fonts
