// The step tabs: leaving the current step, showing the new one with its panels and browser,
// binding its gallery on the first visit, pressing its chosen entry again and bringing its
// controls in line with the scene; and the web and composer tabs, which run their dialogs.
#include <cstring>

#include "effects/ad_effect.h"
#include "frame_rows.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "publish/composer_page.h"
#include "publish/web_page.h"
#include "scene/page_sync.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/page_state.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kAdvanceCommandBase = 0x10000401;  // + PageId: pages 2 to 8
constexpr int kTemplateWeb = 108;
constexpr int kTemplateComposer = 106;
constexpr int kGalleryThumbnails = 18;  // per screen of a page browser
constexpr int kTextThumbnails = 9;      // per screen of the text browser

// WithScene counts as met only while the frame has a scene loaded; Holds makes that test.
enum class When { Never, Always, WithScene };

// How a step differs in steps 10 to 15.
struct StepRules {
  bool (*pressAgain)(const CMainFrame&);  // besides n > 0
  void (*sync)(CMainFrame&);              // step 11
  When note;                              // step 14
  When closing;                           // step 15
  bool itemButtons;                       // step 13
};

bool ShowsGallery(int page) { return g_pageShowsDesc[page] == 0; }

void SyncIfShowsDesc(int page) {
  if (g_pageShowsDesc[page]) SyncPageFromDesc(page, 0);
}

// The sync comes before the thumbnail, so an open advance panel renders from controls that already
// match the scene.
void SyncMaterial(CMainFrame& frame) {
  if (!(g_pageShowsDesc[4] && g_materialApplied)) return;
  SyncPageFromDesc(4, 0);
  if (frame.advanceOpen[4]) RenderPageThumbnail(4);
}

// Entry 0 means nothing is chosen yet, so it becomes 1 before the style is shown and stored. The
// page is synced last, after StoreCurrentStyle.
void SyncEffect(CMainFrame& frame) {
  if (!g_pageShowsDesc[5]) return;
  if (frame.selectedEntry[5] == 0) frame.selectedEntry[5] = 1;
  ShowSelectedGalleryStyle();
  StoreCurrentStyle();
  SyncPageFromDesc(5, 0);
}

void SyncAnimation(CMainFrame&) {
  if (g_pageShowsDesc[6] && g_playerActive) SyncPageFromDesc(6, 0);
}

void SyncLight(CMainFrame& frame) {
  if (!g_pageShowsDesc[8]) return;
  SyncPageFromDesc(8, 0);
  if (frame.advanceOpen[8]) RenderPageThumbnail(8);
}

// Indexed by page number. Slot 0 has null function pointers and there are no slots for pages 9 and
// 10, so ClickStepTab must return for those two before it looks up a row, and must not be called
// with 0.
const StepRules kSteps[9] = {
    {},
    {[](const CMainFrame&) { return ShowsGallery(1); }, [](CMainFrame&) {}, When::Always, When::WithScene, true},
    {[](const CMainFrame&) { return ShowsGallery(2); }, [](CMainFrame&) { SyncIfShowsDesc(2); }, When::WithScene,
     When::WithScene, true},
    {[](const CMainFrame&) { return ShowsGallery(3); }, [](CMainFrame&) { SyncIfShowsDesc(3); }, When::Never,
     When::WithScene, false},
    {[](const CMainFrame&) { return !(g_pageShowsDesc[4] && g_materialApplied); }, SyncMaterial, When::Always,
     When::Always, true},
    {[](const CMainFrame&) { return ShowsGallery(5); }, SyncEffect, When::Always, When::Always, false},
    {[](const CMainFrame&) { return !g_playerActive || (g_animThumbnailPreview && !g_dropPending); },
     SyncAnimation, When::Always, When::Always, false},
    {[](const CMainFrame&) { return ShowsGallery(7); }, [](CMainFrame&) {}, When::Always, When::WithScene, true},
    {[](const CMainFrame&) { return ShowsGallery(8); }, SyncLight, When::Never, When::Never, true},
};

// Never fails both tests and so yields false, whatever the scene state.
bool Holds(When when, const CMainFrame& frame) {
  return when == When::Always || (when == When::WithScene && frame.sceneLoaded);
}

// First-visit binding of pages 2 to 8: whether the gallery is read and the browser set up
// here, the title text, and the make-list and make-menu flags.
struct Binding {
  bool read;
  int title;
  BOOL makeList;
  BOOL makeMenu;
};
// Indexed by page number. Rows 0 and 1 stay empty because ClickStepTab binds galleries from page 2
// up.
const Binding kBindings[9] = {{},
                              {},
                              {false, 5067, 1, 1},
                              {true, 5068, 0, 0},
                              {true, 5069, 1, 1},
                              {true, 5070, 0, 1},
                              {true, 5071, 1, 0},
                              {false, 5072, 1, 1},
                              {false, 5073, 1, 1}};

// The pages left to the default case get no call at all, and a page object that does not exist is
// skipped. UpdateItemButtons passes 2 for user groups and 4 for the others in which.
void EnableItemButtons(int page, int enable, int which) {
  switch (page) {
    case 1: if (g_pOpProject) g_pOpProject->EnableItemButtons(enable, which); break;
    case 2: if (g_pOpObject) g_pOpObject->EnableItemButtons(enable, which); break;
    case 4: if (g_pOpMaterial) g_pOpMaterial->EnableItemButtons(enable, which); break;
    case 7: if (g_pOpBackground) g_pOpBackground->EnableItemButtons(enable, which); break;
    case 8: if (g_pOpLight) g_pOpLight->EnableItemButtons(enable, which); break;
    default: break;
  }
}

// Runs once per page, on its first visit. The gallery is read before the browser is initialised
// and loaded from it. Page 3 has its own text browser and takes only a title; the other pages pass
// the list and menu flags from kBindings.
void BindGallery(CMainFrame& frame, int page) {
  const Binding& binding = kBindings[page];
  char title[128];
  LoadResString(binding.title, title, sizeof title);
  HCURSOR previous = page == 6 ? SetCursor(g_hWaitCursor) : nullptr;
  if (binding.read) frame.LoadGallery(page);
  if (page == 3) {
    if (frame.textBrowser) {
      frame.textBrowser->Init();
      frame.textBrowser->LoadGallery(title);
    }
  } else if (CGalleryBrowser* browser = frame.browsers[page]) {
    if (binding.read) browser->Init(0);
    browser->LoadGallery(page, title, 0, binding.makeList, binding.makeMenu);
  }
  if (page == 5) AllocStyleModifiedFlags();
  if (page == 6) SetCursor(previous);
  // With no background gallery, no first group or an empty one, there is nothing to select or
  // remove, so both buttons get face 1 and are disabled.
  if (page == 7) {
    int entries = 0;
    char name[256], desc[256];
    int kind = 0;
    CGallery* gallery = g_pGalleries[7];
    if (!gallery || !gallery->GetGroup(1, name, desc, &entries, &kind) || entries == 0) {
      if (g_pOpBackground)
        for (const char* child : {"Select", "Remove"}) {
          int id = g_pOpBackground->GetChildByName(child);
          g_pOpBackground->SetChildFace(id, 1);
          g_pOpBackground->EnableChild(id, 0);
        }
    }
  }
  // Set even when the page has no browser, so later visits do not repeat the binding.
  frame.galleryLoaded[page] = 1;
}

// Accepts page numbers outside the steps too: the range tests keep browsers and advanceWindow from
// being indexed out of bounds. Timers are stopped before the content is hidden, so a hidden
// browser does not go on animating.
void LeaveStep(CMainFrame& frame, int page) {
  if (page >= 1 && page <= 8) {
    if (page == 3) {
      if (frame.textBrowser) {
        frame.textBrowser->SetAnimationTimer(0);
        frame.textBrowser->ShowContent(SW_HIDE);
      }
    } else if (CGalleryBrowser* browser = frame.browsers[page]) {
      if (page == 6) browser->SetAnimationTimer(0);
      browser->ShowContent(SW_HIDE);
    }
  }
  frame.ShowOperationPanel(page, 0);
  if (page >= 1 && page <= 10 && frame.advanceWindow[page]) ShowWindow(frame.advanceWindow[page], SW_HIDE);
}

// The advance command is sent, not posted, so it is fully handled before the operation panel and
// the window are updated. Page 4, for example, sends 0x10000405. Page 1 has no such command here
// and only gets the last two steps.
void ShowAdvance(CMainFrame& frame, int page) {
  int open = frame.advanceOpen[page] ? 1 : 0;
  if (open && page >= 2) SendMessage(frame.GetHWND(), WM_COMMAND, static_cast<WPARAM>(kAdvanceCommandBase + page), 1);
  SetOperationAdvance(page, open);
  if (frame.advanceWindow[page]) ShowWindow(frame.advanceWindow[page], open ? SW_SHOW : SW_HIDE);
}

}  // namespace

// Gallery groups count from 1 while the browser's selection counts from 0, hence the + 1: browser
// group 2 is gallery group 3. Page 3 always uses group 1. A missing gallery or browser gives 0,
// which callers treat as an empty group.
int SelectedGroupEntries(CMainFrame& frame, int page) {
  CGallery* gallery = g_pGalleries[page];
  int entries = 0;
  if (!gallery) return 0;
  int group = 1;
  if (page != 3) {
    if (!frame.browsers[page]) return 0;
    group = frame.browsers[page]->GetSelectedGroup() + 1;
  }
  gallery->GetEntryCount(group, &entries);
  return entries;
}

namespace {

// Presses entry s again when the browser's current screen shows it; s 0 presses the first.
void PressEntryAgain(CMainFrame& frame, int page) {
  // Entries are numbered through the whole group and screens count from 0. Entry 12 on text screen
  // 1 is thumbnail 12 - 9 = 3, so the click goes to first + 2. On screen 0 the result is 12,
  // outside 1 to 9, and nothing is pressed.
  if (page == 3) {
    CTextGalleryBrowser* browser = frame.textBrowser;
    if (!browser) return;
    int first = browser->GetChildByName("#TP1");
    int s = frame.selectedEntry[kTextSelectionSlot];
    int thumbnail = s == 0 ? 1 : s - kTextThumbnails * browser->GetScreen();
    if (thumbnail >= 1 && thumbnail <= kTextThumbnails) browser->ChildClick(first + thumbnail - 1, "");
    return;
  }
  CGalleryBrowser* browser = frame.browsers[page];
  if (!browser) return;
  int first = browser->GetChildByName("#TP1");
  int s = frame.selectedEntry[page];
  int thumbnail = 1;
  // Entry 0 is stored as 1 here, which the text branch does not do. Otherwise entry 20 on screen 1
  // gives thumbnail 20 - 18 = 2, while on screen 0 it is out of range and the selection stays
  // without a press.
  if (s == 0) frame.selectedEntry[page] = 1;
  else thumbnail = s - kGalleryThumbnails * browser->GetScreen();
  if (thumbnail >= 1 && thumbnail <= kGalleryThumbnails) {
    short at = page == 2 ? -1 : 0;
    browser->ChildMouseDown(first + thumbnail - 1, nullptr, 1, at, at);
  }
}

// Mode 11 is the one EnterLightModes sets; it falls back to mode 1 with FC_SUR pressed. Mode 9
// falls back to 0 and also clears the transparency mode in the output description. Any other mode
// is left as it is.
void LeavePickingModes(CMainFrame& frame) {
  if (frame.mouseMode == 11) {
    frame.mouseMode = 1;
    frame.Press(FC_SUR, 1);
    if (g_pAdLight) g_pAdLight->ClearLightSelection();
  } else if (frame.mouseMode == 9) {
    frame.mouseMode = 0;
    if (g_pAdExport) g_pAdExport->ResetOptions();
    m_oImageDesc.oOutputDesc.iTransparencyMode = 0;
  }
}

void ClosingCalls() {
  if (g_pAdLight) g_pAdLight->ClearLightSelection();
  if (g_pAdExport) g_pAdExport->ResetOptions();
}

// The test for a user group differs by page: on page 1 any non-zero kind counts, elsewhere only
// kind 1. Without a gallery or browser kind stays 0, so the buttons are handled as for a built-in
// group. The buttons are enabled only when n, the entry count of the group, is above 0.
void UpdateItemButtons(CMainFrame& frame, int page, int n) {
  CGallery* gallery = g_pGalleries[page];
  CGalleryBrowser* browser = frame.browsers[page];
  char name[256], desc[256];
  int entries = 0;
  int kind = 0;
  if (gallery && browser) gallery->GetGroup(browser->GetSelectedGroup() + 1, name, desc, &entries, &kind);
  bool user = page == 1 ? kind != 0 : kind == 1;
  EnableItemButtons(page, n > 0, user ? 2 : 4);
}

void EnterImageProcessing(CMainFrame& frame) {
  if (g_pOpImageProc) g_pOpImageProc->ReselectTab();
  if (frame.advanceWindow[9]) ShowWindow(frame.advanceWindow[9], SW_SHOW);
  LeavePickingModes(frame);
  ClosingCalls();
}

// Without an export page object, format 1 is assumed. The same format drives both the sub-panel
// and the sync, so the two cannot disagree.
void EnterExport(CMainFrame& frame) {
  if (frame.advanceWindow[10]) ShowWindow(frame.advanceWindow[10], SW_SHOW);
  int format = g_pOpExport ? g_pOpExport->GetSelectedFormat() : 1;
  if (g_pAdExport) {
    g_pAdExport->ShowEstimate(0);
    g_pAdExport->ShowSubPanel(format);
  }
  SyncExportPage(format);
  if (frame.mouseMode == 11) {
    frame.mouseMode = 1;
    frame.Press(FC_SUR, 1);
    if (g_pAdLight) g_pAdLight->ClearLightSelection();
  }
  if (g_pAdLight) g_pAdLight->ClearLightSelection();
}

// Mode 11 is set after the view modes and the object mode are cleared, so it is the one left
// standing. LeavePickingModes undoes it on entering another step. n comes from ClickStepTab, which
// counted the entries after the browser was shown.
void EnterLightModes(CMainFrame& frame, int n) {
  frame.ResetViewModes();
  if (g_pAdObject) g_pAdObject->ClearMode();
  if (g_pAdLight) g_pAdLight->ReselectLight(1);
  frame.mouseMode = 11;
  if (g_pAdExport) g_pAdExport->ResetOptions();
  m_oImageDesc.oOutputDesc.iTransparencyMode = 0;
  frame.NoteGalleryEntries(8);
  UpdateItemButtons(frame, 8, n);
  if (g_pAdLight) g_pAdLight->EnableShadowControls();
}

}  // namespace

// The old step is fully left before currentPage changes, and the new page is bound before its
// browser is reloaded, counted and pressed. Pages 9 and 10 have no gallery and return early. Every
// path returns 1, including a click on the tab already shown.
int ClickStepTab(CMainFrame& frame, int q) {
  int p = frame.currentPage;
  // This comes before the same-page test, so clicking the current tab still closes open lists.
  // Page 3 is the exception and leaves them open.
  if (q != 3) frame.CloseDropDowns();
  if (q == p) return 1;
  if (g_playing) ClickPlayerButton("Stop");
  // Image processing needs a valid render, so a stale one is redone before the old step is taken
  // down.
  if (q == 9 && !g_renderValid) RenderDesc(&m_oImageDesc);
  LeaveStep(frame, p);
  if (q == 6 && g_pOpAnimation) g_pOpAnimation->EnableAnimButtons(frame.playerBarShown, g_colourAnimation);
  frame.ShowOperationPanel(q, SW_SHOW);
  frame.currentPage = q;
  if (q == 9) {
    EnterImageProcessing(frame);
    return 1;
  }
  if (q == 10) {
    EnterExport(frame);
    return 1;
  }

  // Must come before the browser is reloaded below, since a page that was never bound has no group
  // loaded by this function.
  if (q >= 2 && !frame.galleryLoaded[q]) BindGallery(frame, q);
  ShowAdvance(frame, q);
  if (q == 3) {
    if (frame.textBrowser) {
      frame.textBrowser->SetAnimationTimer(1);
      frame.textBrowser->ShowContent(SW_SHOW);
    }
  } else if (CGalleryBrowser* browser = frame.browsers[q]) {
    browser->ReloadGroup(0);
    if (q == 6) browser->SetAnimationTimer(1);
    browser->ShowContent(SW_SHOW);
  }
  int n = SelectedGroupEntries(frame, q);
  const StepRules& rules = kSteps[q];
  // The press needs entries in the group and the page's own consent. Where g_pageShowsDesc is set,
  // most rules refuse it, so that the controls can be synced from the scene description instead of
  // being overwritten by a gallery entry.
  if (n > 0 && rules.pressAgain(frame)) {
    PressEntryAgain(frame, q);
    if (q == 1) EnableItemButtons(1, 1, 2);
  }
  if (q == 7 && frame.browsers[7]) frame.browsers[7]->CloseGroupList();
  // Page 5 notes its entries before the sync; the other pages do so near the end, and the q != 5
  // test there prevents a second call.
  if (q == 5 && Holds(rules.note, frame)) frame.NoteGalleryEntries(q);
  rules.sync(frame);
  if (q == 8) {
    EnterLightModes(frame, n);
    return 1;
  }
  // Page 1 updates its buttons before the picking modes are left, replacing the state set after
  // the press above. The later call excludes it so that it runs once.
  if (q == 1) UpdateItemButtons(frame, q, n);
  LeavePickingModes(frame);
  if (rules.itemButtons && q != 1) UpdateItemButtons(frame, q, n);
  if (q != 5 && Holds(rules.note, frame)) frame.NoteGalleryEntries(q);
  if (Holds(rules.closing, frame)) ClosingCalls();
  return 1;
}

// Playback is paused rather than stopped, and g_pausedPlayback records that this was done here.
// currentPage is not changed, so after the dialog call the tab of the current step is pressed
// again.
int ClickDialogTab(CMainFrame& frame, int page) {
  if (g_playing) {
    ClickPlayerButton("Pause");
    g_pausedPlayback = 1;
  }
  frame.CloseDropDowns();
  if (page == 11) ShowResDialog(kTemplateWeb, frame.GetHWND(), WebDialogProc);
  else ShowResDialog(kTemplateComposer, frame.GetHWND(), ComposerDialogProc);
  frame.SetChildButtonState(frame.TabOf(frame.currentPage), 1);
  return 1;
}
