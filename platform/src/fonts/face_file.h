// An opened font file face and the facts about it that metrics and enumeration need.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gdi_text.h"

namespace platform::fonts {

// Every FreeType and fontconfig call of the layer runs under this lock.
std::mutex& FontLock();
FT_Library FreeTypeLibrary();

struct FaceFile {
  FT_Face face = nullptr;
  std::string path;
  int index = 0;
  std::string family;
  std::string style;
  std::string fullName;
  int unitsPerEm = 2048;
  int winAscent = 0;   // positive, font units
  int winDescent = 0;  // positive, font units
  int lineGap = 0;     // extra line spacing beyond the win ascent and descent
  int avgCharWidth = 0;
  int maxAdvance = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  bool fixedPitch = false;
  bool symbol = false;     // has a Microsoft symbol cmap: codes map to U+F000 + code
  bool trueType = false;   // quadratic glyf outlines
  BYTE familyBits = FF_DONTCARE;
  int underlinePosition = 0;  // font units, negative below the baseline
  int underlineThickness = 0;
  int strikeoutPosition = 0;
  int strikeoutSize = 0;
  FONTSIGNATURE signature{};
  std::vector<BYTE> charsets;  // charsets the face covers, in enumeration order

  ~FaceFile();
  // Glyph of a character; 0 when the face lacks it.
  UINT glyphFor(char32_t unicode, UINT code) const;
};

// The face of a file, opened once per process; nullptr when FreeType cannot open it.
// Caller holds FontLock().
std::shared_ptr<FaceFile> OpenFaceFile(const std::string& path, int index);

}  // namespace platform::fonts
