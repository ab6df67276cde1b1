// A choice in one of the five pop-up lists below the preview (by click or Enter) and the keys
// inside them: anti-alias level, lens, image size, zoom and camera view.
#include "panels/page_objects.h"
#include "panels/flat_scroll.h"
#include "scene/page_sync.h"
#include "shell/popup_lists.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"

namespace {

// The lists react differently to a click and to Enter, so the apply functions are told which it
// was.
enum class Via { Click, Enter };

SceneDesc& Scene() { return m_oImageDesc.oSceneDesc; }

// The rows run opposite to the stored level: row 0 gives 2 and row 2 gives 0.
void AntiAlias(CMainFrame*, int item, Via) {
  Scene().iAntiAlias = 2 - item;
  RenderAndShow(1);
}

// Field of view 80 - 20 i; the product of distance and field of view stays as it was.
void Lens(CMainFrame*, int item, Via) {
  // Each factor is 1 / (80 - 20 i), the inverse of the new field of view. Distance 3 at 60 with
  // row 2 becomes 3 * 60 * 0.025 = 4.5 at 40, and the product stays 180. The distance must be
  // computed first, while the old field of view is still stored.
  static const float kScale[4] = {0.0125f, 1.0f / 60.0f, 0.025f, 0.05f};
  if (item < 0 || item > 3) return;
  SceneDesc& scene = Scene();
  scene.fCamDistance = scene.fCamDistance * scene.fFieldOfView * kScale[item];
  scene.fFieldOfView = static_cast<float>(80 - 20 * item);
  RenderAndShow(1);
}

void Size(CMainFrame* frame, int item, Via via) {
  if (via == Via::Click) {
    // Releasing the crop button and running its own click can change the mouse mode, so the mode
    // is saved and put back.
    int mode = frame->mouseMode;
    frame->Press(FC_CROP, 0);
    frame->ClickOwn(FC_CROP);
    frame->mouseMode = mode;
  }
  SetOutputSize(item);
  RenderOrShowBackground(1);
  if (via == Via::Click) UpdatePlayerAvailability();
}

void Zoom(CMainFrame* frame, int item, Via via) {
  // Slot 0 is only a filler that keeps row and index equal; row 0 fits the preview and is handled
  // in its own branch.
  static const float kZooms[5] = {0, 1.0f, 0.75f, 0.5f, 0.25f};
  SceneDesc& scene = Scene();
  if (item >= 1 && item <= 4) {
    float z = kZooms[item];
    ApplyCustomSize(&m_oImageDesc, 1);
    frame->RescaleCropBand(&z, &scene.iRenderWidth, &scene.iRenderHeight);
    frame->zoom = z;
    // A fixed zoom is no longer fitted to the preview, so the flag is cleared before the render
    // below.
    scene.iBgPlacement &= ~BG_PREVIEW_FITTED;
  } else if (item == 0) {
    ApplySizeListChoice();
    float one = 1.0f;
    frame->RescaleCropBand(&one, &scene.iRenderWidth, &scene.iRenderHeight);
    // An empty model path means the scene has no model. After a click the mouse mode then stays 5;
    // with a model it ends as 1 with FC_SUR pressed.
    const bool model = scene.szModelPath[0] != '\0';
    const int drag = frame->Child(FC_DRAG);
    if (via == Via::Click) {
      frame->EnableChild(drag, 0);
      frame->panArmed = 0;
      frame->Press(FC_DRAG, 0);
      if (g_pAdObject) g_pAdObject->ClearMode();
      if (g_pAdLight) g_pAdLight->ClearLightSelection();
      frame->Press(FC_DRAG, 1);
      frame->SetChildFace(drag, -1);
      frame->mouseMode = 5;
      if (model) {
        frame->Press(FC_SUR, 1);
        frame->mouseMode = 1;
      }
    } else if (frame->mouseMode == 5) {
      frame->PictureChild(drag, 0);
      frame->SetChildFace(drag, 1);
      frame->EnableChild(drag, 0);
      frame->panArmed = 0;
      frame->Press(FC_DRAG, 0);
      frame->ClickOwn(FC_DRAG);
      if (model) frame->Press(FC_SUR, 1);
      frame->mouseMode = 1;
    }
  }
  RenderOrShowBackground(1);
  UpdatePlayerAvailability();
}

struct ViewPreset {
  float azimuth, elevation;
};
// Indexed by list row. The last two keep azimuth 270 and differ only in elevation, 90 and -90.
const ViewPreset kViewPresets[7] = {{285, 15}, {270, 0}, {90, 0}, {180, 0}, {0, 0}, {270, 90}, {270, -90}};

void View(CMainFrame*, int item, Via) {
  if (item < 0 || item > 6) return;
  Scene().fCamAzimuth = kViewPresets[item].azimuth;
  Scene().fCamElevation = kViewPresets[item].elevation;
  RenderAndShow(1);
}

// Member pointers let one row name the window, open flag and caption of its list, so Apply and
// PopupListKey serve all the lists with the same code.
struct PopupList {
  HWND CMainFrame::*list;
  int CMainFrame::*open;
  char (CMainFrame::*caption)[256];
  FrameChild captionRow;
  void (*apply)(CMainFrame*, int, Via);
  bool showsBarAgain;  // opening hid the player bar
  bool hidesEstimate;  // the choice changes the output's size
};
const PopupList kLists[] = {
    {&CMainFrame::antiAliasList, &CMainFrame::antiAliasListOpen, &CMainFrame::antiAliasCaption, FC_ANTI1, AntiAlias,
     false, true},
    {&CMainFrame::spinList, &CMainFrame::spinListOpen, &CMainFrame::spinCaption, FC_SPIN, Lens, true, false},
    {&CMainFrame::sizeList, &CMainFrame::sizeListOpen, &CMainFrame::sizeCaption, FC_SIZECOM, Size, true, true},
    {&CMainFrame::zoomList, &CMainFrame::zoomListOpen, &CMainFrame::zoomCaption, FC_ZOOMCOM, Zoom, true, false},
    {&CMainFrame::viewList, &CMainFrame::viewListOpen, &CMainFrame::viewCaption, FC_VIEWCOM, View, true, true},
};

// The null test matters because a list window not yet created is null too and would otherwise
// match.
const PopupList* Find(CMainFrame* frame, HWND list) {
  for (const PopupList& entry : kLists)
    if (list && frame->*entry.list == list) return &entry;
  return nullptr;
}

void HideEstimate(const PopupList& entry) {
  if (entry.hidesEstimate && g_pAdExport) g_pAdExport->ShowEstimate(0);
}

void ShowBarAgain(CMainFrame* frame, const PopupList& entry) {
  if (entry.showsBarAgain && frame->playerBarShown && g_pPlayerBar) g_pPlayerBar->ShowContent(SW_SHOW);
}

// Row -1, which LB_GETCURSEL returns when nothing is selected, leaves the list open and changes
// nothing. Otherwise the caption is read first, the choice applied, the list hidden and the
// caption picture refreshed. The captions hold 256 characters, so the list texts must be shorter.
void Apply(CMainFrame* frame, const PopupList& entry, int item, Via via) {
  HWND list = frame->*entry.list;
  if (item < 0) return;
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(frame->*entry.caption));
  if (via == Via::Click && entry.apply != AntiAlias) frame->panArmed = 0;
  entry.apply(frame, item, via);
  ShowWindow(list, SW_HIDE);
  frame->*entry.open = 0;
  const int caption = frame->Child(entry.captionRow);
  frame->PictureChild(caption, 0);
  frame->PictureChild(caption, 1);
  ShowBarAgain(frame, entry);
  if (entry.apply == AntiAlias) {
    const int frameNumber = frame->Child(FC_FRAMEN);
    EnableWindow(frame->GetChildResponseHWND(frameNumber), TRUE);
    EnableWindow(frame->GetChildImageHWND(frameNumber), TRUE);
  }
  // The light page's thumbnail depends on the view, so it is rendered again if its advance panel
  // is open.
  if (entry.apply == View && frame->currentPage == 8 && frame->advanceOpen[8]) RenderPageThumbnail(8);
}

// The zoom and view lists show four rows and move their flat bar with Up and Down.
void FollowWithBar(CMainFrame* frame, HWND list, int from, bool up) {
  int position = -1;
  if (list == frame->zoomList) {
    int bar = FlatSB_GetScrollPos(list, SB_VERT);
    if (up && from == 1 && bar == 1) position = 0;
    if (!up && from == 3 && bar == 0) position = 1;
  } else if (list == frame->viewList) {
    if (up) position = from < 4 ? (from - 1 < 0 ? 0 : from - 1) : 3;
    else position = from > 2 ? (from - 2 > 3 ? 3 : from - 2) : 0;
  }
  if (position >= 0) FlatSB_SetScrollPos(list, SB_VERT, position, TRUE);
}

}  // namespace

void ChoosePopupListItem(CMainFrame* frame, HWND list) {
  const PopupList* entry = Find(frame, list);
  if (!entry) return;
  HideEstimate(*entry);
  Apply(frame, *entry, static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)), Via::Click);
}

// Answers a list box's key message, where -2 says the key is dealt with and the list must do
// nothing more. Selection and bar are therefore moved here by hand, and other keys have no effect.
// The estimate is hidden for any key in a list that affects it, even before a choice is made.
LRESULT PopupListKey(CMainFrame* frame, WPARAM wParam, LPARAM lParam) {
  HWND list = reinterpret_cast<HWND>(lParam);
  const PopupList* entry = Find(frame, list);
  if (!entry) return -2;
  HideEstimate(*entry);
  const int key = LOWORD(wParam);
  const int selection = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
  switch (key) {
    case VK_UP:
      // At the first row the selection stays put, but the bar is still brought in line.
      if (selection > 0) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selection - 1), 0);
      FollowWithBar(frame, list, selection, true);
      return -2;
    case VK_DOWN:
      if (selection + 1 < count) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(selection + 1), 0);
      FollowWithBar(frame, list, selection, false);
      return -2;
    case VK_RETURN:
      Apply(frame, *entry, selection, Via::Enter);
      return 0;
    // Closes the list without applying anything, so scene and caption keep their values.
    case VK_ESCAPE:
      ShowWindow(list, SW_HIDE);
      frame->*entry->open = 0;
      ShowBarAgain(frame, *entry);
      if (entry->apply == Size) frame->RepaintChild(FC_SIZECOM);
      return 0;
    default:
      return -2;
  }
}
