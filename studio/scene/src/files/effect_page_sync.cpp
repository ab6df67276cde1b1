// The effect page: the selected style loaded or taken from the table, then its values handed
// to the effect panel by one row per effect code.
#include <cstdio>

#include "page_sync_common.h"
#include "scene/page_setters.h"
#include "scene/page_sync.h"
#include "scene/path_reference.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// One call: V a percentage value, K a colour, T a toggle with an entry's value, or the
// special rows of the table.
enum CallKind { V, K, T, UNSCALED, PHONG_DEPTH, BUMP_SWITCH, BUMP_IMAGE, SKETCH_PREVIEW };

// For BUMP_SWITCH, BUMP_IMAGE and SKETCH_PREVIEW the entry is just a filler 0, as Run takes their
// values from globals. For the other kinds it indexes StyleRecord::entries, so it must fit the
// style named by the row.
struct Call {
  CallKind kind;
  int id;
  int entry;
};

// The widest row fills eight of the nine slots. Unused slots are zero, which reads as kind V with
// id 0, so a loop must stop at count and not at the array's end.
struct StyleRow {
  EffectCode code;
  Call calls[9];
  int count;
};

// The rows end where count says.
const StyleRow kStyleRows[] = {
    {0x10000, {{V, 0x10000453, 2}, {K, 0x1000047a, 1}}, 2},
    {0x10001, {{V, 0x1000044c, 1}, {K, 0x10000471, 2}}, 2},
    {0x10002, {{V, 0x1000045d, 0}, {V, 0x1000045e, 1}, {V, 0x1000045f, 3}, {K, 0x1000047d, 5}, {T, 0x1000045d, 4}}, 5},
    {0x10003, {{V, 0x10000460, 0}, {K, 0x1000047e, 2}, {T, 0x10000460, 1}}, 3},
    {0x10004, {{V, 0x10000461, 0}}, 1},
    {0x10005, {{K, 0x10000481, 1}}, 1},
    {0x10006, {{V, 0x10000462, 0}, {V, 0x10000463, 1}, {V, 0x10000464, 2}}, 3},
    {0x10007, {{V, 0x1000044d, 2}, {K, 0x10000472, 1}, {K, 0x10000473, 4}}, 3},
    {0x10008, {{V, 0x1000044e, 4}, {V, 0x1000044f, 6}, {K, 0x10000474, 1}, {K, 0x10000475, 2}, {K, 0x10000476, 3}}, 5},
    {0x10009, {{V, 0x10000455, 2}, {K, 0x1000047c, 1}}, 2},
    {0x1000a, {{V, 0x10000454, 2}, {K, 0x1000047b, 1}}, 2},
    {0x1000b, {{UNSCALED, 0x10000452, 2}, {K, 0x10000479, 1}}, 2},
    {0x1000c, {{V, 0x10000451, 2}, {K, 0x10000478, 1}}, 2},
    {0x1000d, {{UNSCALED, 0x10000450, 2}, {K, 0x10000477, 1}}, 2},
    {0x10010, {{V, 0x10000466, 2}, {K, 0x10000480, 1}}, 2},
    {0x10011, {{V, 0x10000465, 2}, {K, 0x1000047f, 1}, {SKETCH_PREVIEW, 0, 0}}, 3},
    {0x20000, {{V, 0x10000448, 0}, {V, 0x10000447, 1}, {PHONG_DEPTH, 0x10000449, 3}}, 3},
    {0x20001, {{V, 0x10000458, 2}, {T, 0x10000458, 4}}, 2},
    {0x20002, {{V, 0x10000459, 2}, {T, 0x10000459, 4}}, 2},
    {0x20003, {{V, 0x1000045a, 2}, {T, 0x1000045a, 4}}, 2},
    {0x20004, {{V, 0x1000045b, 4}}, 1},
    {0x20005, {{V, 0x1000045c, 4}}, 1},
    {0x20006,
     {{V, 0x10000448, 0},
      {V, 0x10000447, 1},
      {PHONG_DEPTH, 0x10000449, 3},
      {T, 0x1000044a, 7},
      {V, 0x10000456, 5},
      {V, 0x10000457, 4},
      {BUMP_SWITCH, 0x1000044b, 0},
      {BUMP_IMAGE, 0, 0}},
     8},
};

// A missing frame or a selection outside the table gives entry 0, so the result can index
// g_styleTable without a further check.
int SelectedEffectEntry() {
  int entry = g_pMainFrame ? g_pMainFrame->selectedEntry[PAGE_EFFECT] : 0;
  return entry >= 0 && entry < kStyleTableSize ? entry : 0;
}

// Points the style's file references at the studio's path buffers.
void PointFileReferences(StyleRecord& style, EffectPageSetters* page) {
  // Both the value and its default get the handle, so the two name the same path buffer.
  auto point = [&style](int entry, int32_t handle) {
    style.entries[entry].value = handle;
    style.entries[entry].defaultValue = handle;
  };
  // The entry that holds a file reference differs by style: 6 for bump, 7 for the three metals,
  // and 3 to 6 for the four sketch textures. Other styles keep their entries as loaded.
  switch (style.effectCode) {
    case EFFECT_BUMP: point(6, PathReference(g_bumpMapPath)); break;
    case EFFECT_GOLD:
    case EFFECT_SILVER:
    case EFFECT_COPPER: point(7, PathReference(g_reflectionMapPath)); break;
    case EFFECT_SKETCH_TOON:
      for (int k = 0; k < 4; ++k) point(3 + k, PathReference(g_sketchTexturePaths[k]));
      page->SetSketchTextureSet(1);
      break;
    default: break;
  }
}

// Turns one table call into one setter call on the panel. V scales the entry to a percentage, K
// also passes a width taken from entry 0, and the special kinds read the bump and sketch globals
// instead of the record.
void Run(EffectPageSetters* page, const Call& call, const StyleRecord& style) {
  const ParameterEntry& e = style.entries[call.entry];
  // The width is one less than the value stored in entry 0: a stored 3 is passed as 2. Only K uses
  // it.
  const int lineWidth = style.entries[0].value - 1;
  switch (call.kind) {
    case V: page->SetStyleValue(call.id, StyleEntryPercent(e, 100.0f), 100, 0, 1); break;
    case K: page->SetStyleColor(call.id, StyleEntryColor(e), lineWidth); break;
    case T: page->SetStyleToggle(call.id, e.value); break;
    // The raw value goes out with the entry's own maximum and minimum, where V uses a fixed range
    // of 0 to 100.
    case UNSCALED: page->SetStyleValue(call.id, e.value, e.maximum, e.minimum, 1); break;
    // Scaled as V is, but the range starts at 1 instead of 0.
    case PHONG_DEPTH: page->SetStyleValue(call.id, StyleEntryPercent(e, 100.0f), 100, 1, 1); break;
    case BUMP_SWITCH: page->SetStyleToggle(call.id, g_bumpEnabled); break;
    // The map path in use wins; the chosen path stands in only while the first is empty.
    case BUMP_IMAGE: page->SetBumpImage(g_bumpMapPath[0] ? g_bumpMapPath : g_bumpChosenPath); break;
    case SKETCH_PREVIEW:
      if (g_sketchPreviewPath[0]) page->SetSketchPreview(g_sketchPreviewPath);
      break;
  }
}

}  // namespace

// With detail set, the selected item's file is read into the table and the current style; without
// it, the table's entry becomes the current style. Either way the panel is then filled from
// g_currentStyle.
void page_sync::SyncEffectPage(int detail) {
  EffectPageSetters* page = g_pageSetters.effect;
  const int entry = SelectedEffectEntry();
  if (detail) {
    char file[512];
    if (!page || !SelectedItemFile(PAGE_EFFECT, file, sizeof file)) return;
    // Loading into a local record means that a failed load returns with g_currentStyle and the
    // table entry unchanged.
    StyleRecord loaded{};
    if (!(page->LoadStyleRecord(file, &loaded) & 0xff)) return;
    // Must come before the two copies below, so that the current style and the table entry both
    // carry the studio's path handles.
    PointFileReferences(loaded, page);
    g_currentStyle = loaded;
    g_styleTable[entry] = loaded;
  } else {
    g_currentStyle = g_styleTable[entry];
  }
  // Without a panel the current style has still been taken from the table; only the setter calls
  // are left out.
  if (!page) return;
  for (const StyleRow& row : kStyleRows) {
    if (row.code != g_currentStyle.effectCode) continue;
    for (int i = 0; i < row.count; ++i) Run(page, row.calls[i], g_currentStyle);
  }
}
