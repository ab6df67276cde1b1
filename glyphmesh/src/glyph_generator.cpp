#include "glyph_generator.h"

#include <stdexcept>

#include "bevel_profile.h"
#include "bevel_sweep.h"
#include "cap_stage.h"
#include "outline_stage.h"

namespace glyphmesh {

bool BuildGlyphMesh(GlyphContext& context, const RawOutline& outline, bool* internalError) {
  if (internalError) *internalError = false;
  if (context.settings.charCode == 0) return false;
  BevelProfile profile;
  profile.smoothness = context.settings.smoothness;
  profile.width = 2.0f * context.settings.bevelWidth;
  profile.depth = context.settings.depth;
  profile.Build(context.settings.profileStyle);
  // The cap stage replaces the contour points and works their offsets out again.
  if (!RunOutlineStage(context, outline, BevelProfile::IsTube(profile.style))) return false;
  try {
    if (!BevelProfile::IsTube(profile.style)) RunCapStage(context);
  } catch (const std::invalid_argument&) {
    // An inconsistent triangulation: the character is dropped rather than half built.
    context.Clear();
    if (internalError) *internalError = true;
    return false;
  }
  SweepProfile(context, profile);
  return true;
}

bool GlyphGenerator::Run(bool* internalError) {
  context_.Clear();
  context_.settings = settings_;
  try {
    RawOutline outline;
    ReadGlyphOutline(font_, context_.settings, outline);
    context_.advanceA = outline.a;
    context_.advanceB = outline.b;
    context_.advanceC = outline.c;
    return BuildGlyphMesh(context_, outline, internalError);
  } catch (...) {
    // Out of memory or any other failure: the character is dropped, as for a bad cap.
    context_.Clear();
    if (internalError) *internalError = true;
    return false;
  }
}

void GlyphGenerator::Release() {
  context_.Clear();
  font_.Release();
}

}  // namespace glyphmesh
