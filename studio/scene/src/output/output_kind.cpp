#include <cctype>
#include <cstring>

#include "scene/output.h"

void OutputKindFromPath(const char* path, ImageDesc* desc) {
  char lower[256] = {};
  for (size_t i = 0; path[i] && i + 1 < sizeof lower; ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  int kind = OUTPUT_GIF;
  if (std::strstr(lower, ".bmp")) kind = OUTPUT_BMP;
  else if (std::strstr(lower, ".jpg") || std::strstr(lower, ".jpeg")) kind = OUTPUT_JPG;
  else if (std::strstr(lower, ".png")) kind = OUTPUT_PNG;
  desc->oOutputDesc.iOutputKind = kind;
}
