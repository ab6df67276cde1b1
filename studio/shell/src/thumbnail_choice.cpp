// A thumbnail chosen in the current page's browser, and the Advance panels opened or closed.
#include <strings.h>

#include <string>

#include "effects/ad_effect.h"
#include "effects/style_commands.h"
#include "gallery/gallery_browser.h"
#include "gallery/text_gallery_browser.h"
#include "panels/page_objects.h"
#include "shell/page_state.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/startup_checks.h"

namespace {

// The last object-animation preview: its gallery key and the model it was made for.
int g_lastPreviewKey = -1;
std::string g_lastPreviewModel;

// Reuses the GIF already made when the same entry is chosen again for the same model; otherwise
// the preview is rendered anew. The key packs group and entry: group 2, entry 5 gives 0x30005.
void PreviewAnimation(CMainFrame* frame, int group, int entry, LPARAM value) {
  int key = ((group + 1) << 16) | entry;
  const char* model = m_oImageDesc.oSceneDesc.szModelPath;
  CGalleryBrowser* browser = frame->browsers[6];
  if (key == g_lastPreviewKey && !strcasecmp(model, g_lastPreviewModel.c_str()) && browser) {
    // The preview slot is the chosen thumbnail's, whatever screen shows it.
    std::string made = std::string(g_tempFolder) + "$$ObjAnmPre$$.gif";
    browser->LoadAnimatedThumbnail(made.c_str(), static_cast<int>(LOWORD(value)));
    return;
  }
  PreviewObjectAnimation(static_cast<int>(value));
  if (key != g_lastPreviewKey) {
    g_lastPreviewKey = key;
    g_lastPreviewModel = model;
  }
}

}  // namespace

// Records the choice and brings the page up to date with it. A page outside 1 to 8 is ignored. The
// change flag is set if the entry or group differs from the last one, or if a resync was
// requested, so it must be computed before those records are overwritten.
void ThumbnailChosen(CMainFrame* frame, LPARAM value) {
  int entry = HIWORD(value);
  int page = frame->currentPage;
  int changed = 0;
  if (page == 3) {
    // Page 3 has its own browser and selection slot; the other pages use the arrays indexed by
    // page.
    int group = frame->textBrowser ? frame->textBrowser->GetGroup() : 0;
    changed = frame->selectedEntry[kTextSelectionSlot] != entry || g_pageResync[3] || group + 1 != g_pageLastGroup[3];
    frame->selectedEntry[kTextSelectionSlot] = entry;
    g_pageResync[3] = 0;
    g_pageLastGroup[3] = group + 1;
    g_pageShowsDesc[3] = 0;
  } else if (page >= 1 && page <= 8) {
    CGalleryBrowser* browser = frame->browsers[page];
    int group = browser ? browser->GetSelectedGroup() : 0;
    changed = frame->selectedEntry[page] != entry || g_pageResync[page] || group + 1 != g_pageLastGroup[page];
    frame->selectedEntry[page] = entry;
    if (page == 5 && g_styleModified && entry >= 0 && entry <= GetGalleryItemCount(5)) {
      // A style already marked as modified is passed on as unchanged, even if the selection moved.
      // The mark is tested before it is set, so the first choice keeps its result.
      if (g_styleModified[entry]) changed = 0;
      g_styleModified[entry] = 1;
    }
    g_pageResync[page] = 0;
    g_pageLastGroup[page] = group + 1;
    g_pageShowsDesc[page] = 0;
    // Object animations take this early way out because the preview must come before the sync; a
    // pending drop skips the preview.
    if (page == 6 && g_animThumbnailPreview && !g_dropPending) {
      PreviewAnimation(frame, group, entry, value);
      SyncPageFromDesc(6, changed);
      return;
    }
    if (page == 5 && g_pAdEffect) g_pAdEffect->ShowStylePanel(GetGalleryStyleCode(group + 1, entry));
  } else {
    return;
  }
  SyncPageFromDesc(page, changed);
  // These pages re-render their thumbnail only while their Advance panel is open.
  if ((page == 4 || page == 8) && frame->advanceOpen[page]) RenderPageThumbnail(page);
}

// Opens or closes an Advance panel; a value of zero closes it. The open state is stored under the
// current page, even when the command names another one.
void AdvancePanelCommand(CMainFrame* frame, int id, LPARAM value) {
  // The page is coded in the command id: 0x10000405 means page 4.
  int page = id - 0x10000401;
  int current = frame->currentPage;
  // Read before the new state overwrites it, so that a repeated open command can be told from a
  // real opening.
  int wasOpen = frame->advanceOpen[current];
  frame->advanceOpen[current] = static_cast<int>(value);
  // Pages 3, 4 and 8 show their own window; any other command uses the current page's.
  int owner = (page == 3 || page == 4 || page == 8) ? page : current;
  HWND window = frame->advanceWindow[owner];
  bool opening = value != 0;
  if (opening && page == 3) SyncPageFromDesc(3, 0);
  if (opening && (page == 4 || page == 8)) {
    // With an empty gallery there is no entry to sync from, so the section is reset instead, even
    // if the panel was already open.
    if (GetGalleryItemCount(page) == 0) {
      if (page == 4) ResetMaterialSection(-1);
      else ResetLightSection(-1);
    } else if (!wasOpen) {
      SyncPageFromDesc(page, 0);
      RenderPageThumbnail(page);
    }
  }
  // Runs before the window is shown, and only on a real opening with at least one style present.
  if (opening && page == 5 && !wasOpen && GetGalleryItemCount(5) > 0) SyncPageFromDesc(current, 0);
  if (window) ShowWindow(window, opening ? SW_SHOW : SW_HIDE);
  DebugTrace("advance panel of step %d %s", current, opening ? "opened" : "closed");
  if (opening && page == 6 && GetGalleryItemCount(6) > 0) SyncPageFromDesc(current, 0);
  if (opening && page == 7) SyncPageFromDesc(7, 0);
}
