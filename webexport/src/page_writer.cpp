#include "page_writer.h"

#include <cstdarg>

#include "platform/files.h"

namespace webexport {

PageWriter::PageWriter(const char* path) : file_(FOpenPath(path, "wb")) {}

PageWriter::~PageWriter() {
  if (file_) std::fclose(file_);
}

void PageWriter::Line(std::string_view fragment) {
  if (started_) Continue("\r\n");
  started_ = true;
  Continue(fragment);
}

void PageWriter::Continue(std::string_view text) {
  if (!file_ || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

bool PageWriter::Finish() {
  if (!file_) return false;
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && !failed_;
}

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace webexport
