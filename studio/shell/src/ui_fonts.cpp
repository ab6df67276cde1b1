/*
 * Makes a GDI font of the given size, cutting the resource's face name to the 31 characters
 * LOGFONT can hold.
 */
#include "shell/ui_fonts.h"

#include <cstdio>

#include "shell/messages.h"
#include "shell/text_ids.h"

HFONT MakeFont(int height, int width) {
  LOGFONT font = {};
  font.lfHeight = height;
  font.lfWidth = width;
  char face[256];
  LoadResString(resources::IDS_UI_FONT_FACE, face, sizeof face);
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%.31s", face);
  return CreateFontIndirect(&font);
}
