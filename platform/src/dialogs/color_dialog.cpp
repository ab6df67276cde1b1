// ChooseColor: basic colours, the caller's 16 custom colours, red/green/blue fields and a
// sample; the hook sees the dialog's messages first.
#include <algorithm>
#include <cstdio>

#include "common_dialog.h"
#include "dialog_window.h"

using namespace platform::dialogs;

namespace {

constexpr WORD kRed = 706, kGreen = 707, kBlue = 708, kAddCustom = 712;
constexpr int kCell = 16, kGap = 4, kLeft = 10, kTop = 24, kColumns = 8;

constexpr COLORREF kBasic[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

struct ColorDialog {
  LPCHOOSECOLOR cc;
  COLORREF current;
  int nextCustom = 0;
};

ColorDialog* StateOf(HWND dialog) { return reinterpret_cast<ColorDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

// Swatch i: 0-15 basic, 16-31 custom; its rectangle in client pixels.
RECT Swatch(int i) {
  int row = i / kColumns + (i >= 16 ? 1 : 0), column = i % kColumns;
  int x = kLeft + column * (kCell + kGap), y = kTop + row * (kCell + kGap);
  return RECT{x, y, x + kCell, y + kCell};
}

COLORREF SwatchColour(const ColorDialog& cd, int i) {
  if (i < 16) return kBasic[i];
  return cd.cc->lpCustColors ? cd.cc->lpCustColors[i - 16] : RGB(255, 255, 255);
}

RECT Sample() { return RECT{kLeft, kTop + 5 * (kCell + kGap), kLeft + 60, kTop + 5 * (kCell + kGap) + 30}; }

void Show(HWND dialog, ColorDialog& cd, COLORREF colour) {
  cd.current = colour;
  SetDlgItemInt(dialog, kRed, GetRValue(colour), FALSE);
  SetDlgItemInt(dialog, kGreen, GetGValue(colour), FALSE);
  SetDlgItemInt(dialog, kBlue, GetBValue(colour), FALSE);
  RECT sample = Sample();
  InvalidateRect(dialog, &sample, TRUE);
}

// The colour the fields give; fields out of range are clamped.
void ReadFields(HWND dialog, ColorDialog& cd) {
  auto channel = [&](WORD id) { return static_cast<BYTE>(std::min<UINT>(255, GetDlgItemInt(dialog, id, nullptr, FALSE))); };
  cd.current = RGB(channel(kRed), channel(kGreen), channel(kBlue));
  RECT sample = Sample();
  InvalidateRect(dialog, &sample, TRUE);
}

void Paint(HWND dialog, const ColorDialog& cd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  for (int i = 0; i < 32; ++i) {
    RECT r = Swatch(i);
    HBRUSH brush = CreateSolidBrush(SwatchColour(cd, i));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  }
  RECT sample = Sample();
  HBRUSH brush = CreateSolidBrush(cd.current);
  FillRect(dc, &sample, brush);
  DeleteObject(brush);
  DrawEdge(dc, &sample, EDGE_SUNKEN, BF_RECT);
  EndPaint(dialog, &ps);
}

INT_PTR CALLBACK ColorProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  ColorDialog* cd = StateOf(dialog);
  if (cd && (cd->cc->Flags & CC_ENABLEHOOK) && cd->cc->lpfnHook && msg != WM_INITDIALOG &&
      cd->cc->lpfnHook(dialog, msg, wParam, lParam))
    return TRUE;
  switch (msg) {
    case WM_INITDIALOG: {
      cd = reinterpret_cast<ColorDialog*>(lParam);
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      Show(dialog, *cd, cd->current);
      if ((cd->cc->Flags & CC_ENABLEHOOK) && cd->cc->lpfnHook)
        return static_cast<INT_PTR>(cd->cc->lpfnHook(dialog, msg, wParam, reinterpret_cast<LPARAM>(cd->cc)));
      return TRUE;
    }
    case WM_PAINT: Paint(dialog, *cd); return TRUE;
    case WM_LBUTTONDOWN: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      for (int i = 0; i < 32; ++i) {
        RECT r = Swatch(i);
        if (PtInRect(&r, p)) Show(dialog, *cd, SwatchColour(*cd, i));
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kRed:
        case kGreen:
        case kBlue:
          if (HIWORD(wParam) == EN_CHANGE && GetFocus() == reinterpret_cast<HWND>(lParam)) ReadFields(dialog, *cd);
          return TRUE;
        case kAddCustom:
          ReadFields(dialog, *cd);
          if (cd->cc->lpCustColors) {
            cd->cc->lpCustColors[cd->nextCustom] = cd->current;
            cd->nextCustom = (cd->nextCustom + 1) % 16;
            InvalidateRect(dialog, nullptr, TRUE);
          }
          return TRUE;
        case IDOK:
          ReadFields(dialog, *cd);
          cd->cc->rgbResult = cd->current;
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// What a scripted OK chooses: its value, unless its text says "shown" (the colour the dialog
// opened on), "custom N" (custom colour N) or "add" (its value, added to the custom colours
// first, as the dialog's button does).
void ScriptChoice(HWND dialog, ColorDialog& cd, const ScriptedAnswer& answer) {
  int slot = 0;
  if (answer.text == "shown") return;
  if (std::sscanf(answer.text.c_str(), "custom %d", &slot) == 1 && slot >= 0 && slot < 16) {
    Show(dialog, cd, SwatchColour(cd, 16 + slot));
    return;
  }
  Show(dialog, cd, answer.value);
  if (answer.text == "add") SendMessage(dialog, WM_COMMAND, kAddCustom, 0);
}

const DIALOG_TEMPLATE_CONTROL kControls[] = {
    {WS_VISIBLE | SS_LEFT, 0, 7, 5, 100, 8, 0xFFFF, "STATIC", "&Basic and custom colours:"},
    {WS_VISIBLE | SS_LEFT, 0, 65, 99, 22, 8, 0xFFFF, "STATIC", "&Red:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, 90, 97, 24, 12, kRed, "EDIT", ""},
    {WS_VISIBLE | SS_LEFT, 0, 65, 114, 22, 8, 0xFFFF, "STATIC", "&Green:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, 90, 112, 24, 12, kGreen, "EDIT", ""},
    {WS_VISIBLE | SS_LEFT, 0, 65, 129, 22, 8, 0xFFFF, "STATIC", "Bl&ue:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, 90, 127, 24, 12, kBlue, "EDIT", ""},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 7, 146, 107, 14, kAddCustom, "BUTTON", "&Add to Custom Colours"},
    {WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 7, 166, 50, 14, IDOK, "BUTTON", "OK"},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 64, 166, 50, 14, IDCANCEL, "BUTTON", "Cancel"},
};

}  // namespace

extern "C" BOOL ChooseColor(LPCHOOSECOLOR cc) {
  SetCommonError(0);
  if (!cc || cc->lStructSize != sizeof(CHOOSECOLOR)) {
    SetCommonError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  const char* caption = "Colour";
  ColorDialog cd{cc, (cc->Flags & CC_RGBINIT) ? cc->rgbResult : RGB(0, 0, 0)};
  DIALOG_TEMPLATE tpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 122, 186, caption,
                      nullptr, 0, sizeof kControls / sizeof kControls[0], kControls};
  ScriptedAnswer answer = TakeAnswer(PLATFORM_DIALOG_COLOR, caption);
  HWND owner = cc->hwndOwner && IsWindow(cc->hwndOwner) ? cc->hwndOwner : nullptr;
  HWND dialog = CreateFromTemplate(nullptr, tpl, owner, ColorProc, reinterpret_cast<LPARAM>(&cd));
  if (!dialog) {
    SetCommonError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (answer.present) {
    if (answer.result == IDOK) ScriptChoice(dialog, cd, answer);
    PressButton(dialog, answer.result == IDOK ? IDOK : IDCANCEL);
  }
  INT_PTR result = RunModal(dialog, owner, 0);
  char text[32];
  std::snprintf(text, sizeof text, result == IDOK ? "#%06X" : "cancelled", static_cast<unsigned>(cc->rgbResult));
  LogCommonDialog(PLATFORM_DIALOG_COLOR, caption, text, result == IDOK, answer);
  return result == IDOK;
}
