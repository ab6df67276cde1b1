// The file a page is written to: one fragment per line, lines ended by CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace webexport {

class PageWriter {
 public:
  // Creates or empties the file at a Windows-style path (found whatever its letter case).
  explicit PageWriter(const char* path);
  ~PageWriter();
  PageWriter(const PageWriter&) = delete;
  PageWriter& operator=(const PageWriter&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  // A fragment on a line of its own (the very first fragment starts the file).
  void Line(std::string_view fragment);
  // Text that continues the line before.
  void Continue(std::string_view text);
  // Closes the file; false when anything failed to be written.
  bool Finish();

 private:
  FILE* file_ = nullptr;
  bool started_ = false;
  bool failed_ = false;
};

// printf-style formatting of the pages' literal templates.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace webexport
