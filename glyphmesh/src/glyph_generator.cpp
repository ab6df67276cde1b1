#include "glyph_generator.h"

#include <stdexcept>

#include "bevel_profile.h"
#include "bevel_sweep.h"
#include "cap_stage.h"
#include "outline_stage.h"

namespace glyphmesh {

bool GlyphGenerator::Run(bool* internalError) {
  if (internalError) *internalError = false;
  context_.Clear();
  context_.settings = settings_;
  RawOutline outline;
  ReadGlyphOutline(font_, context_.settings, outline);
  context_.advanceA = outline.a;
  context_.advanceB = outline.b;
  context_.advanceC = outline.c;
  if (context_.settings.charCode == 0 || !RunOutlineStage(context_, outline)) return false;

  BevelProfile profile;
  profile.smoothness = context_.settings.smoothness;
  profile.width = 2.0f * context_.settings.bevelWidth;
  profile.depth = context_.settings.depth;
  profile.Build(context_.settings.profileStyle);
  try {
    if (!BevelProfile::IsTube(profile.style)) RunCapStage(context_);
  } catch (const std::invalid_argument&) {
    context_.Clear();
    if (internalError) *internalError = true;
    return false;
  }
  SweepProfile(context_, profile);
  return true;
}

void GlyphGenerator::Release() {
  context_.Clear();
  font_.Release();
}

}  // namespace glyphmesh
