// The material page's commands: single values into the current material with a new
// thumbnail, the texture and opacity-map pictures, the apply ("update1"), the model's own
// material ("update2"), removal, reset and the apply of the selected gallery item.
#include <cstring>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "scene/file_routines.h"
#include "scene/material_routines.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

// Turns the material page's command ids into changes of the one shared g_currentMaterial.
// MaterialEffectCommand first looks an id up in kValueSlots and stores its value through
// StoreValue; the remaining ids go through its switch. RenderPageThumbnail is called after the
// store, so that the picture follows the change. The gallery helpers accept a missing gallery,
// browser or frame and fall back to a count of zero or to an open without a file.
constexpr float kByteToUnit = 1.0f / 255.0f;

MaterialRecord& Material() { return g_currentMaterial; }

int Low16(int word) { return word & 0xFFFF; }
int High16(int word) { return (word >> 16) & 0xFFFF; }
// Works on unsigned values so that the other half stays untouched: 0x00020001 with value 5 becomes
// 0x00020005. The mask keeps a negative value from spilling into the upper half, so -1 is stored
// as 0xFFFF.
int WithLow16(int word, int value) { return static_cast<int>((static_cast<unsigned>(word) & 0xFFFF0000u) | (value & 0xFFFF)); }
int WithHigh16(int word, int value) {
  return static_cast<int>((static_cast<unsigned>(word) & 0xFFFFu) | (static_cast<unsigned>(value & 0xFFFF) << 16));
}

// Where a single value goes: a float, or one 16-bit half of a packed word.
struct ValueSlot {
  int id;
  // Exactly one of real and word is set in an entry. StoreValue tests real first and otherwise
  // uses word without a further check.
  float MaterialRecord::* real;
  int32_t MaterialRecord::* word;
  // Chooses the upper half of word; it has no meaning for a float entry.
  bool high;
};

const ValueSlot kValueSlots[] = {
    {0x10000436, &MaterialRecord::fSpecular, nullptr, false},
    {0x10000437, &MaterialRecord::fGloss, nullptr, false},
    {0x10000438, nullptr, &MaterialRecord::iMapRepeat, false},
    {0x10000439, nullptr, &MaterialRecord::iMapRepeat, true},
    {0x1000043a, nullptr, &MaterialRecord::iMapScale, false},
    {0x1000043b, nullptr, &MaterialRecord::iMapScale, true},
    {0x1000043c, nullptr, &MaterialRecord::iMapOffset, false},
    {0x1000043d, nullptr, &MaterialRecord::iMapOffset, true},
    {0x10000440, &MaterialRecord::fOpacity, nullptr, false},
};

// Null means the id is not a single value, which sends MaterialEffectCommand on to its switch.
const ValueSlot* SlotOf(int id) {
  for (const ValueSlot& slot : kValueSlots)
    if (slot.id == id) return &slot;
  return nullptr;
}

// Stores `value`; true when it differs from what was stored (float or 16-bit comparison).
bool StoreValue(const ValueSlot& slot, int value) {
  MaterialRecord& m = Material();
  if (slot.real) {
    const float before = m.*slot.real;
    m.*slot.real = static_cast<float>(value);
    // Compares after the conversion to float, so before and after have the same type and rounding.
    return before != m.*slot.real;
  }
  int32_t& word = m.*slot.word;
  const int before = slot.high ? High16(word) : Low16(word);
  word = slot.high ? WithHigh16(word, value) : WithLow16(word, value);
  // The new value is masked like the stored one. Without the mask, -1 would differ from a stored
  // 0xFFFF each time and count as a change.
  return before != (value & 0xFFFF);
}

void StoreColor(int colorRef) {
  float* rgb = Material().fColor;
  rgb[0] = static_cast<float>(colorRef & 0xff) * kByteToUnit;
  rgb[1] = static_cast<float>((colorRef >> 8) & 0xff) * kByteToUnit;
  rgb[2] = static_cast<float>((colorRef >> 16) & 0xff) * kByteToUnit;
}

// Entries in the browser's selected group, or 0 when the gallery, browser or frame is missing or
// the count cannot be read. The gallery is asked with the browser's group index plus one.
int MaterialGroupEntries(CMainFrame* frame) {
  CGallery* gallery = g_pGalleries[PAGE_MATERIAL];
  CGalleryBrowser* browser = frame ? frame->browsers[PAGE_MATERIAL] : nullptr;
  int count = 0;
  if (!gallery || !browser || !gallery->GetEntryCount(browser->GetSelectedGroup() + 1, &count)) return 0;
  return count;
}

// The selected material item opened as the material; without one the page's own values.
void OpenSelectedMaterial(CMainFrame* frame) {
  CGallery* gallery = g_pGalleries[PAGE_MATERIAL];
  CGalleryBrowser* browser = frame ? frame->browsers[PAGE_MATERIAL] : nullptr;
  char file[256] = "";
  if (gallery && browser &&
      gallery->GetEntry(browser->GetSelectedGroup() + 1, frame->selectedEntry[PAGE_MATERIAL], nullptr, file, nullptr,
                        nullptr))
    OpenFileByKind(OPEN_MATERIAL, ".\\", file);
  else
    OpenFileByKind(OPEN_MATERIAL, nullptr, nullptr);
}

// The picture chosen for `which` (1 texture, 2 opacity map) as a relative path in `out`; false
// when nothing was chosen or the path does not fit its field, which is refused rather than cut.
bool ChoosePicture(CMainFrame* frame, int titleId, char (&out)[128]) {
  char title[256] = "";
  LoadResString(titleId, title, sizeof title);
  const char* chosen = ChooseImageFile(title, 1);
  if (!chosen) return false;
  frame->RepaintAll();
  const char* relative = MakeRelativePath(chosen);
  // The terminator needs a place too, so 127 characters is the longest path for a field of 128.
  // This test is what makes the unchecked strcpy below fit, and on refusal `out` keeps its old
  // text.
  if (!relative || !*relative || std::strlen(relative) >= sizeof out) {
    DebugTrace("picture path does not fit: %s", chosen);
    return false;
  }
  std::strcpy(out, relative);
  return true;
}

// Moves all nine panel values into the material, then opens the selected item. Without the panel
// nothing is read and `changed` stays false.
void Update1(CMainFrame* frame) {
  bool changed = false;
  if (g_pAdMaterial) {
    int values[9] = {};
    g_pAdMaterial->GetValues(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6],
                             &values[7], &values[8]);
    // GetValues order: specular, gloss, repeat X/Y, scale X/Y, offset X/Y, opacity.
    const int order[9] = {0x10000436, 0x10000437, 0x10000438, 0x10000439, 0x1000043a,
                          0x1000043b, 0x1000043c, 0x1000043d, 0x10000440};
    // StoreValue stands left of || on purpose: the other way round, the first change would stop
    // the remaining values from being stored. SlotOf is used without a null test, so each id in
    // `order` must also be in kValueSlots.
    for (int i = 0; i < 9; ++i) changed = StoreValue(*SlotOf(order[i]), values[i]) || changed;
  }
  OpenSelectedMaterial(frame);
  if (changed) RenderPageThumbnail(PAGE_MATERIAL);
  InvalidateDisplay();
}

// Only modes 1 and 2 are accepted; another value leaves the material as it was.
void OpacityMode(int value) {
  MaterialRecord& m = Material();
  if (value == 1) {
    m.iOpacityMode = 1;
    RenderPageThumbnail(PAGE_MATERIAL);
  } else if (value == 2) {
    m.iOpacityMode = 2;
    if (m.szOpacityMapPath[0]) {
      if (g_pAdMaterial) g_pAdMaterial->SetTexturePicture(m.szOpacityMapPath, 2);
      RenderPageThumbnail(PAGE_MATERIAL);
    } else if (g_pAdMaterial) {
      // Mode 2 without a map is stored all the same, but the panel's picture is emptied and no
      // thumbnail is rendered.
      g_pAdMaterial->SetTexturePicture(nullptr, 2);
    }
  }
}

}  // namespace

// Returns 1 for every id, unknown ones included, so the result does not tell whether anything was
// done.
int MaterialEffectCommand(CMainFrame* frame, int id, LPARAM lParam) {
  const int value = static_cast<int>(lParam);
  MaterialRecord& m = Material();
  if (const ValueSlot* slot = SlotOf(id)) {
    StoreValue(*slot, value);
    RenderPageThumbnail(PAGE_MATERIAL);
    return 1;
  }
  switch (id) {
    case 0x10000430:
      // The section is told whether the selected group has entries. This command then also opens
      // the selected material, while 0x10000445 does the reset alone.
      ResetMaterialSection(MaterialGroupEntries(frame) > 0 ? 1 : 0);
      OpenSelectedMaterial(frame);
      return 1;
    case 0x10000432: StoreColor(value); RenderPageThumbnail(PAGE_MATERIAL); return 1;
    case 0x10000433:
      SyncPageFromDesc(frame->currentPage, 0);
      RenderPageThumbnail(PAGE_MATERIAL);
      return 1;
    case 0x10000435: m.iMapCoord = value; RenderPageThumbnail(PAGE_MATERIAL); return 1;
    case 0x1000043e: Update1(frame); return 1;
    case 0x1000043f: TakeModelMaterial(); return 1;
    case 0x10000441: RemoveMaterial(); return 1;
    case 0x10000442:
      // The path is written straight into the material. A cancelled or refused choice leaves the
      // old path, switch and thumbnail alone.
      if (!ChoosePicture(frame, resources::IDS_TITLE_TEXTURE, m.szTexturePath)) return 1;
      if (g_pAdMaterial) g_pAdMaterial->SetTexturePicture(m.szTexturePath, 1);
      g_textureSwitch = 1;
      RenderPageThumbnail(PAGE_MATERIAL);
      return 1;
    case 0x10000443: OpacityMode(value); return 1;
    case 0x10000444:
      if (!ChoosePicture(frame, resources::IDS_TITLE_OPACITY_MAP, m.szOpacityMapPath)) return 1;
      // Choosing a map also selects the map mode, so the user need not send 0x10000443 as well.
      m.iOpacityMode = 2;
      if (g_pAdMaterial) g_pAdMaterial->SetTexturePicture(m.szOpacityMapPath, 2);
      RenderPageThumbnail(PAGE_MATERIAL);
      return 1;
    case 0x10000445: ResetMaterialSection(MaterialGroupEntries(frame) > 0 ? 1 : 0); return 1;
    case 0x10000446: g_textureSwitch = value != 0 ? 1 : 0; RenderPageThumbnail(PAGE_MATERIAL); return 1;
    case 0x10000482: ApplyEffectItem(frame); return 1;
    default: return 1;
  }
}
