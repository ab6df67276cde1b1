// Chooses the face file for a logical font through fontconfig.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fonts/face_file.h"

namespace platform::fonts {

struct FaceChoice {
  std::shared_ptr<FaceFile> file;
  bool syntheticBold = false;    // the family has no face as heavy as asked
  bool syntheticItalic = false;  // the family has no italic face
};

// Never fails while any scalable face is installed: a missing name falls back to the
// closest TrueType face. Caller holds FontLock().
FaceChoice ResolveFace(const LOGFONTA& logFont, BYTE effectiveCharset);

// A TrueType face that maps `unicode`, closest to the logical font; nullptr when none does.
// Caller holds FontLock().
std::shared_ptr<FaceFile> FallbackFace(const LOGFONTA& logFont, BYTE effectiveCharset, char32_t unicode);

// Every installed TrueType face, grouped by family (families in name order, styles in
// fontconfig order). Caller holds FontLock().
std::vector<std::shared_ptr<FaceFile>> InstalledTrueTypeFaces();

}  // namespace platform::fonts
