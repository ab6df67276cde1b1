// Page setters that write each call as one line of text, registered for a test's lifetime.
#pragma once

#include <string>
#include <vector>

#include "scene/page_setters.h"


// Every call of every page as "page.Method(args)".
class RecordingPages {
 public:
  RecordingPages();
  ~RecordingPages();
  std::vector<std::string> Take();
  std::vector<std::string> lines;
  StyleRecord styleFile{};  // what LoadStyleRecord answers
  int styleFileResult = 1;

};
