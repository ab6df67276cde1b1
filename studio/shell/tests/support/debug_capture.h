// Collects the debug channel's lines while it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/system.h"

// The hook holds this object's address, so copying is deleted. The destructor sets the hook to
// null instead of an earlier one, so captures must not overlap.
class DebugCapture {
 public:
  DebugCapture() { PlatformSetDebugOutputHook(&DebugCapture::Take, this); }
  ~DebugCapture() { PlatformSetDebugOutputHook(nullptr, nullptr); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  // Whole lines seen so far.
  std::vector<std::string> Lines() const;
  // The lines that start with `prefix`.
  std::vector<std::string> LinesStarting(const std::string& prefix) const;
  void Clear() { text_.clear(); }

 private:
  // Text is appended as it arrives, and splitting waits until Lines(), so a line may come in
  // several pieces.
  static void Take(const char* text, void* context) { static_cast<DebugCapture*>(context)->text_ += text; }
  std::string text_;
};

// Text after the last newline is left out: "ab\ncd" yields only "ab".
inline std::vector<std::string> DebugCapture::Lines() const {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text_.substr(start, end - start));
  return lines;
}

inline std::vector<std::string> DebugCapture::LinesStarting(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : Lines())
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}
