// The glyph generator: settings in, the mesh of one character out.
#pragma once

#include "glyph_context.h"
#include "glyph_outline_reader.h"
#include "glyph_settings.h"

namespace glyphmesh {

// Runs the outline, cap and sweep stages on an outline already read (context settings
// set). False when the character has no geometry; `internalError` as for Run.
bool BuildGlyphMesh(GlyphContext& context, const RawOutline& outline, bool* internalError);

class GlyphGenerator {
 public:
  GlyphGenerator() { Reset(); }

  void Reset() { settings_.Reset(); }
  GlyphSettings& settings() { return settings_; }
  const GlyphContext& context() const { return context_; }

  // Frees the previous character, then runs the outline, cap and sweep stages. False when
  // the character has no geometry; `internalError` is set when the cap triangulation hit
  // an inconsistency or anything threw (out of memory) and the character was dropped.
  bool Run(bool* internalError = nullptr);
  // Frees the contour tree, the arrays and the request's font.
  void Release();

 private:
  GlyphSettings settings_{};
  GlyphContext context_;
  OutlineFont font_;
};

}  // namespace glyphmesh
