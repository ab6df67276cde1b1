// The main window's buttons other than the tabs: view modes, scrolling, the pop-up list
// openers, the toggles, the dialogs, new project and the web project.
#include <algorithm>

#include "frame_rows.h"
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "platform/menus.h"
#include "publish/output_page.h"
#include "publish/web_project_mode.h"
#include "scene/export_choices.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "scene/undo_history.h"
#include "shell/exit_path.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/popup_pages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kTemplateDialog104 = 104;  // the view and custom-size dialogs
constexpr int kTemplateOutput = 108;
constexpr int kCropCommand = 0x10000413;
constexpr int kScrollStep = 5;
constexpr int kHelpMenuDrop = 22;

// The pop-up lists by their caption and button rows.
struct ListRow {
  FrameChild caption, button;
  // Pointers to members let one table serve the frame's separate list and flag fields; ToggleList
  // applies them to the frame it is given.
  HWND CMainFrame::*list;
  int CMainFrame::*open;
  // Chooses what gives way while the list is open: the frame number is disabled for the anti-alias
  // list, the player bar's content is hidden for the others.
  bool antiAlias;
};
const ListRow kListRows[] = {
    {FC_ANTI1, FC_ANTI2, &CMainFrame::antiAliasList, &CMainFrame::antiAliasListOpen, true},
    {FC_VIEWCOM, FC_VIEWBUT, &CMainFrame::viewList, &CMainFrame::viewListOpen, false},
    {FC_SIZECOM, FC_SIZEBUT, &CMainFrame::sizeList, &CMainFrame::sizeListOpen, false},
    {FC_ZOOMCOM, FC_ZOOMBUT, &CMainFrame::zoomList, &CMainFrame::zoomListOpen, false},
    {FC_SPIN, FC_SPINBUT, &CMainFrame::spinList, &CMainFrame::spinListOpen, false},
};

void EnableFrameNumber(CMainFrame& frame, BOOL on) {
  EnableWindow(frame.GetChildResponseHWND(frame.Child(FC_FRAMEN)), on);
  EnableWindow(frame.GetChildImageHWND(frame.Child(FC_FRAMEN)), on);
}

void ShowPlayerBarIfShown(CMainFrame& frame, int show) {
  if (frame.playerBarShown && g_pPlayerBar) g_pPlayerBar->ShowContent(show);
}

// Closes the row's list if its flag is set. Otherwise it opens the list and closes the rest, so
// that at most one is left open.
int ToggleList(CMainFrame& frame, const ListRow& row) {
  HWND list = frame.*row.list;
  if (frame.*row.open) {
    if (list) ShowWindow(list, SW_HIDE);
    if (row.antiAlias) EnableFrameNumber(frame, TRUE);
    else ShowPlayerBarIfShown(frame, SW_SHOW);
  } else {
    if (row.antiAlias) EnableFrameNumber(frame, FALSE);
    else ShowPlayerBarIfShown(frame, SW_HIDE);
    if (list) {
      ShowWindow(list, SW_SHOW);
      SetFocus(list);
    }
    // The other lists are hidden and their flags cleared together; a flag left set would make the
    // next click on that list close it instead of opening it.
    for (const ListRow& other : kListRows) {
      if (&other == &row) continue;
      if (frame.*other.list) ShowWindow(frame.*other.list, SW_HIDE);
      frame.*other.open = 0;
    }
  }
  // Flipped last, because the branch above depends on the old value and the loop skips this row.
  frame.*row.open = !(frame.*row.open);
  return 1;
}

// Crop takes on or off from the button's pressed state, so the button is released before it is
// clicked.
void ReleaseCrop(CMainFrame& frame) {
  frame.Press(FC_CROP, 0);
  frame.ClickOwn(FC_CROP);
}

// Modes 1 to 4 come from the rows of kButtonRows. Selections in the object, light and export
// panels are dropped, as is a pending colour pick, so that the mouse serves only the new mode.
int ViewMode(CMainFrame& frame, int mode) {
  frame.mouseMode = mode;
  if (g_pAdObject) g_pAdObject->ClearMode();
  if (g_pAdLight) g_pAdLight->ClearLightSelection();
  if (g_pAdExport) g_pAdExport->ClearGifPalette();
  frame.Press(FC_DRAG, 0);
  // A crop band already drawn survives the change of mode; a crop button pressed without a band is
  // released.
  if (!frame.cropBandShown) ReleaseCrop(frame);
  frame.CloseDropDowns();
  g_colorPickAction = 0;
  return 1;
}

// Mode 5 is assigned after ResetMouseMode, so that the reset cannot undo it.
int Drag(CMainFrame& frame) {
  frame.ResetMouseMode();
  if (g_pAdObject) g_pAdObject->ClearMode();
  if (g_pAdLight) g_pAdLight->ClearLightSelection();
  frame.Press(FC_DRAG, 1);
  frame.SetChildFace(frame.Child(FC_DRAG), -1);
  frame.mouseMode = 5;
  return 1;
}

int Crop(CMainFrame& frame) {
  frame.CloseDropDowns();
  int state = frame.IsPressed(FC_CROP) ? 1 : 0;
  SendMessage(frame.GetHWND(), WM_COMMAND, kCropCommand, state);
  // Releasing the crop button leaves modes 0 to 5 alone and ends higher ones, such as the 9 used
  // for colour picking.
  if (state == 0 && frame.mouseMode > 5) frame.mouseMode = 0;
  return 1;
}

// A click whose press and release points are equal removes the crop band; a real drag, or a click
// without a band, changes nothing.
int Display(CMainFrame& frame) {
  frame.CloseDropDowns();
  if (!frame.cropBandShown || frame.cropStart.x != frame.cropRelease.x || frame.cropStart.y != frame.cropRelease.y)
    return 1;
  HWND picture = frame.GetChildImageHWND(frame.Child(FC_DISPLAY));
  if (HDC dc = GetDC(picture)) {
    // DrawFocusRect inverts pixels, so drawing the same rectangle again erases it. This must come
    // before cropBand is cleared, while the old position is still known.
    DrawFocusRect(dc, &frame.cropBand);
    ReleaseDC(picture, dc);
  }
  frame.cropBand = RECT{0, 0, 0, 0};
  frame.cropBandShown = 0;
  return 1;
}

int Scroll(CMainFrame& frame, FrameChild bar, int& value, int& last) {
  int id = frame.Child(bar);
  int v = 0;
  int min = 0;
  int max = 0;
  int page = 0;
  frame.GetChildScrollValue(id, &v);
  frame.GetChildScrollRange(id, &min, &max, &page);
  frame.CloseDropDowns();
  // The new position is compared with the last one only for its direction, then moved a further
  // step: with last at 20, a reading of 21 becomes 26 and 19 becomes 14. An unchanged reading
  // counts as backwards.
  v = v > last ? v + kScrollStep : v - kScrollStep;
  // The extra step can pass either end of the range, so the result is brought back to min or max.
  if (v <= min) v = min;
  if (v >= max) v = max;
  // Both the frame's scroll position and the comparison value take the corrected number, so the
  // next call judges direction from where the bar really stands.
  value = last = v;
  frame.SetChildScrollValue(id, v);
  InvalidateRect(frame.GetChildImageHWND(frame.Child(FC_DISPLAY)), nullptr, TRUE);
  return 1;
}

// Resets the scroll positions along with the bars that show them, then the camera, and only then
// renders, so the picture and the view lists reflect the reset state.
int Home(CMainFrame& frame) {
  frame.CloseDropDowns();
  frame.scrollY = frame.scrollX = 0;
  frame.SetChildScrollValue(frame.Child(FC_VSCROLL), 0);
  frame.SetChildScrollValue(frame.Child(FC_HSCROLL), 0);
  ResetCamera(&m_oImageDesc, 0);
  RenderAndShow(1);
  if (frame.currentPage == 8 && frame.advanceOpen[8]) RenderPageThumbnail(8);
  frame.SyncViewCombos();
  g_colorPickAction = 0;
  return 1;
}

int Axes(CMainFrame& frame) {
  frame.CloseDropDowns();
  int on = frame.IsPressed(FC_COORD) ? 1 : 0;
  // The scene field and the global are written together to keep them equal.
  m_oImageDesc.oSceneDesc.iShowAxes = on;
  g_showAxes = on;
  RenderAndShow(1);
  return 1;
}

int FullRender(CMainFrame& frame) {
  frame.CloseDropDowns();
  int on = frame.IsPressed(FC_APPLYALL) ? 1 : 0;
  SetFullRender(on);
  int level = m_oImageDesc.oSceneDesc.iAntiAlias;
  // The list runs opposite to the level: level 2 is item 0 and level 0 is item 2. With full
  // rendering off item 2 is shown, and a level outside 0 to 2 gives -1, which leaves list and
  // caption untouched.
  int item = !on ? 2 : (level >= 0 && level <= 2 ? 2 - level : -1);
  if (item >= 0 && frame.antiAliasList) {
    SendMessage(frame.antiAliasList, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    // LB_GETTEXT copies without a length limit, so antiAliasCaption must have room for the longest
    // item and its NUL.
    SendMessage(frame.antiAliasList, LB_GETTEXT, static_cast<WPARAM>(item),
                reinterpret_cast<LPARAM>(frame.antiAliasCaption));
  }
  frame.RepaintChild(FC_ANTI1);
  return 1;
}

int ViewDialog(CMainFrame& frame) {
  frame.CloseDropDowns();
  ShowResDialog(kTemplateDialog104, frame.GetHWND(), ViewDialogProc);
  return 1;
}

int CustomSize(CMainFrame& frame) {
  frame.CloseDropDowns();
  // Only a result of 1 releases the crop; the display is redrawn whatever the dialog returned.
  if (ShowResDialog(kTemplateDialog104, frame.GetHWND(), CustomSizeDialogProc) == 1) ReleaseCrop(frame);
  frame.InvalidateChild(frame.Child(FC_DISPLAY));
  return 1;
}

int Save(CMainFrame& frame) {
  frame.CloseDropDowns();
  char title[128];
  LoadResString(5342, title, sizeof title);
  SaveOutputAs(SAVE_IMAGE, frame.GetHWND(), "", kStillImageFilter, title);
  return 1;
}

int Minimise(CMainFrame& frame) {
  frame.CloseDropDowns();
  ShowWindow(frame.GetHWND(), SW_MINIMIZE);
  return 1;
}

int Help(CMainFrame& frame) {
  RECT hit = {};
  frame.GetChildRect(frame.Child(FC_HELP), &hit);
  POINT at = {hit.left, hit.top + kHelpMenuDrop};
  // The child rectangle is in window coordinates while TrackPopupMenu expects screen coordinates.
  ClientToScreen(frame.GetHWND(), &at);
  TrackPopupMenu(frame.helpMenu, 0, at.x, at.y, 0, frame.GetHWND(), nullptr);
  return 1;
}

// LB_SETCURSEL sends no selection notice to the parent, so this moves the highlight without
// running the list's command.
void SelectItem(HWND list, int item) {
  if (list) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

// Nothing is reset until the question is answered with OK. The pages and the picture are cleared
// first, then the scene through NewProject, then the panels, each of which may be absent. The
// lists at the end go back to their starting items.
int NewProjectButton(CMainFrame& frame) {
  frame.CloseDropDowns();
  if (ShowResMessage(frame.GetHWND(), 5225, 5249, MB_OKCANCEL) != IDOK) return 1;
  frame.CloseDropDowns();
  frame.ResetPages();
  frame.frameNumberText[0] = '\0';
  frame.RepaintChild(FC_FRAMEN);
  frame.Press(FC_TAB_PROJECT, 1);
  frame.ClickOwn(FC_TAB_PROJECT);
  frame.ShowImage(nullptr, 0, 32);
  NewProject();
  if (g_pAdObject) g_pAdObject->Reset();
  frame.EnableEditButtons(0);
  if (g_pOpProject) g_pOpProject->EnableItemButtons(0, 1);
  if (g_pOpObject) g_pOpObject->EnableItemButtons(0, 1);
  if (g_pOpAnimation) g_pOpAnimation->SetPreview(0);
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(0, 1);
  if (g_pAd1) g_pAd1->EnableExport(0);
  if (g_pAdObject) g_pAdObject->EnableModes(0);
  if (g_pAdMaterial) g_pAdMaterial->SelectPropertyTab();
  if (g_pAdExport) g_pAdExport->ResetOptions();
  if (g_pOpLight) g_pOpLight->EnableRestore(0);
  for (FrameChild bar : {FC_HSCROLL, FC_VSCROLL}) {
    frame.PictureChild(frame.Child(bar), 0);
    frame.EnableChild(frame.Child(bar), 0);
  }
  frame.Press(FC_SUR, 0);
  frame.SetChildFace(frame.Child(FC_SUR), 1);
  // Page 3 is left out of this list on purpose of the loop's fixed set, so its browser, if there
  // is one, keeps its copied item.
  for (int page : {1, 2, 4, 5, 6, 7, 8})
    if (frame.browsers[page]) frame.browsers[page]->ClearCopiedItem();
  frame.mouseMode = 0;
  SelectItem(frame.antiAliasList, 2);
  SelectItem(frame.spinList, 2);
  SelectItem(frame.viewList, 0);
  SelectItem(frame.zoomList, 1);
  SelectItem(frame.sizeList, 4);
  frame.InvalidateChild(frame.Child(FC_DISPLAY));
  return 1;
}

int FrameAsBackground(CMainFrame& frame) {
  frame.CloseDropDowns();
  MakeFrameBackground();
  if (g_pOpBackground) g_pOpBackground->EnableItemButtons(1, 1);
  // Assigning a fresh ColorColumn discards the previous values of the second column once the frame
  // has become the background.
  m_oImageDesc.oImageProcDesc.oColumn2 = ColorColumn{};
  return 1;
}

// The project is saved with page 1 as the current page, and the former page is restored on both
// ways out; a new early return must do the same. A failed or cancelled save stops before the
// dialog.
int WebProject(CMainFrame& frame) {
  int page = frame.currentPage;
  frame.currentPage = 1;
  if (!frame.SaveToGallery()) {
    frame.currentPage = page;
    return 1;
  }
  INT_PTR confirmed = ShowResDialog(kTemplateOutput, frame.GetHWND(), OutputDialogProc);
  WriteWebProject();
  // The answer decides only what follows the writing: an empty project name brings a message,
  // otherwise the window is minimised.
  if (confirmed) {
    if (WebProjectNameEmpty()) ShowResMessage(frame.GetHWND(), 5410, 5157, MB_OK);
    else ShowWindow(frame.GetHWND(), SW_MINIMIZE);
  }
  frame.currentPage = page;
  return 1;
}

// Rows with an action; the others ("#MPP", "#Gallery", "#Oper", "#FrameN", "#SysMenu") have none.
struct ButtonRow {
  FrameChild row;
  int (*act)(CMainFrame&);
};
// Lambdas without captures convert to plain function pointers; they supply the extra arguments,
// such as the mode number or the scroll fields, that the one-parameter signature has no place for.
const ButtonRow kButtonRows[] = {
    {FC_DISPLAY, Display},
    {FC_VSCROLL, [](CMainFrame& f) { return Scroll(f, FC_VSCROLL, f.scrollY, f.lastScrollY); }},
    {FC_HSCROLL, [](CMainFrame& f) { return Scroll(f, FC_HSCROLL, f.scrollX, f.lastScrollX); }},
    {FC_HOME, Home},
    {FC_SUR, [](CMainFrame& f) { return ViewMode(f, 1); }},
    {FC_ROLL, [](CMainFrame& f) { return ViewMode(f, 2); }},
    {FC_MOVE, [](CMainFrame& f) { return ViewMode(f, 3); }},
    {FC_DOLLY, [](CMainFrame& f) { return ViewMode(f, 4); }},
    {FC_DRAG, Drag},
    {FC_VIEW, ViewDialog},
    {FC_UNDO, [](CMainFrame& f) { f.CloseDropDowns(); UndoButton(); return 1; }},
    {FC_REDO, [](CMainFrame& f) { f.CloseDropDowns(); RedoButton(); return 1; }},
    {FC_COPY, CopyPicture},
    {FC_SAVE, Save},
    {FC_COORD, Axes},
    {FC_CROP, Crop},
    {FC_EXIT, [](CMainFrame& f) { return ConfirmExit(&f); }},
    {FC_MINI, Minimise},
    {FC_MORE, CustomSize},
    {FC_HELP, Help},
    {FC_NPROJ, NewProjectButton},
    {FC_GETPIC, FrameAsBackground},
    {FC_APPLYALL, FullRender},
    {FC_PY, WebProject},
};

}  // namespace

// The row is a FrameChild value, not the child id that frame.Child returns. List captions and
// buttons are tried first, then the actions; a row found in neither table returns 1 without doing
// anything.
int ClickFrameButton(CMainFrame& frame, int row) {
  for (const ListRow& list : kListRows)
    if (row == list.caption || row == list.button) return ToggleList(frame, list);
  for (const ButtonRow& button : kButtonRows)
    if (button.row == row) return button.act(frame);
  return 1;
}
