// Every message of the main window passes here first: window messages, the pop-up lists,
// the help menu, the accelerators and the ParameterCommands of pages, browsers and popups.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "effects/apply_style.h"
#include "engine/pictor2.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/menus.h"
#include "scene/drag.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/gallery_commands.h"
#include "shell/hand_over.h"
#include "shell/help.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/open_file.h"
#include "shell/popup_lists.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "shell/text_ids.h"

namespace {

constexpr int kParameterIdBase = 0x10000000;
constexpr int kParameterBase = 0x10000400;
// Added to kParameterBase this is the last accepted id, 0x100005ad; both ends are included.
constexpr int kParameterSpan = 0x1ad;

// ParameterId families by their number above 0x10000000; ranges not listed do nothing.
struct FamilyRange {
  int first;
  int last;
  ParameterFamily handler;
};

// ParameterFamilyOf takes the first match, so the order matters: 0x431 stops at GalleryItemCommand
// although it also lies in 0x430 to 0x446, while 0x432 goes on to MaterialEffectCommand.
const FamilyRange kFamilies[] = {
    // The item pages' keep and remove commands, before the families their numbers fall in.
    {0x418, 0x419, GalleryItemCommand},      {0x431, 0x431, GalleryItemCommand},
    {0x434, 0x434, GalleryItemCommand},      {0x4f4, 0x4f5, GalleryItemCommand},
    {0x504, 0x505, GalleryItemCommand},
    {0x400, 0x400, ProjectCommand},          {0x402, 0x415, ProjectCommand},
    {0x416, 0x426, ObjectTextCommand},       {0x430, 0x446, MaterialEffectCommand},
    {0x482, 0x482, MaterialEffectCommand},   {0x484, 0x4de, EffectParameterCommand},
    {0x4ea, 0x4fc, AnimationBackgroundCommand}, {0x4ff, 0x4ff, AnimationBackgroundCommand},
    {0x504, 0x50f, LightImageCommand},       {0x511, 0x513, LightImageCommand},
    {0x515, 0x51e, LightImageCommand},       {0x52d, 0x536, LightImageCommand},
    {0x539, 0x545, LightImageCommand},       {0x54e, 0x573, ExportCommand},
    {0x576, 0x57f, ExportCommand},           {0x599, 0x59f, PlayerSizeModeCommand},
    {0x5a4, 0x5a4, PlayerSizeModeCommand},
};

// The three axes of a transform, each with its flag bit.
struct Axis {
  int bit;
  int index;
};
const Axis kAxes[] = {{0x10, 0}, {0x20, 1}, {0x40, 2}};

// Sets the axes whose bits are set; true when one changed.
bool ApplyAxes(float* values, const int* wanted, int flags, float scale, float pre) {
  bool changed = false;
  for (const Axis& axis : kAxes) {
    if (!(flags & axis.bit)) continue;
    // The cast cuts off decimals, and a stored 0.57 times 100 can come out just under 57. The
    // added 0.01 lifts it over the whole number, so an unchanged value does not cause a render.
    int current = static_cast<int>(values[axis.index] * pre + (pre != 1.0f ? 0.01f : 0.0f));
    if (current != wanted[axis.index]) {
      values[axis.index] = wanted[axis.index] * scale;
      changed = true;
    }
  }
  return changed;
}

}  // namespace

// Fits EffectCommand, which needs no frame and takes an int, to the signature the family table
// requires.
int EffectParameterCommand(CMainFrame*, int id, LPARAM value) { return EffectCommand(id, static_cast<int>(value)); }

// Takes the number without the 0x10000000 base. Numbers in the gaps, such as 0x447, give null.
ParameterFamily ParameterFamilyOf(int number) {
  // The crop toggle sits inside the project numbers but belongs to the player commands.
  if (number == 0x413) return PlayerSizeModeCommand;
  for (const FamilyRange& family : kFamilies)
    if (number >= family.first && number <= family.last) return family.handler;
  return nullptr;
}

int CMainFrame::DispatchParameter(WPARAM wParam, LPARAM lParam) {
  // The lookup uses the bare number, but the handler receives the full id and subtracts the base
  // itself, as LightCommand does.
  ParameterFamily family = ParameterFamilyOf(static_cast<int>(wParam - kParameterIdBase));
  return family ? family(this, static_cast<int>(wParam), lParam) : 1;
}

// The branches tell the sources apart by code and lParam: a list's selection change has code 1 and
// the list's handle, a menu entry has 0 and 0, an accelerator has 1 and 0. Parameter ids have a
// high word of 0x1000 and so pass all three by.
int CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  int code = HIWORD(wParam);
  int id = LOWORD(wParam);
  HWND lists[] = {antiAliasList, sizeList, zoomList, viewList, spinList};
  if (code == 1 && lParam) {
    for (HWND list : lists)
      if (list && reinterpret_cast<LPARAM>(list) == lParam) ::ChoosePopupListItem(this, list);
  } else if (code == 0 && lParam == 0 && id >= 1025 && id <= 1035) {
    RunHelpMenuItem(id);
  } else if (code == 1 && lParam == 0) {
    // Accelerators follow an order of their own, not the page numbers: 40014 opens page 1, 40015
    // page 7 and 40016 page 2.
    static const int kPages[12] = {1, 7, 2, 3, 5, 4, 6, 8, 9, 10, 11, 12};
    if (id >= 40014 && id <= 40025) SwitchToPage(kPages[id - 40014]);
    else OnMenuCommand(id);
  }
  bool parameter = wParam >= kParameterBase && wParam - kParameterBase <= kParameterSpan;
  if (parameter && !DispatchParameter(wParam, lParam)) return 0;
  // Transform commands carry 1 in the top byte, where parameter ids have 0x10, so one message
  // cannot be both.
  if ((wParam >> 24) == 1 && (currentPage == 2 || currentPage == 10)) ObjectTransformCommand(wParam, lParam);
  return 0;
}

// Bits 16 to 23 of wParam hold the flags: 0x80 resets, 0x4 scales, 0x1 moves, 0x2 rotates, and
// 0x10, 0x20 and 0x40 choose the axes. For example, wParam 0x01140096 has flags 0x14 and value
// 150, so fScale[0] becomes 1.5.
void CMainFrame::ObjectTransformCommand(WPARAM wParam, LPARAM lParam) {
  int flags = static_cast<int>((wParam >> 16) & 0xFF);
  g_objectDragMode = flags;
  AnmDesc& anm = m_oImageDesc.oAnmDesc;
  bool render = false;
  if (flags & 0x80) {
    for (int k = 0; k < 3; ++k) {
      anm.fScale[k] = 1.0f;
      anm.fPosition[k] = 0;
      anm.fRotation[k] = 0;
    }
    render = true;
  } else {
    // Each value is a signed 16-bit word, and without the casts a -10 would arrive as 65526. The
    // first axis is in wParam, the second in the high and the third in the low word of lParam.
    const int wanted[3] = {static_cast<int16_t>(LOWORD(wParam)), static_cast<int16_t>(HIWORD(lParam)),
                           static_cast<int16_t>(LOWORD(lParam))};
    // Only one kind is applied per command; if several bits are set, scale comes before position
    // and position before rotation.
    if (flags & 0x4) render = ApplyAxes(anm.fScale, wanted, flags, 0.01f, 100.0f);
    else if (flags & 0x1) render = ApplyAxes(anm.fPosition, wanted, flags, 1.0f, 1.0f);
    else if (flags & 0x2) render = ApplyAxes(anm.fRotation, wanted, flags, 1.0f, 1.0f);
  }
  // Values equal to the present ones end here, which spares the render.
  if (!render || flags == 0) return;
  HCURSOR previous = SetCursor(g_hWaitCursor);
  if (m_oImageDesc.oSceneDesc.iShowAxes) SetCoordinateAxes(&m_oImageDesc);
  GenerateImage2(&m_oImageDesc);
  ShowImage(&m_oImageDesc, 1, 32);
  SetCursor(previous);
}

// The message brings the colour depth in wParam and the new width and height in lParam.
int CMainFrame::OnDisplayChange(WPARAM wParam, LPARAM lParam) {
  g_displayBits = static_cast<int>(wParam);
  if (!ScreenPasses(LOWORD(lParam), HIWORD(lParam), g_displayBits)) {
    // The studio ends through its own exit path, so settings and work are not lost.
    if (MessageBox(nullptr, GetResString(resources::IDS_SCREEN_TOO_SMALL), g_shellCaption, MB_OK)) {
      ShowWindow(GetHWND(), SW_MINIMIZE);
      // Posted rather than sent, so this message is finished before the close begins; it comes
      // back through OnSysCommand, which clicks the exit button.
      PostMessage(GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    }
  }
  ShowWindow(GetHWND(), SW_FORCEMINIMIZE);
  return 0;
}

int CMainFrame::OnSysCommand(WPARAM wParam) {
  // Windows uses the low four bits of the command internally, so they must be masked off before
  // the comparison.
  switch (wParam & 0xFFF0) {
    case SC_MOVE:
      if (!windowDragArmed) return 0;
      // The press on the preview window's surface may still hold the mouse, and the system's own
      // move loop needs the capture for itself.
      ReleaseCapture();
      {
        // The move follows the pointer from where it is now.
        POINT cursor = {};
        GetCursorPos(&cursor);
        // Pretends the caption was pressed, which lets Windows move a window by its surface. The
        // drag flags are cleared once the call returns.
        SendMessage(GetHWND(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
      }
      windowDragArmed = 0;
      windowDragging = 0;
      return 1;
    case SC_CLOSE:
      ChildClick(Child(FC_EXIT), "");
      return 1;
    default:
      return 0;
  }
}

// Moves by one row for a line and three for a page. Dragging the thumb takes the position from the
// message, and other codes leave the list alone.
int CMainFrame::OnListScroll(WPARAM wParam, LPARAM lParam) {
  HWND list = reinterpret_cast<HWND>(lParam);
  int pos = FlatSB_GetScrollPos(list, SB_VERT);
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 3; break;
    case SB_PAGEDOWN: pos += 3; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = HIWORD(wParam); break;
    default: return 1;
  }
  FlatSB_SetScrollPos(list, SB_VERT, pos, TRUE);
  return 1;
}

unsigned long CMainFrame::BeforeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      if (helpMenu) DestroyMenu(helpMenu);
      helpMenu = nullptr;
      if (displayDib) DeleteObject(displayDib);
      displayDib = nullptr;
      if (displayDibDC) DeleteDC(displayDibDC);
      displayDibDC = nullptr;
      if (listBrush) DeleteObject(listBrush);
      listBrush = nullptr;
      if (!shutDown) {
        // Set before Shutdown so that a WM_DESTROY arriving during the shutdown does not start it
        // a second time.
        shutDown = 1;
        Shutdown();
        if (g_pMainFrame) g_pMainFrame->Close();
      }
      if (previewDC) {
        DeleteObject(viewBackBrush);
        // GDI does not delete a bitmap that is still selected into a DC, so the old one is put
        // back first.
        SelectObject(previewDC, oldPreviewBitmap);
        DeleteObject(previewBitmap);
        DeleteDC(previewDC);
        previewDC = nullptr;
      }
      return 1;
    case WM_ACTIVATEAPP:
      if (!wParam) CloseDropDowns();
      return 0;
    case WM_VKEYTOITEM:
      return static_cast<unsigned long>(PopupListKey(this, wParam, lParam));
    case WM_COPYDATA: {
      // One byte more than the hand-over size leaves room for the terminating zero.
      char line[kHandOverSize + 1];
      if (HandOverText(reinterpret_cast<const COPYDATASTRUCT*>(lParam), line)) OpenFileByName(this, line);
      return 0;
    }
    case WM_DISPLAYCHANGE:
      return static_cast<unsigned long>(OnDisplayChange(wParam, lParam));
    case WM_COMMAND:
      return static_cast<unsigned long>(OnCommand(wParam, lParam));
    case WM_SYSCOMMAND:
      return static_cast<unsigned long>(OnSysCommand(wParam));
    case WM_VSCROLL:
      return static_cast<unsigned long>(OnListScroll(wParam, lParam));
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (g_hUiFont) SelectObject(dc, g_hUiFont);
      SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, 0x888C86);
      // The list box paints with the returned brush after this call, so the new brush has to
      // outlive it. It is kept in the member and freed at the next request or in WM_DESTROY.
      if (listBrush) DeleteObject(listBrush);
      listBrush = CreateSolidBrush(0x888C86);
      SetTextColor(dc, 0x0A0A0A);
      return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(listBrush));
    }
    default:
      return 0;
  }
}
