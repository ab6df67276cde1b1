// The main window's effect commands.
#include "effects/ad_effect.h"
#include "effects/apply_style.h"
#include "effects/style_commands.h"
#include "panels/page_objects.h"
#include "scene/studio_state.h"

namespace {

constexpr int kValueMask = 0xffffff;  // PARAM_CONTROL_FLAG and the id bits dropped

// Set while an item apply commits the typed values: they only go into the current style.
bool g_committingTypedValues = false;

}  // namespace

int SketchSetDialog();

int EffectCommand(int id, int value) {
  if (id < kFirstStyleCommand || id > kLastStyleCommand) return 0;
  if (id == kSketchSetCommand) {
    SketchSetDialog();
    return 1;
  }
  if (id == kBumpSwitchCommand) {
    g_bumpEnabled = value != 0;
  } else {
    ApplyStyleCommand(id, value & kValueMask);
  }
  if (!g_committingTypedValues) ApplyCurrentStyle(1);
  return 1;
}

void CommitTypedStyleValues() {
  if (!g_pAdEffect) return;
  g_committingTypedValues = true;
  g_pAdEffect->GetStyleValues();
  g_committingTypedValues = false;
}
