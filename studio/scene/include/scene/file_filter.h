// The filters the studio's open and save dialogs offer.
#pragma once

#include <cstddef>
#include <string_view>

// Whether `text` (with the literal's own terminating NUL) is a dialog filter list: pairs of a
// description and a pattern, each NUL-ended, and one more NUL after the last pair. The dialog
// reads pairs until it meets an empty text, so a list without the closing NUL sends it past
// the end.
constexpr bool IsWholeFilter(std::string_view text) {
  if (text.empty() || text.back() != '\0') return false;
  size_t at = 0, texts = 0;
  while (at + 1 < text.size() && text[at] != '\0') {
    at = text.find('\0', at) + 1;
    ++texts;
  }
  return at + 1 == text.size() && texts > 0 && texts % 2 == 0;
}

// A filter list taken only from a string literal that is whole: any other text does not compile.
class FileFilter {
 public:
  template <size_t N>
  consteval FileFilter(const char (&text)[N]) : text_(text) {
    if (!IsWholeFilter(std::string_view(text, N))) throw "a filter needs description/pattern pairs and a closing NUL";
  }
  constexpr const char* c_str() const { return text_; }

 private:
  const char* text_;
};

// The still pictures the preview saves, in the order of the remembered image type.
inline constexpr FileFilter kStillImageFilter = "BMP(*.bmp)\0*.bmp\0GIF(*.gif)\0*.gif\0JPG(*.jpg)\0*.jpg\0";
// Projects by the remembered project type: 1 a project file, 2 a packed project.
inline constexpr FileFilter kProjectFilter = "Project(*.vpj)\0*.vpj\0Project(resource)(*.vpp)\0*.vpp\0";
inline constexpr FileFilter kProjectFileFilter = "Project(*.vpj)\0*.vpj\0";
inline constexpr FileFilter kPackedProjectFilter = "Project(resource)(*.vpp)\0*.vpp\0";
// The pictures the object, background and map choosers open.
inline constexpr FileFilter kPictureFilter = "Image(*.bmp;*.gif;*.jpg)\0*.bmp;*.gif;*.jpg\0";
