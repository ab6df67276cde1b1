/*
 * Switches the current style to one of eight sketch texture sets by rebuilding four file paths,
 * pointing entries 3 to 6 at them and recording the set number. The table copy comes last so that
 * it holds the finished style.
 */
#include <cstdio>
#include <cstring>

#include "effects/style_commands.h"
#include "effects/style_host.h"
#include "scene/path_reference.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"

namespace {

constexpr int kFirstTextureEntry = 3;

int32_t* StyleInts(StyleRecord& style) { return reinterpret_cast<int32_t*>(&style); }

}  // namespace

int SketchSetOf(const StyleRecord& style) {
  const int set = reinterpret_cast<const int32_t*>(&style)[kSketchSetInt];
  return set >= 1 && set <= 8 ? set : 1;
}

void SetSketchTextureSet(int set) {
  // A project file can hold any number here; only sets A to H have files.
  if (set < 1 || set > 8) set = 1;
  // '@' precedes 'A', so set 2 gives 'B' and the files sketchB0.bmp to sketchB3.bmp.
  const char letter = static_cast<char>('@' + set);
  for (int k = 0; k < 4; ++k) {
    std::snprintf(g_sketchTexturePaths[k], sizeof g_sketchTexturePaths[k], ".\\system\\sketch%c%d.bmp", letter, k);
    g_currentStyle.entries[kFirstTextureEntry + k].value = PathReference(g_sketchTexturePaths[k]);
  }
  StyleInts(g_currentStyle)[kSketchSetInt] = set;
  std::snprintf(g_sketchPreviewPath, sizeof g_sketchPreviewPath, ".\\system\\sketch%cI.bmp", letter);
  ShowSketchPreviewIfOpen(g_sketchPreviewPath);
  StoreStyleInTable();
}
