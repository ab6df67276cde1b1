#include "fonts/text_layout.h"

#include "platform/gdi_text.h"

namespace platform::fonts {

namespace {

struct Char {
  TextChar text;
  int advance;
  bool underlined;
};
using Chars = std::vector<Char>;

bool IsSpace(const Char& c) { return c.text.bytes == 1 && c.text.code == ' '; }
bool IsBreak(const Char& c) { return c.text.bytes == 1 && (c.text.code == '\n' || c.text.code == '\r'); }

// Removes the '&' prefix marks: "&x" underlines x, "&&" is one '&'.
Chars StripPrefixes(const std::vector<TextChar>& decoded, UINT format, const AdvanceOf& advanceOf) {
  Chars chars;
  bool underlineNext = false;
  for (size_t i = 0; i < decoded.size(); ++i) {
    const TextChar& c = decoded[i];
    if (!(format & DT_NOPREFIX) && c.bytes == 1 && c.code == '&' && !underlineNext) {
      const bool doubled = i + 1 < decoded.size() && decoded[i + 1].bytes == 1 && decoded[i + 1].code == '&';
      if (!doubled) {
        underlineNext = true;
        continue;
      }
      ++i;  // "&&": keep the second one
      chars.push_back({decoded[i], advanceOf(decoded[i]), false});
      continue;
    }
    const bool underlined = underlineNext && !(format & DT_HIDEPREFIX) && !IsBreak({c, 0, false});
    chars.push_back({c, advanceOf(c), underlined});
    underlineNext = false;
  }
  return chars;
}

std::vector<Chars> SplitParagraphs(const Chars& chars, UINT format) {
  std::vector<Chars> paragraphs(1);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (!IsBreak(chars[i])) {
      paragraphs.back().push_back(chars[i]);
      continue;
    }
    if (format & DT_SINGLELINE) continue;
    if (chars[i].text.code == '\r' && i + 1 < chars.size() && chars[i + 1].text.code == '\n' &&
        chars[i + 1].text.bytes == 1) {
      ++i;
    }
    paragraphs.emplace_back();
  }
  return paragraphs;
}

int Width(const Chars& chars, size_t begin, size_t end) {
  int width = 0;
  for (size_t i = begin; i < end; ++i) width += chars[i].advance;
  return width;
}

// A line may break after a space run or between double-byte characters.
bool CanBreakBefore(const Chars& chars, size_t i) {
  if (i == 0 || i >= chars.size()) return false;
  if (IsSpace(chars[i - 1]) && !IsSpace(chars[i])) return true;
  return chars[i - 1].text.bytes == 2 || chars[i].text.bytes == 2;
}

std::vector<Chars> WrapParagraph(const Chars& paragraph, int maxWidth) {
  std::vector<Chars> lines;
  size_t start = 0;
  while (start < paragraph.size()) {
    size_t breakAt = 0;  // last break opportunity that fits
    size_t end = start;
    int width = 0;
    while (end < paragraph.size()) {
      if (end > start && CanBreakBefore(paragraph, end)) breakAt = end;
      const int next = width + paragraph[end].advance;
      if (next > maxWidth && !IsSpace(paragraph[end]) && end > start) break;
      width = next;
      ++end;
    }
    if (end < paragraph.size()) {
      if (breakAt > start) {
        end = breakAt;
      } else {
        // A word wider than the rectangle stays whole and overflows.
        while (end < paragraph.size() && !CanBreakBefore(paragraph, end)) ++end;
      }
    }
    Chars line(paragraph.begin() + start, paragraph.begin() + end);
    while (!line.empty() && IsSpace(line.back())) line.pop_back();
    lines.push_back(std::move(line));
    start = end;
    while (start < paragraph.size() && IsSpace(paragraph[start])) ++start;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

LayoutLine MakeLine(const Chars& chars, std::string_view text) {
  LayoutLine line;
  for (const Char& c : chars) {
    if (c.underlined) {
      line.underlineX = line.width;
      line.underlineWidth = c.advance;
    }
    if (c.text.offset < 0) {
      line.text.push_back(static_cast<char>(c.text.code));
    } else {
      line.text.append(text.substr(c.text.offset, c.text.bytes));
    }
    line.advances.push_back(c.advance);
    line.width += c.advance;
  }
  return line;
}

// Characters of the ellipsis have no place in the text: offset -1.
void EndWithEllipsis(Chars& chars, int maxWidth, const AdvanceOf& advanceOf) {
  if (Width(chars, 0, chars.size()) <= maxWidth) return;
  const TextChar dot{'.', U'.', -1, 1};
  const int dotWidth = advanceOf(dot);
  while (!chars.empty() && Width(chars, 0, chars.size()) + 3 * dotWidth > maxWidth) chars.pop_back();
  for (int i = 0; i < 3; ++i) chars.push_back({dot, dotWidth, false});
}

}  // namespace

std::vector<LayoutLine> LayoutText(std::string_view text, UINT format, int maxWidth, const CodePageDecoder& decoder,
                                   const AdvanceOf& advanceOf) {
  Chars chars = StripPrefixes(decoder.split(text), format, advanceOf);
  std::vector<Chars> lines;
  for (Chars& paragraph : SplitParagraphs(chars, format)) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (Chars& line : WrapParagraph(paragraph, maxWidth)) lines.push_back(std::move(line));
    } else {
      lines.push_back(std::move(paragraph));
    }
  }
  std::vector<LayoutLine> result;
  for (Chars& line : lines) {
    if (format & DT_END_ELLIPSIS) EndWithEllipsis(line, maxWidth, advanceOf);
    result.push_back(MakeLine(line, text));
  }
  return result;
}

}  // namespace platform::fonts
