/*
 * Sets up the studio's main window and the resources it holds. The constructor makes the gallery
 * browsers, starts the engine and loads settings, texts and cursors; Init then resolves the
 * window's children by name, creates the pages, fills the galleries and prepares the drop target,
 * the help menu and the preview bitmap. The small helpers translate between child rows, ids and
 * button states. Init has to run before code that relies on child ids or on the preview's device
 * context, and what it creates stays in members and globals until the window is torn down.
 */
#include "shell/main_frame.h"

#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "gallery/drop_target.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/text_gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ole.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "scene/file_routines.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "shell/text_ids.h"

HCURSOR g_viewCursors[kCursorCount];
// Guards ChildMoveIn: while this is 0 a move onto the preview does nothing, and a handled drop
// sets it back to 0.
int g_dropPending;
int g_pausedPlayback;
// Movable memory block with the dragged item's file name. Init allocates it and ChildMoveIn locks
// it to read the text, so it is null before Init.
HGLOBAL g_hDragText;

namespace {

constexpr int kEntryScratchSize = 1032;

// Cursor files by mouse mode (0 and 10 keep the arrow), then the busy cursor.
const char* const kCursorFiles[kCursorCount - 1] = {
    nullptr,
    ".\\system\\3Drotate.cur",
    ".\\system\\2Drotate.cur",
    ".\\system\\move.cur",
    ".\\system\\scale.cur",
    ".\\system\\HNWSE.CUR",
    ".\\system\\o_move.cur",
    ".\\system\\o_rotate.cur",
    ".\\system\\o_scale.cur",
    ".\\system\\COLOR.CUR",
    nullptr,
    ".\\system\\light.CUR",
    ".\\system\\HOURGLAS.ANI",
};

// The custom pictures AfterChildPaint draws.
const FrameChild kCustomImages[] = {FC_DISPLAY, FC_FRAMEN, FC_VIEWCOM, FC_SIZECOM, FC_ZOOMCOM, FC_SPIN, FC_ANTI1};

struct ToolTip {
  int text;
  FrameChild child;
};

// A drop-down's button and its picture are separate children, so both are listed with the same
// text, as with 5024 for FC_VIEWBUT and FC_VIEWCOM.
const ToolTip kToolTips[] = {
    {5012, FC_HOME},     {5013, FC_SUR},      {5014, FC_ROLL},     {5015, FC_MOVE},     {5016, FC_DOLLY},
    {5017, FC_DRAG},     {5020, FC_UNDO},     {5021, FC_REDO},     {5022, FC_COPY},     {5023, FC_SAVE},
    {5024, FC_VIEWBUT},  {5024, FC_VIEWCOM},  {5026, FC_ZOOMBUT},  {5026, FC_ZOOMCOM},  {5027, FC_SPINBUT},
    {5027, FC_SPIN},     {5028, FC_ANTI2},    {5028, FC_ANTI1},    {5029, FC_MORE},     {5030, FC_SIZEBUT},
    {5031, FC_SIZECOM},  {5032, FC_COORD},    {5035, FC_EXIT},     {5034, FC_MINI},     {5033, FC_HELP},
    {5052, FC_NPROJ},    {5019, FC_GETPIC},   {5279, FC_VIEW},     {5036, FC_APPLYALL}, {5018, FC_CROP},
    {5411, FC_PY},
};

// Help menu: text and id; 0 marks a separator, -1 the update entry shown only when it is on.
struct HelpItem {
  int text;
  int id;
};
// The ids have to lie within 1025 to 1035, the range that OnCommand passes to RunHelpMenuItem.
const HelpItem kHelpItems[] = {{5293, 1025}, {5294, 1027}, {5401, 1034}, {0, 0},
                               {5297, 1033}, {5296, 1030}, {5418, 1035}, {0, 0}, {5298, 1032}};
constexpr int kUpdateMenuId = 1035;

}  // namespace

CMainFrame::CMainFrame()
    : previewBitmap(nullptr), displayRect{}, cropDragging(0), imageRect{}, cropMoving(0), cropStart{},
      cropRelease{}, cropLast{}, helpMenu(nullptr), panArmed(0), galleryLoaded{}, zoomCaption{}, viewCaption{},
      spinCaption{}, antiAliasCaption{}, sizeListOpen(0), zoomListOpen(0), viewListOpen(0), spinListOpen(0),
      antiAliasListOpen(0), dropTarget(nullptr), windowDragArmed(0), windowDragging(0), windowPressPoint{},
      listBrush(nullptr), lastPoint{}, lastDelta{}, pressPoint{}, currentPoint{}, viewButtonDown(0), dragMoved(0),
      oldPreviewBitmap(nullptr), viewBackBrush(nullptr), sceneLoaded(0), shutDown(0), sizeCaption{},
      playerBarShown(0), displayDib(nullptr), displayBits(nullptr), displayDibDC(nullptr), previewDC(nullptr),
      advanceOpen{}, protectedGroups{}, mouseMode(0), selectedEntry{}, currentPage(1), scrollY(0),
      lastScrollY(0), scrollX(0), lastScrollX(0), panX(0), panAnchorX(0), panPointX(0), panY(0), panAnchorY(0),
      panPointY(0), entryScratch(nullptr), browsers{}, textBrowser(nullptr), frameNumberText{}, zoom(1.0f),
      cropBand{}, savedBand{}, savedBandScale(0), cropBandShown(0), antiAliasList(nullptr), sizeList(nullptr),
      zoomList(nullptr), viewList(nullptr), spinList(nullptr), advanceWindow{}, undoSinceMark(0), undoBack(0),
      undoIndex(-1) {
  // The parentheses zero the buffer, so it starts as an empty string.
  entryScratch = new char[kEntryScratchSize]();
  g_hDragText = nullptr;
  // Page 3 gets no browser and its slot stays null, which is why loops over the pages test each
  // pointer before use.
  for (int page : {1, 2, 4, 5, 6, 7, 8}) browsers[page] = new CGalleryBrowser;
  textBrowser = new CTextGalleryBrowser;
  // A failed engine start is reported, but the construction goes on.
  if (!Pictor2Initialize()) MessageBox(nullptr, GetResString(resources::IDS_ENGINE_FAILED), g_sceneCaption, MB_OK);
  ResetImageDesc(1);
  CreateUserFolders();
  LoadSettings(g_iniPath);
  LoadMessageTexts();
  // Covers every slot but the last. Modes without a file get a null cursor here, and the arrow is
  // loaded separately below.
  for (int mode = 0; mode < kCursorCount - 1; ++mode)
    g_viewCursors[mode] = kCursorFiles[mode] ? LoadCursorFromFile(kCursorFiles[mode]) : nullptr;
  g_viewCursors[kArrowCursor] = LoadCursor(nullptr, IDC_ARROW);
  // Shares the busy cursor's handle rather than loading a second one; ObjectTransformCommand shows
  // it during a render.
  g_hWaitCursor = g_viewCursors[kBusyCursor];
}

CMainFrame::~CMainFrame() {
  // A frame that never ran its shutdown (a failed start, a test) still gives back its browsers.
  for (CGalleryBrowser*& browser : browsers) {
    delete browser;
    browser = nullptr;
  }
  delete textBrowser;
  textBrowser = nullptr;
  // The cast matches the constructor's new char[]; deleting the block through another type would
  // be undefined.
  delete[] static_cast<char*>(entryScratch);
}

// Reads the keys Ad1 to Ad8. A missing key yields 255, which is not zero, so ShowStartPanel treats
// a panel without a stored state as open.
void CMainFrame::ReadPanelStates() {
  char key[8];
  for (int page = 1; page <= 8; ++page) {
    std::snprintf(key, sizeof key, "Ad%d", page);
    advanceOpen[page] = static_cast<int>(GetPrivateProfileInt("PageDown", key, 255, g_iniPath));
  }
  protectedGroups[7] = static_cast<int>(GetPrivateProfileInt("Reserved", "Backfround", 255, g_iniPath));
}

// Goes from a child's id back to its command index by a linear search. The ids are filled in by
// Init, and an unknown id gives -1.
int CMainFrame::ChildIndex(int childId) const {
  for (const FrameChildRow& row : g_frameChildren)
    if (row.id == childId) return row.commandIndex;
  return -1;
}

// The browser counts its groups from 0 and callers get them from 1: group 0 becomes 1, which is
// also the answer without a browser.
int CMainFrame::TextGroup() const { return textBrowser ? textBrowser->GetGroup() + 1 : 1; }

void CMainFrame::SetChildOn(FrameChild row, int on) {
  SetChildFace(Child(row), on ? -1 : 1);
  EnableChild(Child(row), on ? 1 : 0);
}

bool CMainFrame::IsPressed(FrameChild row) {
  // Starts at 0, so the button counts as not pressed if the call leaves the variable alone.
  int on = 0;
  GetChildButtonState(Child(row), &on);
  return on != 0;
}

void CMainFrame::RepaintChild(FrameChild row) {
  PictureChild(Child(row), 0);
  PictureChild(Child(row), 1);
}

void CMainFrame::Init() {
  SetColumn(255);
  // The rows carry only names until this loop stores the window's ids, so it has to come before
  // lookups that compare ids.
  for (FrameChildRow& row : g_frameChildren) row.id = GetChildByName(row.name);
  for (FrameChild row : kCustomImages) CreateCustomImage(Child(row));
  Press(FC_TAB_PROJECT, 1);
  SetChildScrollValue(Child(FC_VSCROLL), 0);
  SetChildScrollValue(Child(FC_HSCROLL), 0);
  SetToolTips();
  SetChildFace(Child(FC_DRAG), 1);
  EnableChild(Child(FC_DRAG), 0);
  for (FrameChild bar : {FC_VSCROLL, FC_HSCROLL}) {
    PictureChild(Child(bar), 0);
    EnableChild(Child(bar), 0);
  }
  EnableEditButtons(0);
  CreateAllPages();
  frameNumberText[0] = '\0';
  DragAcceptFiles(GetChildResponseHWND(Child(FC_DISPLAY)), TRUE);
  BuildPopupLists();

  RECT gallery = {};
  // The gallery child serves only as a place holder: it is disabled, and its top left corner
  // becomes the position of each browser.
  EnableChild(Child(FC_GALLERY), 0);
  GetChildRect(Child(FC_GALLERY), &gallery);
  for (int page = 1; page <= 8; ++page)
    if (browsers[page]) browsers[page]->Create(GetHWND(), gallery.left, gallery.top, "CntData", "Gallery.cnt");
  if (textBrowser) textBrowser->Create(GetHWND(), gallery.left, gallery.top, "CntData", "TG.cnt");
  // Only these four galleries are loaded during start-up; the browsers of pages 4, 5 and 6 have
  // been created but are not filled here.
  for (int page : {1, 2, 7, 8}) {
    LoadGallery(page);
    if (browsers[page]) browsers[page]->Init(0);
  }
  if (CGalleryBrowser* project = browsers[1]) {
    project->LoadGallery(1, GetResString(resources::IDS_TITLE_PROJECTS), 0, 1, 1);
    project->ShowContent(5);
  }
  // Both counts stay 0 without a project gallery, which leads to the branch that disables the item
  // buttons.
  int groups = 0;
  int entries = 0;
  CGallery* projectGallery = g_pGalleries[1];
  if (projectGallery) {
    projectGallery->GetGroupCount(&groups);
    projectGallery->GetEntryCount(1, &entries);
  }
  if (groups > 0 && entries > 0) {
    if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 2);
    // Clicks the first thumbnail as a user would, and selectedEntry records the same entry so that
    // the page and the frame agree.
    if (browsers[1]) browsers[1]->ChildClick(browsers[1]->GetChildByName("#TP1"), "");
    selectedEntry[1] = 1;
  } else if (g_pOpProject) {
    g_pOpProject->EnableItemButtons(0, 2);
  }
  char name[256];
  char desc[256];
  int kind = 0;
  // Runs after the first choice above and refines it with the group's own entry count and kind:
  // kind 1 passes 2, other kinds pass 4.
  if (projectGallery && projectGallery->GetGroup(1, name, desc, &entries, &kind) && g_pOpProject)
    g_pOpProject->EnableItemButtons(entries > 0, kind == 1 ? 2 : 4);
  // Has the same 256 bytes as the name buffer into which ChildMoveIn copies the text.
  g_hDragText = GlobalAlloc(GMEM_MOVEABLE, 256);

  // A failed registration is reported and the set-up goes on, so the view and help exist in
  // any case; the shutdown gives back the creation and lock references of a kept target.
  dropTarget = new CDropTarget;
  {
    // The external lock keeps the object alive independently of the drag and drop registration. If
    // it fails, the creation reference is given back and the pointer cleared, so later code sees
    // that there is no target.
    if (FAILED(CoLockObjectExternal(dropTarget, TRUE, TRUE))) {
      dropTarget->Release();
      dropTarget = nullptr;
      ShowResMessage(GetHWND(), resources::IDS_DROP_TARGET_FAILED, resources::IDS_CAPTION_SHELL, MB_OK);
    } else if (FAILED(RegisterDragDrop(GetChildResponseHWND(Child(FC_DISPLAY)), dropTarget))) {
      ShowResMessage(GetHWND(), resources::IDS_DROP_TARGET_FAILED, resources::IDS_CAPTION_SHELL, MB_OK);
    }
  }

  LoadResString(resources::IDS_CAPTION_VIEW_FREE, viewCaption, sizeof viewCaption);
  helpMenu = CreatePopupMenu();
  for (const HelpItem& item : kHelpItems) {
    if (!item.text) AppendMenu(helpMenu, MF_SEPARATOR, 0, nullptr);
    else if (item.id != kUpdateMenuId || IsUpdateCheckOn())
      AppendMenu(helpMenu, MF_STRING, item.id, GetResString(item.text));
  }
  SetChildFace(Child(FC_VIEW), -1);
  EnableChild(Child(FC_VIEW), 1);

  HWND picture = GetChildImageHWND(Child(FC_DISPLAY));
  HDC windowDc = GetDC(picture);
  previewDC = CreateCompatibleDC(windowDc);
  // The rectangle is in screen coordinates; the bitmap's size comes from the differences, so the
  // window's position does not matter.
  GetWindowRect(picture, &displayRect);
  // The bitmap is made from the window's DC, because a new memory DC holds a monochrome bitmap and
  // would yield another one.
  previewBitmap = CreateCompatibleBitmap(windowDc, displayRect.right - displayRect.left,
                                         displayRect.bottom - displayRect.top);
  // The DC's first bitmap is kept, since it must be selected back before previewBitmap can be
  // deleted in WM_DESTROY.
  oldPreviewBitmap = SelectObject(previewDC, previewBitmap);
  ReleaseDC(picture, windowDc);
  // A COLORREF holds blue, green and red from high to low, so 0x707464 is red 100, green 116 and
  // blue 112.
  viewBackBrush = CreateSolidBrush(0x707464);
}

int CMainFrame::SetToolTips() {
  char text[128];
  for (int tab = FC_TAB_PROJECT; tab <= FC_TAB_COMP; ++tab) {
    // The tab's enumerator is itself the offset to its text, so the tabs and their strings must
    // keep the same order without gaps.
    LoadResString(resources::IDS_TIP_TAB_PROJECT + tab, text, sizeof text);
    SetChildToolTips(Child(static_cast<FrameChild>(tab)), text);
  }
  for (const ToolTip& tip : kToolTips) {
    LoadResString(tip.text, text, sizeof text);
    SetChildToolTips(Child(tip.child), text);
  }
  return 1;
}

int CMainFrame::ShowStartPanel() {
  if (advanceOpen[1]) {
    if (CContent* panel = AdvancePanel(1)) panel->ShowContent(SW_SHOW);
    // Takes the same path as a page's own command: OnCommand finds number 0x402 in the table and
    // calls ProjectCommand with the value 1.
    SendMessage(GetHWND(), WM_COMMAND, 0x10000402, 1);
  }
  Press(FC_APPLYALL, 1);
  ChildClick(Child(FC_APPLYALL), "");
  return 1;
}

// Acts as if the pointer had moved onto the preview; ChildMoveIn returns at once unless a drop is
// pending.
void CMainFrame::ApplyDroppedItem() { ChildMoveIn(Child(FC_DISPLAY), ""); }

int CMainFrame::KeyDown(int, LONG) { return 0; }


// Lets code without a frame pointer ask for a redraw; before the frame exists the call does
// nothing.
void InvalidateDisplay() {
  if (g_pMainFrame) g_pMainFrame->InvalidateChild(g_pMainFrame->Child(FC_DISPLAY));
}
