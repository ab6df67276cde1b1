// Page switching, editing buttons, keyboard and menu commands, repainting, the Light tab.
#include <algorithm>

#include "engine/pictor2.h"
#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/help.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/text_ids.h"

namespace {

// Commands sent by page for "remove the selected user item" (40036) and "apply it" (40045).
struct PageCommand {
  // Compared with currentPage; a page without a row has no such command.
  int page;
  int id;
};
// Pages 3, 5 and 6 are absent, so removing does nothing there, while kApplyItem has a row for each
// page from 1 to 8.
const PageCommand kRemoveItem[] = {{1, 0x1000040f}, {2, 0x10000419}, {4, 0x10000431}, {7, 0x100004f5},
                                   {8, 0x10000504}};
const PageCommand kApplyItem[] = {{1, 0x10000410}, {2, 0x1000041a}, {3, 0x1000041e}, {4, 0x10000430},
                                  {5, 0x10000482}, {6, 0x100004ec}, {7, 0x100004f6}, {8, 0x10000506}};

// View-mode keys: press the button and click it, with a scene loaded.
struct ViewKey {
  int id;
  FrameChild button;
};
const ViewKey kViewKeys[] = {{40037, FC_SUR}, {40038, FC_MOVE}, {40039, FC_ROLL}, {40040, FC_DOLLY}};

// The table's length is deduced from the argument, so rows can be added without changing a count.
// A page that is not listed sends nothing.
template <size_t N>
void SendPageCommand(HWND frame, const PageCommand (&table)[N], int page) {
  for (const PageCommand& row : table)
    if (row.page == page) SendMessage(frame, WM_COMMAND, static_cast<WPARAM>(row.id), 0);
}

}  // namespace

// Switches the frame between having a scene and having none. sceneLoaded, set here, is what
// SwitchToPage and OnMenuCommand test before they act.
int CMainFrame::EnableEditButtons(int on) {
  sceneLoaded = on ? 1 : 0;
  // The material tab needs both a scene and g_materialAllowed; without the latter it stays off
  // whatever is passed in.
  if (g_materialAllowed) SetChildOn(FC_TAB_MATERIAL, on);
  else SetChildOn(FC_TAB_MATERIAL, 0);
  for (FrameChild row : {FC_TAB_EFFECT, FC_TAB_ANIMAT, FC_TAB_LIGHT, FC_TAB_IMPRO, FC_TAB_EXPORT, FC_HOME, FC_SUR})
    SetChildOn(row, on);
  for (FrameChild row : {FC_ROLL, FC_MOVE, FC_DOLLY, FC_DRAG}) {
    // Released in both directions, so that no mode button is still down from the scene before.
    Press(row, 0);
    SetChildOn(row, on);
  }
  // Only a first setting: UpdatePanState clears it at the next paint if the picture fits the view.
  panArmed = on ? 1 : 0;
  for (FrameChild row : {FC_UNDO, FC_REDO, FC_COPY, FC_SAVE, FC_GETPIC}) SetChildOn(row, on);
  if (!on) Press(FC_COORD, 0);
  SetChildOn(FC_COORD, on);
  if (!on) {
    Press(FC_CROP, 0);
    // The click follows the release so that the crop button's own handling runs before the button
    // is turned off.
    ClickOwn(FC_CROP);
  }
  SetChildOn(FC_CROP, on);
  if (g_pOpProject) g_pOpProject->EnableItemButtons(on, 1);
  if (g_pOpObject) g_pOpObject->EnableItemButtons(on, 1);
  if (g_pAd1) g_pAd1->EnableExport(on);
  if (g_pAdObject) g_pAdObject->EnableModes(on);
  EnableChild(Child(FC_PY), on ? 1 : 0);
  SetChildFace(Child(FC_PY), -1);
  SetChildSecondState(Child(FC_PY), 0);
  return 1;
}

// Opens a page by pressing and clicking its tab. The pages in the first list work without a scene;
// the others show a message until one is loaded.
int CMainFrame::SwitchToPage(int page) {
  bool free = page == 1 || page == 2 || page == 3 || page == 7 || page == 11 || page == 12;
  if (free) {
    SetChildButtonState(TabOf(page), 1);
    ChildClick(TabOf(page), "");
    // Pages 11 and 12 have tabs but do not become the current page here, so commands sent by page
    // still go to the page before them.
    if (page <= 10) currentPage = page;
  } else if (sceneLoaded) {
    SetChildButtonState(TabOf(page), 1);
    ChildClick(TabOf(page), "");
  } else {
    MessageBox(GetHWND(), GetResString(resources::IDS_NEEDS_SCENE), g_shellCaption, MB_OK);
  }
  return 1;
}

// Carries out a menu or keyboard command by clicking the matching button or sending the page's own
// command. It returns 1 for unknown ids as well.
int CMainFrame::OnMenuCommand(int id) {
  HWND frame = GetHWND();
  for (const ViewKey& key : kViewKeys) {
    if (key.id != id) continue;
    // Without a scene the key is still consumed, but nothing is pressed.
    if (sceneLoaded) {
      Press(key.button, 1);
      ClickOwn(key.button);
    }
    return 1;
  }
  switch (id) {
    case 40028:
      if (sceneLoaded) ClickOwn(FC_SAVE);
      break;
    case 40030:
      ClickOwn(FC_NPROJ);
      break;
    case 40031:
      if (sceneLoaded) {
        // The state is flipped first because the click that follows acts on the button as it then
        // stands.
        Press(FC_COORD, IsPressed(FC_COORD) ? 0 : 1);
        ClickOwn(FC_COORD);
      }
      break;
    case 40032:
      if (playerBarShown && g_pPlayerBar) {
        int play = g_pPlayerBar->GetChildByName("Play");
        int pressed = 0;
        g_pPlayerBar->GetChildButtonState(play, &pressed);
        // Clicked only while it is up, so repeating the command during playback does not click it
        // a second time.
        if (!pressed) g_pPlayerBar->ChildClick(play, "");
      }
      break;
    case 40033:
      SendMessage(frame, WM_COMMAND, 0x10000416, 0);
      break;
    case 40034:
      SendMessage(frame, WM_COMMAND, 0x10000411, 0);
      break;
    case 40035:
      ClickOwn(FC_UNDO);
      break;
    case 40036:
      SendPageCommand(frame, kRemoveItem, currentPage);
      break;
    case 40041:
      // Panning also needs panArmed, which UpdatePanState clears when the whole picture fits the
      // view.
      if (sceneLoaded && panArmed) ClickOwn(FC_DRAG);
      break;
    case 40042:
      if (sceneLoaded) ClickOwn(FC_HOME);
      break;
    case 40043: {
      // Without a list, or with nothing selected, this is LB_ERR; the value passes through
      // unchanged and no render follows.
      int selection = antiAliasList ? static_cast<int>(SendMessage(antiAliasList, LB_GETCURSEL, 0, 0)) : LB_ERR;
      // Steps through the three entries in a circle: 0, 1, 2 and back to 0.
      static const int kNext[3] = {1, 2, 0};
      int item = selection >= 0 && selection <= 2 ? kNext[selection] : selection;
      if (antiAliasList) {
        SendMessage(antiAliasList, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        SendMessage(antiAliasList, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(antiAliasCaption));
      }
      RepaintChild(FC_ANTI1);
      if (item >= 0 && item <= 2) {
        // The list runs opposite to the stored value: entry 0 is 2 and entry 2 is 0. Moving on
        // from entry 0 selects entry 1 and stores 1.
        m_oImageDesc.oSceneDesc.iAntiAlias = 2 - item;
        RenderAndShow(1);
      }
      break;
    }
    case 40044:
      ClickOwn(FC_REDO);
      break;
    case 40045:
      SendPageCommand(frame, kApplyItem, currentPage);
      break;
    case 57670:
      ShowHelpContents();
      break;
    default:
      break;
  }
  return 1;
}

int CMainFrame::ShowOperationPanel(int page, int nCmdShow) {
  if (CContent* panel = OperationPanel(page)) panel->ShowContent(nCmdShow);
  return 1;
}

int CMainFrame::ShowPlayerBar(int nCmdShow) {
  playerBarShown = nCmdShow;
  if (g_pPlayerBar) g_pPlayerBar->ShowContent(nCmdShow);
  return 1;
}

// Passes both values on to the panel of the current page. Pages not listed, and panels that do not
// exist, are skipped.
void CMainFrame::RefreshOperationPanel(int& enable, int& which) {
  switch (currentPage) {
    case 1:
      if (g_pOpProject) g_pOpProject->EnableItemButtons(enable, which);
      break;
    case 2:
      if (g_pOpObject) g_pOpObject->EnableItemButtons(enable, which);
      break;
    case 4:
      if (g_pOpMaterial) g_pOpMaterial->EnableItemButtons(enable, which);
      break;
    case 7:
      if (g_pOpBackground) g_pOpBackground->EnableItemButtons(enable, which);
      break;
    case 8:
      if (g_pOpLight) g_pOpLight->EnableItemButtons(enable, which);
      break;
    default:
      break;
  }
}

int CMainFrame::RepaintAll() {
  // SendMessage returns only after the window has handled the message, so the repaints run one
  // after another, the frame first and its children next.
  SendMessage(GetHWND(), WM_PAINT, 0, 0);
  for (FrameChild row : {FC_DISPLAY, FC_SIZECOM, FC_ZOOMCOM, FC_ANTI1, FC_FRAMEN, FC_SPIN, FC_VIEWCOM})
    SendMessage(GetChildImageHWND(Child(row)), WM_PAINT, 0, 0);
  // Page 3 keeps its entries in textBrowser and not in the browsers array.
  if (currentPage == 3) {
    if (textBrowser) textBrowser->Repaint();
  } else if (currentPage != 9 && currentPage != 10 && currentPage >= 1 && currentPage <= 8) {
    if (browsers[currentPage]) browsers[currentPage]->Repaint();
  }
  // The animation page has panels too; they are repainted like every other page's.
  if (currentPage >= 1 && currentPage <= 10) {
    if (CContent* operation = OperationPanel(currentPage)) SendMessage(operation->GetHWND(), WM_PAINT, 0, 0);
    if (CContent* advance = AdvancePanel(currentPage)) SendMessage(advance->GetHWND(), WM_PAINT, 0, 0);
  }
  if (currentPage == 4 && g_pAdMaterial) g_pAdMaterial->Repaint();
  if (currentPage == 5 && g_pAdEffect) g_pAdEffect->Repaint();
  if (currentPage == 10 && g_pAdExport) g_pAdExport->Repaint();
  return 1;
}

int CMainFrame::UpdateLightTab(const char* modelPath) {
  // The Light tab is turned off when the check for type 2 succeeds for this model, and on
  // otherwise.
  SetChildOn(FC_TAB_LIGHT, HasAnimationTypeCntFile(modelPath, 2) ? 0 : 1);
  return 1;
}

// Returns every browser to its first screen with no old selection, then reloads group 1 of page 1.
// The result is that reload's, or 0 when page 1 has no browser.
int CMainFrame::ResetPages() {
  std::fill(std::begin(selectedEntry), std::end(selectedEntry), 1);
  for (int page = 1; page <= 8; ++page) {
    if (!browsers[page]) continue;
    browsers[page]->SetScreen(0);
    browsers[page]->ResetSelection();
  }
  if (textBrowser) {
    textBrowser->SetScreen(0);
    textBrowser->ResetSelection();
  }
  return browsers[1] ? browsers[1]->ReloadGroup(1) : 0;
}

// The size comes from sizeWindow and the position is applied to window, so the two may differ. The
// pointers are only read.
void CenterWindowOver(HWND* reference, HWND* sizeWindow, HWND* window) {
  RECT r = {};
  RECT own = {};
  GetWindowRect(*reference, &r);
  GetWindowRect(*sizeWindow, &own);
  int w = own.right - own.left;
  int h = own.bottom - own.top;
  // Over a reference from 100 to 900, a window 300 wide lands at (800 - 300) / 2 + 100 = 350.
  int x = static_cast<int>((r.right - r.left - w) * 0.5 + r.left);
  int y = static_cast<int>((r.bottom - r.top - h) * 0.5 + r.top);
  // These metrics describe the primary screen, so a window that fits it ends up wholly there, even
  // if the reference lies on another monitor.
  x = std::min(std::max(x, 0), GetSystemMetrics(SM_CXSCREEN) - w);
  y = std::min(std::max(y, 0), GetSystemMetrics(SM_CYSCREEN) - h);
  MoveWindow(*window, x, y, w, h, TRUE);
}
