// The animation and background pages' commands: the animation's timing and repeat mode, applying
// an animation item, the animated thumbnail preview, and the background colour, picture,
// placement, tiles and size switches.
#include <cstdint>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "scene/model_updates.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/path_format.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "scene/value_conversions.h"
#include "shell/animation_background_state.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/page_state.h"
#include "shell/text_ids.h"

int g_colourAnimApplied;

namespace {

constexpr int kThumbnailChosen = 0x10000400;
constexpr int kFirstThumbnail = 4;
constexpr int kLastThumbnail = 21;
// Rows 4 to 21 inclusive give these 18 thumbnails, so the three constants must change together.
constexpr int kThumbnailsPerScreen = 18;
constexpr int kEditedTiming = 0x400;
constexpr int kEditedRepeat = 0x800;

using Handler = void (*)(CMainFrame*, LPARAM);

// Without the animation panel every field stays zero, and callers store those zeros in the scene.
AnimationValues PanelValues() {
  AnimationValues v{};
  if (g_pAdAnimation) g_pAdAnimation->GetValues(&v);
  return v;
}

// Returns the child row (4 to 21) of the first pressed thumbnail, not an entry number, or -1 when
// there is no browser or none is pressed.
int PressedThumbnail(CGalleryBrowser* browser) {
  if (!browser) return -1;
  for (int row = kFirstThumbnail; row <= kLastThumbnail; ++row) {
    int on = 0;
    if (browser->GetChildButtonState(row, &on) && on) return row;
  }
  return -1;
}

// The item file of the animation page's selected gallery entry; false when it cannot be read.
bool ReadSelectedAnimation(CMainFrame* frame, char* file) {
  CGallery* gallery = g_pGalleries[PAGE_ANIMATION];
  CGalleryBrowser* browser = frame->browsers[PAGE_ANIMATION];
  // The browser counts groups from 0 and the gallery from 1; without a browser the first group is
  // used.
  const int group = (browser ? browser->GetSelectedGroup() : 0) + 1;
  // The selection is read from the current page's slot, although gallery and group are those of
  // the animation page. A page number out of range falls back to slot 0, which keeps the index
  // inside selectedEntry.
  const int page = frame->currentPage >= 0 && frame->currentPage < kPageCount ? frame->currentPage : 0;
  return gallery && gallery->GetEntry(group, frame->selectedEntry[page], nullptr, file, nullptr, nullptr);
}

void EnableAnimButtons(CMainFrame* frame) {
  if (g_pOpAnimation) g_pOpAnimation->EnableAnimButtons(frame->playerBarShown, g_colourAnimation);
}

void CommitAnimationPanel() {
  if (g_pAdAnimation) g_pAdAnimation->CommitValues();
}

// 0x4ea: the pressed thumbnail is previewed as the gallery browser itself would choose it.
void ThumbnailPreview(CMainFrame* frame, LPARAM on) {
  if (!on) {
    g_animThumbnailPreview = 0;
    if (CGalleryBrowser* browser = frame->browsers[PAGE_ANIMATION]) browser->SetPreviewPlaying(0);
    return;
  }
  g_animThumbnailPreview = 1;
  CGalleryBrowser* browser = frame->browsers[frame->currentPage >= 0 && frame->currentPage < 9 ? frame->currentPage : 0];
  const int row = PressedThumbnail(browser);
  if (row < 0) return;
  // Turns row and screen into a 1-based entry: row 4 on screen 0 gives 1, and row 21 on screen 1
  // gives 21 + 18 - 3 = 36.
  const int entry = row + browser->GetScreen() * kThumbnailsPerScreen - 3;
  if (frame->currentPage >= 0 && frame->currentPage < kPageCount) frame->selectedEntry[frame->currentPage] = entry;
  // The selection is stored first because SendMessage handles the command before it returns. The
  // entry goes in the high half of lParam and the row in the low half, so entry 36 at row 21 is
  // sent as 0x00240015.
  SendMessage(frame->GetHWND(), WM_COMMAND, static_cast<WPARAM>(kThumbnailChosen),
              static_cast<LPARAM>((static_cast<uint32_t>(entry) << 16) | static_cast<uint32_t>(row)));
}

// Playback is stopped before the buttons are set, because their state is taken from frame and
// scene values at that moment. The light tab is then enabled again.
void NoAnimation(CMainFrame* frame, LPARAM) {
  StopAndReset();
  EnableAnimButtons(frame);
  frame->SetChildOn(FC_TAB_LIGHT, 1);
}

void ApplyAnimation(CMainFrame* frame, LPARAM) {
  char file[256] = "";
  if (!ReadSelectedAnimation(frame, file)) {
    ShowResMessage(frame->GetHWND(), resources::IDS_ANIMATION_ITEM_UNREADABLE, resources::IDS_CAPTION_SHELL, MB_OK);
    return;
  }
  // After a colour animation the panel is not committed; the page is synced with 1 instead, and
  // the flag is cleared so that this happens once. Otherwise the panel's edits are committed
  // before the sync.
  if (g_colourAnimApplied) {
    g_colourAnimApplied = 0;
    SyncPageFromDesc(PAGE_ANIMATION, 1);
  } else {
    CommitAnimationPanel();
    SyncPageFromDesc(PAGE_ANIMATION, 0);
  }
  // Only the low byte of the result tells success, so a value such as 0x100 counts as failure and
  // leaves the tab and buttons untouched.
  if (OpenFileByKind(OPEN_ANIMATION, ".\\", file) & 0xFF) {
    frame->UpdateLightTab(file);
    EnableAnimButtons(frame);
  }
}

// Gives up silently when the item cannot be read. Only the first apply in a row syncs with 1, and
// the panel is committed after the sync, the reverse of the order in ApplyAnimation.
void ApplyColourAnimation(CMainFrame* frame, LPARAM) {
  char file[256] = "";
  if (!ReadSelectedAnimation(frame, file)) return;
  if (!g_colourAnimApplied) {
    g_colourAnimApplied = 1;
    SyncPageFromDesc(PAGE_ANIMATION, 1);
  } else {
    SyncPageFromDesc(PAGE_ANIMATION, 0);
  }
  CommitAnimationPanel();
  OpenFileByKind(OPEN_ANIMATION, ".\\", file);
  // Taken after the item is opened, so the start frame control follows the scene as it stands
  // then.
  g_startFrameFlag = HasFFDRoot() ? 1 : 0;
  if (g_pAdAnimation) g_pAdAnimation->EnableStartFrame(g_startFrameFlag);
}

// Stores rate, frame count and start together without restarting playback, unlike the single-value
// commands below.
void AllTiming(CMainFrame*, LPARAM) {
  const AnimationValues v = PanelValues();
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  // Assignment replaces the whole flag word, so a repeat bit set by RepeatMode is dropped here.
  a.iAnmFlags = kEditedTiming;
  a.iFrameRate = v.rate;
  a.iFrameCount = v.frames;
  a.fStartFactor = PercentOf(v.start);
}

void Speed(CMainFrame*, LPARAM) {
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  a.iAnmFlags = kEditedTiming;
  a.fStartFactor = PercentOf(PanelValues().start);
  RestartPlayback();
}

void FrameRate(CMainFrame*, LPARAM) {
  m_oImageDesc.oAnmDesc.iFrameRate = PanelValues().rate;
  RestartPlayback();
}

void FrameCount(CMainFrame*, LPARAM) {
  m_oImageDesc.oAnmDesc.iFrameCount = PanelValues().frames;
  RestartPlayback();
}

void RepeatMode(CMainFrame*, LPARAM) {
  const int item = PanelValues().typeItem;
  AnmDesc& a = m_oImageDesc.oAnmDesc;
  // Items 1 and 2 are stored as they are; any other item, such as 0 or 3, becomes type 0.
  a.iAnimType = item == 1 || item == 2 ? item : 0;
  a.iAnmFlags |= kEditedRepeat;
  RestartPlayback();
}

void ChoosePicture(CMainFrame*, LPARAM) {
  // A low byte of zero ends the command before the page or the preview is touched.
  if (!(OpenChosenFile(5, kPictureFilter, GetResString(resources::IDS_TITLE_BACKGROUND_PICTURE)) & 0xFF)) return;
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  // The size text is shown only when the aspect is kept and the render size is not square, for
  // example 320 x 240.
  if (s.iBgKeepAspect && s.iRenderWidth != s.iRenderHeight) ShowImageSizeText();
  SyncPageFromDesc(PAGE_BACKGROUND, 0);
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
  InvalidateDisplay();
}

// Keep, remove and apply of a background item are the gallery commands of the project family.
void GalleryItem(CMainFrame* frame, LPARAM value, int id) { ProjectCommand(frame, id, value); }
void KeepItem(CMainFrame* frame, LPARAM value) { GalleryItem(frame, value, 0x100004f4); }
void RemoveItem(CMainFrame* frame, LPARAM value) { GalleryItem(frame, value, 0x100004f5); }
void ApplyItem(CMainFrame* frame, LPARAM value) { GalleryItem(frame, value, 0x100004f6); }

// Replaces the low 16 bits of the placement word and keeps the high ones. An item outside 0 to 2
// changes nothing, yet the background is still rendered.
void Placement(CMainFrame*, LPARAM item) {
  static const int kPlacements[3] = {BG_STRETCH, BG_CENTER, BG_TILE};
  int32_t& word = m_oImageDesc.oSceneDesc.iBgPlacement;
  if (item >= 0 && item < 3)
    word = static_cast<int32_t>((static_cast<uint32_t>(word) & 0xFFFF0000u) | static_cast<uint32_t>(kPlacements[item]));
  RenderOrShowBackground(1);
}

void Colour(CMainFrame*, LPARAM value) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  // The picture path is emptied before rendering, so the scene no longer names a picture when the
  // colour is drawn.
  s.szBgImagePath[0] = '\0';
  ColorRefToFloats(static_cast<COLORREF>(value), s.fBgColor);
  RenderOrShowBackground(1);
  InvalidateDisplay();
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(0, 1);
}

void PictureSize(CMainFrame*, LPARAM on) { m_oImageDesc.oSceneDesc.iBgPictureSize = static_cast<int32_t>(on); }

void KeepAspect(CMainFrame*, LPARAM on) {
  m_oImageDesc.oSceneDesc.iBgKeepAspect = static_cast<int32_t>(on);
  // Switching the option off resets the ratio to 1; switching it on leaves the ratio as it was.
  if (!on) g_bgAspect = 1.0f;
}

// The low (across) or high (down) half of the tiles word; a render only when it changed.
void Tiles(LPARAM value, int shift) {
  int32_t& word = m_oImageDesc.oSceneDesc.iBgTiles;
  const uint32_t mask = 0xFFFFu << shift;
  // Clears one half and inserts the low 16 bits of value: 0x00020003 with value 5 and shift 16
  // becomes 0x00050003.
  const uint32_t next = (static_cast<uint32_t>(word) & ~mask) | ((static_cast<uint32_t>(value) & 0xFFFFu) << shift);
  if (next == static_cast<uint32_t>(word)) return;
  word = static_cast<int32_t>(next);
  RenderOrShowBackground(1);
}
void TilesAcross(CMainFrame*, LPARAM value) { Tiles(value, 0); }
void TilesDown(CMainFrame*, LPARAM value) { Tiles(value, 16); }

// Zero restores the path from g_bgImageCopy and renders; any other value empties the path without
// rendering, so the picture shown stays until something else redraws it.
void PictureSwitch(CMainFrame*, LPARAM value) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  if (value == 0) {
    FormatPath(s.szBgImagePath, "%s", g_bgImageCopy);
    RenderOrShowBackground(0);
  } else {
    s.szBgImagePath[0] = '\0';
  }
}

struct CommandEntry {
  int id;
  Handler handler;
};

// Ids are matched exactly, so the gaps 0x100004fd and 0x100004fe run no handler.
const CommandEntry kCommands[] = {
    {0x100004ea, ThumbnailPreview}, {0x100004eb, NoAnimation}, {0x100004ec, ApplyAnimation},
    {0x100004ed, ApplyColourAnimation}, {0x100004ee, Speed},   {0x100004ef, FrameRate},
    {0x100004f0, FrameCount},       {0x100004f1, RepeatMode},  {0x100004f2, AllTiming},
    {0x100004f3, ChoosePicture},    {0x100004f4, KeepItem},    {0x100004f5, RemoveItem},
    {0x100004f6, ApplyItem},        {0x100004f7, Placement},   {0x100004f8, Colour},
    {0x100004f9, PictureSize},      {0x100004fa, KeepAspect},  {0x100004fb, TilesAcross},
    {0x100004fc, TilesDown},        {0x100004ff, PictureSwitch},
};

}  // namespace

// Returns 1 even for an id that is not in the table, so this family never reports an early end to
// the dispatcher.
int AnimationBackgroundCommand(CMainFrame* frame, int id, LPARAM value) {
  for (const CommandEntry& entry : kCommands)
    if (entry.id == id) entry.handler(frame, value);
  return 1;
}
