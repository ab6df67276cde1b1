// The text panel's font dialog: the platform's font chooser on template 1543, a hook that
// centres it and lays the character map beside it, and what an OK changes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "panels/op_text.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// RunFontDialog lends the shared textFont to the system chooser, and FontDialogHook adds the
// character map and follows the list clicks while the dialog is open. Two shared flags carry the
// result back: mapOpen tells whether the dialog is widened and survives from one opening to the
// next, and fontChanged tells whether a list selection came after the map was opened. After OK the
// panel takes over face, charset and style, may append the picked character to the edit text, and
// then sends apply.
constexpr int kFaceList = 1136;
constexpr int kStyleList = 1137;
constexpr int kMapButton = 1027;
constexpr float kDesignWidth = 370.0f;
constexpr float kDesignHeight = 349.0f;
constexpr int kMapFontHeight = -14;

struct StyleLook {
  LONG weight;
  BYTE italic;
};
// Indexed by the selected row of the style list: row 2 gives weight 700 without italic, row 3 the
// same weight with italic.
constexpr StyleLook kStyles[] = {{400, 0}, {400, 1}, {700, 0}, {700, 1}};

// Moves left by openLeft while widening by openWidth. At scale 1 that is 160 left and 320 wider,
// so the dialog grows 160 on each side and stays centred.
void OpenOut(HWND dialog) {
  TextPanelState& s = TextPanel();
  MoveWindow(dialog, s.x - s.openLeft, s.y, s.width + s.openWidth, s.height, TRUE);
  if (s.map) ShowWindow(s.map, SW_SHOW);
}

void CloseIn(HWND dialog) {
  TextPanelState& s = TextPanel();
  if (s.map) ShowWindow(s.map, SW_HIDE);
  MoveWindow(dialog, s.x, s.y, s.width, s.height, TRUE);
}

// WM_SETFONT does not pass ownership, so the font stays in the shared state until WM_DESTROY
// deletes it. If none can be made, the template's font remains.
void SetLocaleFont(HWND dialog) {
  TextPanelState& s = TextPanel();
  s.localeFont = CreateLocaleDialogFont(dialog);
  if (!s.localeFont) return;
  SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(s.localeFont), TRUE);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(s.localeFont), TRUE);
}

// Centres the dialog over the main window inside the screen and remembers where it is.
void CentreOverMain(HWND dialog) {
  TextPanelState& s = TextPanel();
  RECT main{}, own{};
  HWND owner = g_pMainFrame && g_pMainFrame->GetHWND() ? g_pMainFrame->GetHWND() : s.owner;
  GetWindowRect(owner, &main);
  GetWindowRect(dialog, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  int x = main.left + ((main.right - main.left) - w) / 2;
  int y = main.top + ((main.bottom - main.top) - h) / 2;
  // The lower bound is applied last, so a dialog wider than the screen starts at 0 with its left
  // edge visible. On a 1920 wide screen a 400 wide dialog is held at 1520 or less.
  x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
  MoveWindow(dialog, x, y, w, h, TRUE);
  s.x = x;
  s.y = y;
  s.width = w + 1;
  s.height = h + 1;
}

// CentreOverMain must run before the scale is computed, because it stores the width and height the
// scale uses. A stored width of 740 gives sx 2, so openLeft becomes 320 and openWidth 640.
void InitDialog(HWND dialog) {
  TextPanelState& s = TextPanel();
  SetLocaleFont(dialog);
  CentreOverMain(dialog);
  const float sx = static_cast<float>(s.width) / kDesignWidth, sy = static_cast<float>(s.height) / kDesignHeight;
  s.preview = {static_cast<LONG>(385 * sx), static_cast<LONG>(200 * sy), static_cast<LONG>(435 * sx),
               static_cast<LONG>(250 * sy)};
  s.openLeft = static_cast<int>(160 * sx);
  s.openWidth = static_cast<int>(320 * sx);
  // Placed at 370 times sx, which is the stored dialog width, so the map lies beyond the closed
  // dialog's edge. It is created without WS_VISIBLE and appears only through OpenOut.
  s.map = CreateWindowEx(0, "Character Map", "", WS_CHILD | WS_BORDER, static_cast<int>(370 * sx),
                         static_cast<int>(22 * sy), TextPanelState::kMapSize, TextPanelState::kMapSize, dialog, nullptr,
                         s.instance, nullptr);
  s.fontChanged = 0;
  for (int cell = 0; cell < TextPanelState::kCells; ++cell) s.cells[cell] = CharacterMapCode(cell);
  // Control 0 matches neither list, so this only measures the current map font and works out both
  // heights.
  CharacterMapFont(dialog, 0);
  if (s.mapOpen) OpenOut(dialog);
  SetFocus(dialog);
}

void ToggleMap(HWND dialog) {
  TextPanelState& s = TextPanel();
  if (!s.mapOpen) {
    OpenOut(dialog);
    s.fontChanged = 0;
    s.mapOpen = 1;
  } else {
    CloseIn(dialog);
    s.mapOpen = 0;
    s.fontChanged = 1;
  }
}

// A missing list gives -1, the same value LB_GETCURSEL returns when nothing is selected, so
// callers need one test.
int SelectedItem(HWND dialog, int control) {
  HWND list = GetDlgItem(dialog, control);
  return list ? static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)) : -1;
}

}  // namespace

void CharacterMapFont(HWND dialog, int control) {
  TextPanelState& s = TextPanel();
  if (control == kFaceList) {
    HWND faces = GetDlgItem(dialog, kFaceList);
    const int item = SelectedItem(dialog, kFaceList);
    char face[LF_FACESIZE + 64] = {};
    if (faces && item >= 0 && SendMessage(faces, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(face)) > 0) {
      LOGFONT wanted = {};
      wanted.lfCharSet = DEFAULT_CHARSET;
      std::snprintf(wanted.lfFaceName, sizeof wanted.lfFaceName, "%s", face);
      // Replaces weight and italic too, so a style picked earlier does not carry over to the new
      // face. Without a TrueType match the map keeps its former font.
      if (CompleteFromTrueType(&wanted)) s.mapFont = wanted;
    }
    // The end of this function overwrites the height with a scaled one, so each selection starts
    // again from the base height.
    s.mapFont.lfHeight = kMapFontHeight;
    s.mapFont.lfWidth = 0;
  } else if (control == kStyleList) {
    const int item = SelectedItem(dialog, kStyleList);
    if (item >= 0 && item < 4) {
      s.mapFont.lfWeight = kStyles[item].weight;
      s.mapFont.lfItalic = kStyles[item].italic;
      s.mapFont.lfHeight = kMapFontHeight;
      s.mapFont.lfWidth = 0;
    }
  }
  const LONG h = s.mapFont.lfHeight;
  HFONT font = CreateFontIndirect(&s.mapFont);
  // If the map window could not be created this is the screen's DC, and the measuring still works.
  HDC dc = GetDC(s.map);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC metrics = {};
  GetTextMetrics(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(s.map, dc);
  DeleteObject(font);
  // The floor of 1 protects the divisions below when the metrics could not be read and are still
  // zero.
  const LONG m = std::max<LONG>(std::max<LONG>(metrics.tmHeight, metrics.tmMaxCharWidth / 2), 1);
  s.zoomFont = s.mapFont;
  // These are whole-number divisions. With h -14 and m 14, 20 / 14 and 16 / 14 both give 1, so the
  // zoom height is -28 and the map height -14.
  s.zoomFont.lfHeight = 2 * (20 / m) * h;
  s.mapFont.lfHeight = (16 / m) * h;
  if (s.map) InvalidateRect(s.map, nullptr, TRUE);
}

// Returns 0 in every case, so the chooser goes on with its own handling of each message.
UINT_PTR CALLBACK FontDialogHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  TextPanelState& s = TextPanel();
  switch (msg) {
    case WM_INITDIALOG: InitDialog(dialog); break;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (code == 1 && id != IDOK) {
        CharacterMapFont(dialog, id);
        s.fontChanged = 1;
      } else if (code == 2 && id != IDCANCEL) {
        // Code 2 is a list double click. The IDOK sent here comes back through this hook with code
        // 0 and takes the branch below.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
      } else if (id == IDOK) {
        // With the map closed, a cell picked earlier must not be appended after OK; -1 means no
        // cell.
        if (!s.mapOpen) s.chosenCell = -1;
      } else if (id == kMapButton) {
        ToggleMap(dialog);
      }
      break;
    }
    case WM_DESTROY:
      if (s.localeFont) DeleteObject(s.localeFont);
      s.localeFont = nullptr;
      // Windows destroys the map together with its parent dialog, so only the handle needs
      // clearing.
      s.map = nullptr;
      break;
    default: break;
  }
  return 0;
}

int COpText::RunFontDialog() {
  TextPanelState& s = TextPanel();
  HDC dc = GetDC(panelWindow_);
  CHOOSEFONT cf = {};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = panelWindow_;
  cf.hDC = dc;
  cf.lpLogFont = &s.textFont;
  cf.Flags = CF_SCREENFONTS | CF_TTONLY | CF_INITTOLOGFONTSTRUCT | CF_ENABLETEMPLATE | CF_ENABLEHOOK;
  cf.lpfnHook = FontDialogHook;
  cf.lpTemplateName = MAKEINTRESOURCE(kFontTemplate);
  cf.hInstance = GetResModule();
  const BOOL ok = ChooseFont(&cf);
  ReleaseDC(panelWindow_, dc);
  // Cancel or failure leaves settings_ and the caption as they were.
  if (!ok) return 0;

  if (g_pMainFrame) {
    g_pMainFrame->RepaintAll();
    SendMessage(g_pMainFrame->GetHWND(), WM_PAINT, 0, 0);
  }
  std::snprintf(settings_.face, sizeof settings_.face, "%s", s.textFont.lfFaceName);
  std::snprintf(faceCaption_, sizeof faceCaption_, "%s", s.textFont.lfFaceName);
  settings_.charset = s.textFont.lfCharSet;
  // Must follow the chooser, since it puts the fixed size back over the one picked there.
  MakeTextFont();

  const int bold = (cf.nFontType & BOLD_FONTTYPE) ? 1 : 0;
  SendParameter(kBoldCommand, bold);
  const int italic = s.textFont.lfItalic ? 1 : 0;
  SendParameter(kItalicCommand, italic);
  // Bold is bit 0 and italic bit 1, so a bold italic font gives 1 | 2 = 3.
  settings_.style = bold | italic << 1;

  if (s.chosenCell != -1 && s.mapOpen && !s.fontChanged && textEdit_) {
    // May take the text past the 30 characters typing allows.
    char text[256] = {};
    GetWindowText(textEdit_, text, sizeof text);
    const size_t n = std::strlen(text);
    // Needs room for one more character and the terminator, so at most 254 characters may already
    // be there.
    if (n + 1 < sizeof text) {
      text[n] = static_cast<char>(s.cells[s.chosenCell] ? s.cells[s.chosenCell] : CharacterMapCode(s.chosenCell));
      text[n + 1] = '\0';
      SetWindowText(textEdit_, text);
    }
  }
  InvalidateChild(Id(kFont));
  // Sent last, when settings_, the style commands and the edit text are all up to date.
  SendParameter(kApplyCommand, 0);
  return 1;
}
