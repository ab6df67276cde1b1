/*
 * Shows tips read from Tips\TipsOfDay.ini under the current directory, with a header picture and
 * one picture per tip. ShowTipsOfDay replaces the global dialog object and hands it to the bitmap
 * dialog code; OnInit reads the limits, picks a random start and loads that tip, and OnNext steps
 * on through the sections. The object owns the text buffer and both bitmaps. The picture controls
 * paint through pointers to its bitmap fields, so a new tip needs only a reload and a repaint.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "shell/bitmap_dialogs.h"
#include "shell/settings.h"

namespace {

constexpr int kTipsTemplate = 110;
constexpr int kNextButton = 1011;
constexpr int kTextControl = 1021;
constexpr int kHeaderPicture = 1022;
constexpr int kTipPicture = 1023;
constexpr int kShowTipsBox = 1025;
constexpr char kPictureProp[] = "LumoraTipPicture";
constexpr char kOldProcProp[] = "LumoraTipOldProc";

// Both arrays arrive as plain pointers and are filled up to 256 bytes, so callers must pass
// buffers of at least that size.
void TipsPaths(char folder[256], char file[256]) {
  char current[256] = ".";
  GetCurrentDirectory(256, current);
  std::snprintf(folder, 256, "%s\\Tips", current);
  std::snprintf(file, 256, "%s\\TipsOfDay.ini", folder);
}

// The pictures are painted by their own controls: painted from the dialog's paint they would
// be covered again when the controls paint themselves.
LRESULT CALLBACK PictureProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // Fetched before the messages are handled, because WM_NCDESTROY removes the property and the
  // call at the end still needs the procedure.
  auto old = reinterpret_cast<WNDPROC>(GetProp(control, kOldProcProp));
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    // The property holds the address of the dialog's field, not a bitmap handle, so a bitmap
    // replaced by LoadCurrentTip is picked up at the next paint.
    HBITMAP* picture = static_cast<HBITMAP*>(GetProp(control, kPictureProp));
    if (picture) DrawBitmapAtOrigin(dc, *picture);
    EndPaint(control, &paint);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemoveProp(control, kOldProcProp);
    RemoveProp(control, kPictureProp);
  }
  return CallWindowProc(old, control, message, wParam, lParam);
}

// Call once per control, and keep the bitmap field alive as long as the control. Both properties
// are set before the procedure is swapped, since PictureProc reads them from its first message on.
void PaintPictureFrom(HWND dialog, int id, HBITMAP* picture) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  SetProp(control, kPictureProp, picture);
  SetProp(control, kOldProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(control, GWLP_WNDPROC)));
  SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PictureProc));
}

}  // namespace

CTipsDialog::~CTipsDialog() {
  delete[] text;
  if (headerBitmap) DeleteObject(headerBitmap);
  if (tipBitmap) DeleteObject(tipBitmap);
}

void CTipsDialog::OnInit(HWND dialog) {
  window = dialog;
  SendDlgItemMessage(dialog, kShowTipsBox, BM_SETCHECK, ReadOnOffFlag("SHOWTIPS") ? 1 : 0, 0);
  LoadTips();
  LoadCurrentTip();
  SetDlgItemText(dialog, kTextControl, text ? text : "");
  PaintPictureFrom(dialog, kHeaderPicture, &headerBitmap);
  PaintPictureFrom(dialog, kTipPicture, &tipBitmap);
  SetFocus(GetDlgItem(dialog, kNextButton));
}

void CTipsDialog::LoadTips() {
  char folder[256], file[256], image[256] = "";
  TipsPaths(folder, file);
  textLimit = GetPrivateProfileInt("DATA_INI", "TXT_LIMIT", 0, file);
  total = GetPrivateProfileInt("DATA_INI", "TOTAL", 0, file);
  GetPrivateProfileString("DATA_INI", "IMG", "", image, sizeof image, file);
  std::snprintf(headerImagePath, sizeof headerImagePath, "%s\\%s", folder, image);
  // A limit above the maximum counts as none: zero makes the loaders and OnNext return early.
  if (textLimit > kMaxTextLimit) textLimit = 0;
  if (!textLimit || !total) return;
  delete[] text;
  text = nullptr;
  if (headerBitmap) DeleteObject(headerBitmap);
  headerBitmap = LoadImageAsBitmap(headerImagePath);
  text = new char[textLimit]();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // Sections count from zero: a random 17 with a total of 5 starts at DATA2.
  current = static_cast<unsigned>(std::rand()) % total;
}

void CTipsDialog::LoadCurrentTip() {
  if (!textLimit || !total || !text) return;
  char folder[256], file[256], section[32], image[256] = "";
  TipsPaths(folder, file);
  std::snprintf(section, sizeof section, "DATA%u", current);
  // The limit includes the terminating null, so 64 leaves room for 63 characters.
  GetPrivateProfileString(section, "TXT", "", text, textLimit, file);
  ExpandNewlines(text);
  GetPrivateProfileString(section, "IMG", "", image, sizeof image, file);
  std::snprintf(tipImagePath, sizeof tipImagePath, "%s\\%s", folder, image);
  if (tipBitmap) DeleteObject(tipBitmap);
  tipBitmap = LoadImageAsBitmap(tipImagePath);
}

void CTipsDialog::OnNext(HWND dialog) {
  if (!textLimit || !total) return;
  // Wraps after the last tip: with a total of 3, index 2 becomes 3 and then 0.
  if (++current >= total) current -= total;
  LoadCurrentTip();
  SetDlgItemText(dialog, kTextControl, text ? text : "");
  InvalidateRect(dialog, nullptr, TRUE);
  for (int id : {kHeaderPicture, kTipPicture}) InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

void ShowTipsOfDay(HWND owner, BYTE force) {
  if (ReadOnOffFlag("SHOWTIPS") == 0 && !force) return;
  delete g_tipsDialog;
  g_tipsDialog = new CTipsDialog;
  ShowBitmapDialog(g_tipsDialog, owner, kTipsTemplate);
}
