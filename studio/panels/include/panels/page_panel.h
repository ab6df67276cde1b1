// The base of every step page: a content window created as a child of the main window.
#pragma once

#include "skinframe/content.h"

class CPagePanel : public CContent {
 public:
  virtual HWND CreatePanel(HWND parent, int x, int y, const char* folder, const char* skin);
};
