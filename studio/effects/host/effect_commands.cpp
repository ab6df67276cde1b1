// The main window's effect commands.
#include "effects/apply_style.h"
#include "effects/style_commands.h"
#include "scene/studio_state.h"

namespace {

constexpr int kValueMask = 0xffffff;  // PARAM_CONTROL_FLAG and the id bits dropped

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
  ApplyCurrentStyle(1);
  return 1;
}
