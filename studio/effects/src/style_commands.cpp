/*
 * Applies panel commands to the current style and resets it to the engine's defaults.
 * ApplyStyleCommand looks the id up, encodes the value into an entry of g_currentStyle or hands it
 * to a helper, then copies the style into the table slot of the selected effect. Edits therefore
 * happen in g_currentStyle first, and the table follows.
 */
#include "effects/style_commands.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "effects/style_host.h"
#include "engine/pictor2.h"
#include "scene/page_sync.h"
#include "scene/path_reference.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "style_command_table.h"

namespace {

constexpr int kEffectPage = 5;

float AsFloat(int32_t bits) { return std::bit_cast<float>(bits); }

// Cuts the text to fit and always terminates it. size must be at least 1, because size - 1 would
// wrap at zero.
void CopyPath(char* to, size_t size, const char* from) {
  const size_t n = std::min(std::strlen(from), size - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void ChooseBumpImage() {
  char path[kPathSize] = {};
  // No file chosen leaves the path, the entry and the bump switch as they were.
  if (!ChooseBumpImageFile(path, sizeof path)) return;
  CopyPath(g_bumpMapPath, sizeof g_bumpMapPath, path);
  g_currentStyle.entries[6].value = PathReference(g_bumpMapPath);
  ShowChosenBumpImage(g_bumpMapPath);
  g_bumpEnabled = 1;
  CopyPath(m_oImageDesc.oSceneDesc.szBumpPath, sizeof m_oImageDesc.oSceneDesc.szBumpPath, g_bumpMapPath);
  CopyPath(g_bumpChosenPath, sizeof g_bumpChosenPath, g_bumpMapPath);
}

void SetReflection(int on) {
  g_currentStyle.entries[4].value = on ? 1 : 0;
  if (on) {
    CopyPath(g_reflectionMapPath, sizeof g_reflectionMapPath, kReflectionMap);
  } else {
    // Switching off empties the path, and entry 7 is then referenced again from the emptied
    // buffer.
    g_reflectionMapPath[0] = '\0';
  }
  g_currentStyle.entries[7].value = PathReference(g_reflectionMapPath);
}

}  // namespace

void ScaleToParameterRange(ParameterEntry* entry, float f) {
  const float low = AsFloat(entry->minimum);
  const float high = AsFloat(entry->maximum);
  // lerp keeps both ends exact: 100 % is the maximum itself, not one rounding below it.
  entry->value = std::bit_cast<int32_t>(std::lerp(low, high, f));
}

int PercentOfParameterRange(const ParameterEntry& entry) {
  const float low = AsFloat(entry.minimum);
  const float high = AsFloat(entry.maximum);
  // An empty range would divide by zero.
  if (high == low) return 0;
  // The cast truncates, so the small addition lifts a result such as 28.99999 to 29 instead of 28.
  // With a range of 2 to 6, a value of 3 gives 25.
  return static_cast<int>((AsFloat(entry.value) - low) / (high - low) * 100.0f + 0.001f);
}

void StoreStyleInTable() {
  const int n = SelectedEffectEntry();
  // With no valid selection the edit stays in g_currentStyle alone.
  if (n >= 0 && n < kStyleTableSize) g_styleTable[n] = g_currentStyle;
}

void ApplyStyleCommand(int id, int value) {
  const StyleCommand* command = FindStyleCommand(id);
  if (!command) return;
  ParameterEntry& entry = g_currentStyle.entries[command->entry];
  switch (command->encoding) {
    case StyleEncoding::Percent:
      ScaleToParameterRange(&entry, static_cast<float>(value) * 0.01f);
      break;
    case StyleEncoding::Colour:
      entry.value = SwapRedBlue(value);
      break;
    case StyleEncoding::Plain:
      entry.value = value;
      break;
    case StyleEncoding::Switch:
      entry.value = value != 0;
      break;
    case StyleEncoding::LineWidth:
      entry.value = value + 1;
      break;
    case StyleEncoding::Reflection:
      SetReflection(value != 0);
      break;
    case StyleEncoding::ChooseBump:
      ChooseBumpImage();
      break;
    case StyleEncoding::SketchSet:
      SetSketchTextureSet(value);
      break;
    case StyleEncoding::Ignore:
      // Returns instead of breaking, so the table is not written.
      return;
    case StyleEncoding::Reset:
      ResetCurrentStyle();
      break;
  }
  StoreStyleInTable();
}

void ResetCurrentStyle() {
  static ImageDesc work;
  work = m_oImageDesc;
  SetSceneStyle(&work, &g_currentStyle);
  GetStyleInfo2(g_currentStyle.effectCode, &work, 0);
  // The count indexes a fixed array, so it is held within it. Only values are copied below; each
  // entry keeps its own minimum and maximum.
  const int used = std::clamp(work.oSceneDesc.oStyle.parameterCount, 0, StyleRecord::kMaxEntries);
  for (int k = 0; k < used; ++k) g_currentStyle.entries[k].value = work.oSceneDesc.oStyle.entries[k].defaultValue;
  if (g_currentStyle.effectCode == EFFECT_BUMP) {
    // The loop above has put the engine's default in entry 6, so the bump reference is set again.
    g_currentStyle.entries[6].value = PathReference(g_bumpMapPath);
    CopyPath(g_bumpChosenPath, sizeof g_bumpChosenPath, kDefaultBumpPath);
    g_bumpEnabled = 0;
    CopyPath(g_bumpMapPath, sizeof g_bumpMapPath, g_bumpChosenPath);
  }
  StoreStyleInTable();
  SyncPageFromDesc(kEffectPage, 0);
}
