// What went wrong in the last gallery operation that failed.
#pragma once

#include <string>

enum class GalleryStatus {
  Ok,
  BadNumber,    // group, entry or position out of range
  BadText,      // a text that the index file cannot carry
  NotFound,     // Read: the path does not exist
  CannotOpen,   // Read: the path exists but cannot be read
  MissingKey,   // Read: a key is not in its section; the read stopped there
  BadValue,     // Read: a value the model cannot hold (too long, a zero byte)
  WriteFailed,  // Write or a saving change: the file could not be written
};

struct GalleryError {
  GalleryStatus status = GalleryStatus::Ok;
  std::string message;  // for the user; empty when status is Ok
  std::string section;  // Read failures: the section being read
  std::string key;      // Read failures: the key being looked for
};
