/*
 * Fills the controls of the studio's pages from the scene record m_oImageDesc and the current
 * material and light records. SyncPageFromDesc picks the page's routine, which converts the stored
 * values to whole control units and hands them to that page's entry in g_pageSetters. Some calls
 * first load the selected gallery item, through a scratch copy of the scene, so the controls show
 * that item. Data does not flow one way only: the export sync also writes the output kind and a
 * page flag back into the scene, and several routines update shared globals.
 */
#include "scene/page_sync.h"

#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "page_sync_common.h"
#include "records/record_copy.h"
#include "scene/model_updates.h"
#include "scene/page_setters.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

// Entries can be null, so the routines here test a page's pointer before calling it, or leave that
// to SetRows.
PageSetters g_pageSetters;
int g_gifTransparencyKind;

using page_sync::High16;
using page_sync::Low16;
using page_sync::Trunc;

namespace {

// One numeric row: ParameterId, the value already converted, max, min, step.
struct Row {
  int id;
  int value;
  // Max comes before min, in the order SetParameter takes them: a row ending in 999, -999, 1 runs
  // from -999 to 999 in steps of 1.
  int max;
  int min;
  int step;
};

template <typename Setters>
void SetRows(Setters* setters, std::initializer_list<Row> rows) {
  // Lets callers pass a page pointer without testing it first.
  if (!setters) return;
  for (const Row& r : rows) setters->SetParameter(r.id, r.value, r.max, r.min, r.step);
}

// Rounds halves away from zero, where Trunc alone cuts toward zero: -9.6 becomes -10.1 and then
// -10, and 2.5 becomes 3.
int Nearest(float x) { return x >= 0 ? Trunc(x + 0.5f) : Trunc(x - 0.5f); }

void SyncObjectPage(int detail) {
  // Bit 0x10 of detail shows the values of the drag record instead of the scene's. In the scale
  // rows below, the added 0.01 makes up for float error: 149.999 shows as 150, not 149.
  const AnmDesc& a = (detail & 0x10) ? g_dragDesc.oAnmDesc : m_oImageDesc.oAnmDesc;
  SetRows(g_pageSetters.object, {
      {0x100004df, Trunc(a.fPosition[0]), 999, -999, 1},
      {0x100004e0, Trunc(a.fPosition[1]), 999, -999, 1},
      {0x100004e1, Trunc(a.fPosition[2]), 999, -999, 1},
      {0x100004e5, Trunc(a.fScale[0] * 100 + 0.01f), 999, 1, 1},
      {0x100004e6, Trunc(a.fScale[1] * 100 + 0.01f), 999, 1, 1},
      {0x100004e7, Trunc(a.fScale[2] * 100 + 0.01f), 999, 1, 1},
      {0x100004e2, Trunc(a.fRotation[0]), 360, 0, 1},
      {0x100004e3, Trunc(a.fRotation[1]), 360, 0, 1},
      {0x100004e4, Trunc(a.fRotation[2]), 360, 0, 1},
  });
}

// The selected Material or Light item loaded into g_currentMaterial or g_currentLight.
void LoadSelectedItem(int page) {
  char file[512];
  // Without a usable selection the current material or light stays as it was.
  if (!page_sync::SelectedItemFile(page, file, sizeof file)) return;
  // The model path and render flags are changed on a copy, so the live scene keeps its own.
  RecordCopy scratch(m_oImageDesc);
  SceneDesc& s = scratch->oSceneDesc;
  std::snprintf(s.szModelPath, sizeof s.szModelPath, "%s", file);
  if (page == PAGE_MATERIAL) {
    // A material load replaces the flags outright, while the light branch adds RENDER_LOAD to
    // those already set. In both, GenerateImage2 has to run before the record is read back.
    s.iRenderFlags = RENDER_LOAD;
    GenerateImage2(&scratch.get());
    GetSceneMaterial(&g_currentMaterial, &s);
  } else {
    s.iRenderFlags |= RENDER_LOAD;
    GenerateImage2(&scratch.get());
    GetSceneLight(&g_currentLight, &scratch.get());
  }
}

void SyncMaterialPage(int detail) {
  // Runs before the page test, so g_currentMaterial is refreshed even when there is no page to
  // fill.
  if (detail) LoadSelectedItem(PAGE_MATERIAL);
  MaterialPageSetters* page = g_pageSetters.material;
  if (!page) return;
  const MaterialRecord& m = g_currentMaterial;
  // Repeat, scale and offset each pack two values in one integer: 0x00030002 gives 2 from the low
  // half and 3 from the high half.
  SetRows(page, {
      {0x10000427, Trunc(m.fSpecular), 100, 0, 1},
      {0x10000428, Trunc(m.fGloss), 100, 1, 1},
      {0x10000429, Low16(m.iMapRepeat), 8, 1, 1},
      {0x1000042a, High16(m.iMapRepeat), 8, 1, 1},
      {0x1000042c, Low16(m.iMapScale), 8, 1, 1},
      {0x1000042d, High16(m.iMapScale), 8, 1, 1},
      {0x1000042e, Low16(m.iMapOffset), 100, 0, 1},
      {0x1000042f, High16(m.iMapOffset), 100, 0, 1},
      {0x1000042b, Trunc(m.fOpacity), 100, 0, 1},
  });
  page->SetColorAndOpacity(ColorRefOf(m.fColor), m.iMapCoord, m.iOpacityMode);
  g_textureSwitch = m.szTexturePath[0] ? 1 : 0;
  page->SetTexturePicture(g_textureSwitch ? m.szTexturePath : nullptr, 1);
  page->SetTextureOn(g_textureSwitch);
  // Picture slot 2 gets the opacity map in opacity mode 2 and null in the other modes.
  page->SetTexturePicture(m.iOpacityMode == 2 ? m.szOpacityMapPath : nullptr, 2);
}

void SyncAnimationPage(int detail) {
  const AnmDesc& a = m_oImageDesc.oAnmDesc;
  int frames;
  // A nonzero detail reads frame count and start-frame flag from the selected item's file and
  // remembers them. Zero reuses the remembered count and passes it on to the player, so selecting
  // an item leaves g_playerFrameCount alone.
  if (detail) {
    char file[512];
    if (!page_sync::SelectedItemFile(PAGE_ANIMATION, file, sizeof file)) return;
    frames = GetFrameCount2(file);
    g_animItemFrames = frames;
    g_startFrameFlag = HasAnimationTypeCntFile(file, 1) ? 1 : 0;
  } else {
    frames = g_animItemFrames;
    g_playerFrameCount = frames;
    DebugTrace("%d m_oImageDesc.oAnmDesc.iFrameCount = %d", 1903, a.iFrameCount);
  }
  // The factor is shown as a percentage, 0.25 as 25; without the start-frame flag it is fixed at
  // 100.
  const int start = g_startFrameFlag ? Trunc(a.fStartFactor * 100 + 0.001f) : 100;
  if (AnimationPageSetters* page = g_pageSetters.animation) {
    page->EnableStartFrame(g_startFrameFlag);
    page->SetValues(start, frames / 3, a.iFrameRate, a.iAnimType, frames);
  }
}

void SyncBackgroundPage() {
  BackgroundPageSetters* page = g_pageSetters.background;
  if (!page) return;
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  const int color = ColorRefOf(s.fBgColor);
  // Stretch takes precedence if both bits are set; 2 stands for neither.
  const int tile = (s.iBgPlacement & BG_STRETCH) ? 0 : (s.iBgPlacement & BG_CENTER) ? 1 : 2;
  // Tile counts share one integer: 0x00020003 means 3 across and 2 down.
  const int across = Low16(s.iBgTiles), down = High16(s.iBgTiles);
  if (!s.szBgImagePath[0]) {
    page->SetBackground(0x100004fd, color, tile, across, down);
    page->SetColor(color);
  } else {
    page->SetBackground(0x100004fe, color, tile, across, down);
  }
  SetRows(page, {{0x100004e8, across, 20, 1, 1}, {0x100004e9, down, 20, 1, 1}});
  page->SetSizeToggle(8, s.iBgKeepAspect);
  page->SetSizeToggle(7, s.iBgPictureSize);
}

void SyncImageProcPage(int detail) {
  ImageProcPageSetters* page = g_pageSetters.imageProc;
  if (!page) return;
  const ImageDesc& d = m_oImageDesc;
  const ColorColumn& c1 = d.oImageProcDesc.oColumn1;
  const ColorColumn& c2 = d.oImageProcDesc.oColumn2;
  const SceneDesc& s = d.oSceneDesc;
  // Here detail selects a group of controls: 1 and 2 the two colour columns, 3 the glow, 4 the
  // shadow. Other values change nothing.
  switch (detail) {
    case 1:
      // Brightness is stored at nine tenths of the shown value, so a stored 45 shows as 50 and a
      // stored 90 reaches the limit of 100.
      SetRows(page, {{0x1000051f, Nearest(c1.fBrightness * 10 / 9), 100, -100, 1},
                     {0x10000521, c1.iContrast, 10, -10, 1},
                     {0x10000523, Trunc(c1.fHue), 50, -50, 1},
                     {0x10000525, Trunc(c1.fSaturation), 100, -100, 1}});
      break;
    case 2:
      SetRows(page, {{0x10000524, Trunc(c2.fHue), 50, -50, 1},
                     {0x10000526, Trunc(c2.fSaturation), 100, -100, 1},
                     {0x10000520, Nearest(c2.fBrightness * 10 / 9), 100, -100, 1},
                     {0x10000522, c2.iContrast, 10, -10, 1}});
      break;
    case 3:
      SetRows(page, {{0x10000527, Trunc(d.fGlowStrength * 20 + 0.001f), 20, 0, 1},
                     {0x10000528, s.iGlowSize, 20, 1, 1}});
      page->SetEffectColor(0, ColorRefOf(s.fGlowColor), 12);
      page->SetEffectOn(0x10000527, 0, s.iGlowOn);
      break;
    case 4:
      // Offsets are stored around 0.5: 0.3 gives -0.2 * 50 = -10, and 0 to 1 covers the range -25
      // to 25.
      SetRows(page, {{0x10000529, Trunc(s.fShadowBlur * 15 + 0.001f), 15, 0, 1},
                     {0x1000052a, Trunc(s.fShadowOpacity * 100 + 0.001f), 100, 0, 1},
                     // Rounded to the nearest step both ways: truncating a negative offset
                     // showed one step less than the user set (-10 came back as -9).
                     {0x1000052b, Nearest((s.fShadowOffsetX - 0.5f) * 50), 25, -25, 1},
                     {0x1000052c, Nearest((s.fShadowOffsetY - 0.5f) * 50), 25, -25, 1}});
      // Only the low half of iShadowMode counts here; bits above it don't affect the switch.
      page->SetEffectOn(0x10000529, 0, Low16(s.iShadowMode) == 3);
      page->SetEffectColor(0, ColorRefOf(s.fShadowColor), 13);
      break;
    default:
      break;
  }
}

// GIF colour counts in the order of the colour list; any other count is the last item.
constexpr int kGifColorCounts[] = {256, 196, 128, 64, 32, 16, 8, 4};

// Returns the list position: 256 gives 0, 64 gives 3, and an unlisted 100 gives 8, one past the
// table.
int GifColorItem(int count) {
  int item = 0;
  for (int known : kGifColorCounts) {
    if (known == count) return item;
    ++item;
  }
  return item;
}

// Export details: output kind and the frame-range pair of the sub-panel.
struct ExportRow {
  int detail;
  int outputKind;
  int firstId;
  int lastId;
};
constexpr ExportRow kExportRows[] = {
    {1, OUTPUT_GIF, 0x10000467, 0x10000468},
    {2, OUTPUT_BMP, 0x1000046b, 0x1000046c},
    {3, OUTPUT_JPG, 0x1000046d, 0x1000046e},
    {6, OUTPUT_PNG, 0x1000046f, 0x10000470},
};

void SyncExportDetail(int detail) {
  OutputDesc& o = m_oImageDesc.oOutputDesc;
  const int frames = m_oImageDesc.oAnmDesc.iFrameCount;
  for (const ExportRow& row : kExportRows) {
    if (row.detail != detail) continue;
    // Written to the live scene even without a page, so syncing an export panel also selects its
    // output format. A detail that has no row leaves the scene alone.
    o.iOutputKind = row.outputKind;
    ExportPageSetters* page = g_pageSetters.exportPage;
    // Resets the range to the whole animation: first frame 1, last frame equal to the frame count.
    SetRows(page, {{row.firstId, 1, frames, 1, 1}, {row.lastId, frames, frames, 1, 1}});
    if (page && detail == 1) {
      page->SetTransparencyImage(o.szTransImagePath);
      page->SetGifSettings(GifColorItem(o.iGifColors), o.iTransparencyMode, g_gifTransparencyKind, o.szTransImagePath,
                           o.iGifOptions & GIF_OPTIMIZE, (o.iGifOptions & GIF_LOOP) ? 1 : 0);
    }
    // The flag is set here but not cleared; SyncExportPage clears it before it calls in.
    if (detail == 6) o.iExportPageFlag = 1;
  }
}

}  // namespace

int ColorRefOf(const float* rgb) {
  // Builds a Windows COLORREF with red in the lowest byte: {1, 0.5, 0} gives 255, 127 and 0, or
  // 0x00007FFF. Components are expected in 0 to 1; the masks keep a larger one from spilling into
  // the next channel.
  return (Trunc(rgb[0] * 255) & 0xff) | ((Trunc(rgb[1] * 255) & 0xff) << 8) | ((Trunc(rgb[2] * 255) & 0xff) << 16);
}

int StyleEntryPercent(ParameterEntry entry, float scale) {
  float value, minimum, maximum;
  // The entry's fields hold the raw bits of floats, so they are copied bytewise rather than
  // converted as integers.
  std::memcpy(&value, &entry.value, 4);
  std::memcpy(&minimum, &entry.minimum, 4);
  std::memcpy(&maximum, &entry.maximum, 4);
  // Written as a negation so that NaN limits are caught along with an empty range, before the
  // division.
  if (!(maximum > minimum)) return 0;
  // With value 0.5, limits 0 and 2 and scale 100, this gives 25; scale sets the upper end of the
  // result.
  return Trunc((value - minimum) / (maximum - minimum) * scale + 0.001f);
}

int StyleEntryColor(ParameterEntry entry) { return SwapRedBlue(entry.value); }

bool page_sync::SelectedItemFile(int page, char* out, int size) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame || page < 1 || page > 8 || !frame->browsers[page] || !g_pGalleries[page]) return false;
  char file[256] = "";
  // The browser's group index is one lower than the number GetEntry takes.
  if (!g_pGalleries[page]->GetEntry(frame->browsers[page]->GetSelectedGroup() + 1, frame->selectedEntry[page], nullptr,
                                    file, nullptr, nullptr))
    return false;
  int written = std::snprintf(out, static_cast<size_t>(size), "%s\\%s", g_appFolder, file);
  // snprintf returns the length it needed, so a path that doesn't fit is refused rather than used
  // cut off.
  return written > 0 && written < size;
}

// The meaning of how depends on the page: a record bit for the object page, load the selected item
// for material, animation and light, a panel number for image processing and export. Text and
// background ignore it.
void SyncPageFromDesc(int page, int how) {
  switch (page) {
    case PAGE_OBJECT: SyncObjectPage(how); break;
    case PAGE_TEXT: page_sync::SyncTextPage(); break;
    case PAGE_MATERIAL: SyncMaterialPage(how); break;
    case PAGE_EFFECT: page_sync::SyncEffectPage(how); break;
    case PAGE_ANIMATION: SyncAnimationPage(how); break;
    case PAGE_BACKGROUND: SyncBackgroundPage(); break;
    case PAGE_LIGHT:
      // The light record is loaded even while the advanced panel is closed; the controls are
      // filled only when it is open.
      if (how) LoadSelectedItem(PAGE_LIGHT);
      if (g_pMainFrame && g_pMainFrame->advanceOpen[PAGE_LIGHT]) SyncLightPage();
      break;
    case PAGE_IMAGE_PROCESSING: SyncImageProcPage(how); break;
    case PAGE_EXPORT: SyncExportDetail(how); break;
    default: break;
  }
}

void SyncLightPage() {
  LightPageSetters* page = g_pageSetters.light;
  const LightRecord& l = g_currentLight;
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  // Bits 16 to 19 of iLightFlags mark the light whose angles are shown, and the lowest set bit
  // wins: 0x00040000 picks light 2. With none set, light 0 is used.
  int light = 0;
  while (light < 4 && !(l.iLightFlags & (0x10000 << light))) ++light;
  if (light == 4) light = 0;
  SetRows(page, {{0x10000500, Trunc(l.fLightAngle1[light]), 360, 0, 1},
                 {0x10000501, Trunc(l.fLightAngle2[light]), 360, 0, 1},
                 {0x10000502, Trunc(s.fShadowBlur * 15 + 0.001f), 15, 0, 1},
                 {0x10000503, Trunc(s.fShadowOpacity * 100 + 0.001f), 100, 0, 1}});
  if (page) page->SetExtraColor(ColorRefOf(s.fShadowColor));
  // Set before the page test, so the shared shadow mode follows the scene even without a light
  // page.
  g_lightShadowMode = s.iShadowMode;
  if (!page) return;
  // Bits 0 to 3 of iShadowLights and iLightFlags hold one switch per light, separate from the
  // selection bits 16 to 19.
  for (int i = 0; i < 4; ++i)
    page->SetLight((s.iShadowLights >> i) & 1, s.iShadowMode >= 0 ? 1 : 0, (l.iLightFlags >> i) & 1, i,
                   ColorRefOf(l.fLightColor[i]));
}

void SyncExportPage(int detail) {
  // Cleared first because SyncExportDetail sets the flag for detail 6 alone; it would otherwise
  // survive a change to another format.
  m_oImageDesc.oOutputDesc.iExportPageFlag = 0;
  SyncPageFromDesc(PAGE_EXPORT, detail);
}

void ShowImageSizeText() {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  // In custom size mode the user globals replace the scene's render size; 640 and 480 give the
  // caption "640X480".
  const int width = g_customSizeMode ? g_customWidth : s.iRenderWidth;
  const int height = g_customSizeMode ? g_customHeight : s.iRenderHeight;
  std::snprintf(frame->sizeCaption, sizeof frame->sizeCaption, "%dX%d", width, height);
  frame->PictureChild(frame->Child(FC_SIZECOM), 0);
  frame->PictureChild(frame->Child(FC_SIZECOM), 1);
}
