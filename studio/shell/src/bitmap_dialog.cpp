/*
 * Runs modal dialogs that take the size of a bitmap and paint it as their backdrop.
 * ShowBitmapDialog sets the object's background and hands the object to DialogBoxParam;
 * BitmapDialogProc stores that pointer in the window's user data at WM_INITDIALOG, fits the
 * window, and then passes painting, input and the next command on to the object. The dialog font
 * is one global handle, made at WM_INITDIALOG and freed at WM_DESTROY. The two global dialog
 * objects are freed by DestroyGlobalDialogs.
 */
#include <vector>

#include "platform/dialogs.h"
#include "platform/shell.h"
#include "shell/bitmap_dialogs.h"
#include "shell/help.h"
#include "shell/messages.h"
#include "shell/settings.h"

CAboutDialog* g_aboutDialog = nullptr;
CTipsDialog* g_tipsDialog = nullptr;
HFONT g_bitmapDialogFont = nullptr;

namespace {

constexpr int kProductAddressText = 5060;

// Takes a snapshot of the immediate children in z-order, so callers can move or message them
// without walking a live window list. Grandchildren are not included.
std::vector<HWND> DirectChildren(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

}  // namespace

// The object owns its background, its text lines and each line's font, so none of these may be
// deleted elsewhere.
CBitmapDialog::~CBitmapDialog() {
  if (background) DeleteObject(background);
  for (CTextLine* line : lines) {
    if (line->font) DeleteObject(line->font);
    delete line;
  }
}

void FitDialogToBitmap(HWND dialog, HBITMAP bitmap) {
  RECT window{};
  GetWindowRect(dialog, &window);
  int oldW = window.right - window.left, oldH = window.bottom - window.top;
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  int newW = oldW, newH = oldH;
  BITMAP info{};
  if (bitmap && GetObject(bitmap, sizeof info, &info)) {
    newW = info.bmWidth;
    newH = info.bmHeight;
  }
  struct Placed {
    HWND child;
    RECT rect;
  };
  std::vector<Placed> placed;
  for (HWND child : DirectChildren(dialog)) {
    RECT r{};
    GetWindowRect(child, &r);
    // This RECT holds left, top, width and height, not right and bottom, with the position
    // relative to the client origin. It must be read before MoveWindow shifts the children on
    // screen.
    placed.push_back({child, {r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top}});
  }
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = static_cast<int>((screenW - newW) * 0.5), y = static_cast<int>((screenH - newH) * 0.5);
  // A bitmap wider than the screen is aligned to the right edge: 1200 on a 1024 screen gives x =
  // -176, so the left part is cut off.
  if (newW > screenW) x = screenW - newW;
  if (newH > screenH) y = screenH - newH;
  MoveWindow(dialog, x, y, newW, newH, TRUE);
  // Children scale with the window: going from 400 to 600 wide gives 1.5, so a child at 20 with
  // width 100 moves to 30 with width 150. A zero old size keeps the scale at 1.
  float sx = oldW ? static_cast<float>(newW) / static_cast<float>(oldW) : 1.0f;
  float sy = oldH ? static_cast<float>(newH) / static_cast<float>(oldH) : 1.0f;
  for (const Placed& p : placed)
    SetWindowPos(p.child, nullptr, static_cast<int>(p.rect.left * sx), static_cast<int>(p.rect.top * sy),
                 static_cast<int>(p.rect.right * sx), static_cast<int>(p.rect.bottom * sy), SWP_NOZORDER);
}

void BitmapDialogCommand(HWND dialog, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case 1:
    case 2:
    case 1035: EndDialog(dialog, 0); break;
    case 1025: WriteProductRegValue("SHOWTIPS", ReadOnOffFlag("SHOWTIPS") == 1 ? "0" : "1"); break;
    case 1040:
    case 40046:
      if (IsUpdateCheckOn()) CheckForUpdate();
      else OpenResAddress(kProductAddressText);
      break;
    default: break;
  }
}

INT_PTR CALLBACK BitmapDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CBitmapDialog*>(GetWindowLongPtr(dialog, GWLP_USERDATA));
  switch (message) {
    case WM_INITDIALOG: {
      g_bitmapDialogFont = CreateLocaleDialogFont(dialog);
      if (g_bitmapDialogFont) {
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(g_bitmapDialogFont), FALSE);
        for (HWND child : DirectChildren(dialog))
          SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(g_bitmapDialogFont), FALSE);
      }
      self = reinterpret_cast<CBitmapDialog*>(lParam);
      SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
      // Without an object the dialog keeps its template size and gets no OnInit.
      if (!self) return 0;
      FitDialogToBitmap(dialog, self->background);
      self->OnInit(dialog);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      if (self) {
        DrawBitmapAtOrigin(dc, self->background);
        self->OnPaint(dc);
      }
      EndPaint(dialog, &paint);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (self) self->OnKeyOrMouse(dialog);
      return 0;
    case WM_COMMAND:
      BitmapDialogCommand(dialog, wParam);
      // BitmapDialogCommand ignores 1011, because moving on needs the object and that function has
      // only the window.
      if (LOWORD(wParam) == 1011 && self) self->OnNext(dialog);
      return 0;
    case WM_DESTROY:
      if (g_bitmapDialogFont) DeleteObject(g_bitmapDialogFont);
      g_bitmapDialogFont = nullptr;
      return 0;
    default: return 0;
  }
}

void ShowBitmapDialog(CBitmapDialog* dialog, HWND owner, int templateId) {
  // With no background, FitDialogToBitmap keeps the template size and just centres the window.
  dialog->background = nullptr;
  DialogBoxParam(GetResModule(), MAKEINTRESOURCE(templateId), owner, BitmapDialogProc,
                 reinterpret_cast<LPARAM>(dialog));
}

void ShowBitmapDialog(CBitmapDialog* dialog, HWND owner, int templateId, int bitmapId) {
  dialog->background = LoadResBitmap(bitmapId);
  DialogBoxParam(GetResModule(), MAKEINTRESOURCE(templateId), owner, BitmapDialogProc,
                 reinterpret_cast<LPARAM>(dialog));
}

void DestroyGlobalDialogs() {
  delete g_aboutDialog;
  g_aboutDialog = nullptr;
  delete g_tipsDialog;
  g_tipsDialog = nullptr;
}
