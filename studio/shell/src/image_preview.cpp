/*
 * Adds a picture preview to the common file dialog: the selected image scaled down, with its file
 * size and dimensions. The hook procedure measures the dialog and builds the controls when it is
 * initialised; later each selection change fetches the full path and passes it to
 * ShowImagePreview, which fills those controls. All steps share the single state g_hook, so it
 * serves one dialog at a time, and the controls must exist before a preview is shown.
 */
#include "shell/image_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "imaging/image.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi_text.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kLabelDimensions = 5329;
constexpr int kUnitSize = 5330;
constexpr int kLabelSize = 5331;
constexpr int kPictureText = 5332;
constexpr int kUnitDimensions = 5333;

// The two fonts differ in ownership: localeFont is created for the hook and deleted on WM_DESTROY,
// while labelFont belongs to the dialog's own label and must not be deleted here.
struct HookState {
  HFONT localeFont = nullptr;
  HFONT labelFont = nullptr;
  int listWidth = 0;
  int labelBottom = 0;
  int labelHeight = 0;
  int borderHeight = 0;
  ImagePreviewWindows windows{};
  char path[256] = "";
};
HookState g_hook;

HWND Static(HWND hook, const char* text, DWORD style, int x, int y, int w, int h) {
  HWND control = CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, hook, nullptr,
                                nullptr, nullptr);
  // A new control starts with the system font, so the dialog's label font is set to make the added
  // texts match.
  if (control && g_hook.labelFont) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(g_hook.labelFont), FALSE);
  return control;
}

void SizeToText(HWND control) {
  char text[256] = "";
  GetWindowText(control, text, sizeof text);
  HDC dc = GetDC(control);
  // Text is measured with the font selected into the device context, not with the control's own,
  // so the label font goes in first and the old one comes back before the release.
  HGDIOBJ old = g_hook.labelFont ? SelectObject(dc, g_hook.labelFont) : nullptr;
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void SetFontOnAll(HWND window, HFONT font) {
  SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Measure(HWND parent) {
  RECT client{}, window{};
  GetClientRect(parent, &client);
  GetWindowRect(parent, &window);
  // A client rectangle starts at 0, so its bottom is the client height; the difference is what the
  // caption and frame take up.
  g_hook.borderHeight = (window.bottom - window.top) - client.bottom;
  HWND label = GetDlgItem(parent, stc2), list = GetDlgItem(parent, lst1);
  RECT r{};
  if (label) {
    GetWindowRect(label, &r);
    // GetWindowRect gives screen coordinates, which have to be turned into the dialog's own before
    // the position is kept.
    POINT bottom{r.left, r.bottom};
    ScreenToClient(parent, &bottom);
    g_hook.labelBottom = bottom.y;
    g_hook.labelHeight = r.bottom - r.top;
    g_hook.labelFont = reinterpret_cast<HFONT>(SendMessage(label, WM_GETFONT, 0, 0));
  }
  if (list) {
    GetWindowRect(list, &r);
    g_hook.listWidth = r.right - r.left;
  }
}

void CentreOverMainWindow(HWND parent) {
  HWND main = g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr;
  if (!main) return;
  RECT box{}, over{};
  GetWindowRect(parent, &box);
  GetWindowRect(main, &over);
  const int width = box.right - box.left, height = box.bottom - box.top;
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // Centring uses the sum of both edges: a main window from 100 to 900 and a dialog 400 wide give
  // (100 + 900 - 400) / 2 = 300. The vertical sum also sets aside kPreviewSide for the preview
  // below.
  int x = (over.left + over.right - width) / 2;
  int y = (over.top + over.bottom - height - kPreviewSide) / 2;
  if (x + width > screenW) x = screenW - width;
  if (y + height + kPreviewSide > screenH) y = screenH - height - kPreviewSide;
  // The limit at 0 comes last, so a dialog larger than the screen keeps its top left corner
  // visible.
  SetWindowPos(parent, nullptr, std::max(x, 0), std::max(y, 0), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void Init(HWND hook) {
  g_hook.localeFont = CreateLocaleDialogFont(hook);
  if (g_hook.localeFont) SetFontOnAll(hook, g_hook.localeFont);
  HWND parent = GetParent(hook);
  // Measuring must come before the layout: the label height, list width and label font it stores
  // are used by every control created below.
  Measure(parent);
  const int lh = g_hook.labelHeight;
  SetWindowPos(hook, nullptr, 0, 0, g_hook.listWidth, lh + g_hook.borderHeight + 131, SWP_NOMOVE | SWP_NOZORDER);
  char text[256];
  LoadResString(kLabelSize, text, sizeof text);
  SizeToText(Static(hook, text, SS_LEFTNOWORDWRAP, 20, 40, 200, lh));
  LoadResString(kUnitSize, text, sizeof text);
  g_hook.windows.size = Static(hook, text, SS_LEFTNOWORDWRAP, 80, 40, 200, lh);
  LoadResString(kLabelDimensions, text, sizeof text);
  SizeToText(Static(hook, text, SS_LEFTNOWORDWRAP, 20, 80, 200, lh));
  // The dimension value stands on its label's line.
  LoadResString(kUnitDimensions, text, sizeof text);
  g_hook.windows.dimensions = Static(hook, text, SS_LEFTNOWORDWRAP, 80, 80, 200, lh);
  LoadResString(kPictureText, text, sizeof text);
  g_hook.windows.picture = Static(hook, text, SS_BITMAP | SS_SUNKEN, g_hook.listWidth - kPreviewSide, 18,
                                  kPreviewSide, kPreviewSide);
  // The system owns the region once it is set, so it is not deleted here.
  SetWindowRgn(hook, CreateRectRgn(0, 0, g_hook.listWidth, lh + g_hook.borderHeight + kPreviewSide), TRUE);
  CentreOverMainWindow(parent);
}

long long FileBytes(const char* path) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  CloseHandle(file);
  // The two halves form one 64-bit size: high 1 and low 0 give 4294967296 bytes. A file that
  // cannot be opened counts as 0.
  return (static_cast<long long>(high) << 32) | low;
}

}  // namespace

// Scales the longer side down to kPreviewSide and the other in proportion, so 1000 by 500 becomes
// the full side by half of it. Smaller pictures are not enlarged, apart from the minimum of 4.
// Both results are then rounded down to a multiple of 4, as 103 to 100, which CreateBgrDib needs
// for the width.
void PreviewSize(int width, int height, int* previewWidth, int* previewHeight) {
  int w = width, h = height;
  if (width > kPreviewSide || height > kPreviewSide) {
    if (width > height) {
      w = kPreviewSide;
      h = height * kPreviewSide / width;
    } else {
      h = kPreviewSide;
      w = width * kPreviewSide / height;
    }
  }
  *previewWidth = std::max(4, w / 4 * 4);
  *previewHeight = std::max(4, h / 4 * 4);
}

HBITMAP CreateBgrDib(HWND window, int width, int height, const void* bgr) {
  if (width <= 0 || height <= 0 || !bgr) return nullptr;
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, the order in which the pixels are
  // supplied.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = GetDC(window);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(window, dc);
  // Rows of a width that is a multiple of 4 need no padding, so the block copies whole.
  if (dib && bits) std::memcpy(bits, bgr, static_cast<size_t>(width) * height * 3);
  return dib;
}

// Returns 1 once the new picture is shown. An unreadable file returns 0 before a control is
// touched, so the previous preview stays. The texts give the original dimensions, not the scaled
// ones.
int ShowImagePreview(const char* path) {
  if (!path || !*path) return 0;
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return 0;
  const int W = imaging::Columns(image), H = imaging::Rows(image);
  int w = 0, h = 0;
  PreviewSize(W, H, &w, &h);
  imaging::Image* zoomed = imaging::ZoomImage(image, w, h);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  const bool read = zoomed && imaging::ExportPixels(zoomed, 0, 0, w, h, "BGR", pixels.data());
  imaging::DestroyImage(zoomed);
  imaging::DestroyImages(image);
  if (!read) return 0;
  char text[320], unit[256];
  LoadResString(kUnitSize, unit, sizeof unit);
  // Bytes become units of 1024 with one decimal, so 1536 is shown as 1.5.
  std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(FileBytes(path)) / 1024.0, unit);
  SetWindowText(g_hook.windows.size, text);
  LoadResString(kUnitDimensions, unit, sizeof unit);
  std::snprintf(text, sizeof text, "%d X %d %s", W, H, unit);
  SetWindowText(g_hook.windows.dimensions, text);
  HBITMAP dib = CreateBgrDib(g_hook.windows.picture, w, h, pixels.data());
  if (!dib) return 0;
  HGDIOBJ old = reinterpret_cast<HGDIOBJ>(
      SendMessage(g_hook.windows.picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(dib)));
  // The control hands back the bitmap it showed before, and it is deleted here so that browsing
  // through many files does not pile up bitmaps.
  if (old && old != dib) DeleteObject(old);
  return 1;
}

ImagePreviewWindows GetImagePreviewWindows() { return g_hook.windows; }

UINT_PTR CALLBACK ImagePreviewHookProc(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(hook); break;
    case WM_NOTIFY: {
      if (reinterpret_cast<LPNMHDR>(lParam)->code != CDN_SELCHANGE) break;
      // The full path: the name alone, cut to its buffer, could preview another file.
      char path[256] = "";
      // The hook's window is a child of the file dialog, so the request goes to its parent. A
      // negative result means failure, and the preview then stays unchanged.
      if (SendMessage(GetParent(hook), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path)) > 0 && *path) {
        std::memcpy(g_hook.path, path, sizeof path);
        ShowImagePreview(g_hook.path);
      }
      break;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hook, &paint);
      EndPaint(hook, &paint);
      break;
    }
    case WM_DESTROY:
      if (g_hook.localeFont) DeleteObject(g_hook.localeFont);
      g_hook.localeFont = nullptr;
      // The handles die with the dialog, so GetImagePreviewWindows must not give them out
      // afterwards.
      g_hook.windows = {};
      break;
    default: break;
  }
  // Zero leaves the message to the dialog's default handling as well.
  return 0;
}
