// MessageBox: a dialog of the layer's own with the text, an icon and the button set of the
// type. A scripted answer, or in a headless run the dismissing answer, presses its button.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog_window.h"
#include "dialogs/dialog_record.h"
#include "platform/gdi_text.h"

namespace {

struct ButtonSet {
  UINT type;
  int dismissed;  // what closing the box without choosing returns
  std::vector<int> buttons;
};

const ButtonSet kButtonSets[] = {
    {MB_OK, IDOK, {IDOK}},
    {MB_OKCANCEL, IDCANCEL, {IDOK, IDCANCEL}},
    {MB_ABORTRETRYIGNORE, IDABORT, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, IDCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, IDNO, {IDYES, IDNO}},
    {MB_RETRYCANCEL, IDCANCEL, {IDRETRY, IDCANCEL}},
};

const char* const kLabels[] = {"", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"};

struct IconStyle {
  UINT flag;
  LPCSTR icon;
};
const IconStyle kIcons[] = {
    {MB_ICONHAND, IDI_HAND},
    {MB_ICONQUESTION, IDI_QUESTION},
    {MB_ICONEXCLAMATION, IDI_EXCLAMATION},
    {MB_ICONASTERISK, IDI_ASTERISK},
};

constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;
constexpr int kButtonWidth = 50, kButtonHeight = 14, kGap = 7, kIconSize = 20;

const ButtonSet& SetOf(UINT type) {
  for (const ButtonSet& set : kButtonSets)
    if (set.type == (type & MB_TYPEMASK)) return set;
  return kButtonSets[0];
}

LPCSTR IconOf(UINT type) {
  for (const IconStyle& style : kIcons)
    if (style.flag == (type & MB_ICONMASK)) return style.icon;
  return nullptr;
}

struct BoxParams {
  UINT type;
  LPCSTR icon;
};

bool Has(const ButtonSet& set, int id) { return std::find(set.buttons.begin(), set.buttons.end(), id) != set.buttons.end(); }

INT_PTR CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* params = reinterpret_cast<const BoxParams*>(lParam);
    SetWindowLongPtr(box, DWLP_USER, static_cast<LONG_PTR>(params->type));
    if (params->icon) SendDlgItemMessage(box, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, params->icon)), 0);
    const ButtonSet& set = SetOf(params->type);
    size_t index = std::min<size_t>((params->type & MB_DEFMASK) >> 8, set.buttons.size() - 1);
    HWND def = GetDlgItem(box, set.buttons[index]);
    SendMessage(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    SendMessage(box, DM_SETDEFID, static_cast<WPARAM>(set.buttons[index]), 0);
    SetFocus(def);
    return FALSE;
  }
  if (msg == WM_COMMAND) {
    const ButtonSet& set = SetOf(static_cast<UINT>(GetWindowLongPtr(box, DWLP_USER)));
    int id = LOWORD(wParam);
    if (Has(set, id)) EndDialog(box, id);
    else if (id == IDCANCEL && (Has(set, IDCANCEL) || set.buttons.size() == 1)) EndDialog(box, set.dismissed);
    return TRUE;
  }
  return FALSE;
}

// The text's size in dialog units, wrapped at a comfortable width.
SIZE TextUnits(const char* text) {
  LONG base = GetDialogBaseUnits();
  int bx = std::max(1, static_cast<int>(LOWORD(base))), by = std::max(1, static_cast<int>(HIWORD(base)));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 360, 0};
  DrawText(dc, *text ? text : " ", -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{(r.right * 4 + bx - 1) / bx + 2, (r.bottom * 8 + by - 1) / by + 1};
}

int ShowBox(HWND owner, const char* text, const char* caption, UINT type, int pressed) {
  const ButtonSet& set = SetOf(type);
  LPCSTR icon = IconOf(type);
  SIZE t = TextUnits(text);
  int left = icon ? kGap + kIconSize + kGap : kGap;
  int buttonsWidth = static_cast<int>(set.buttons.size()) * (kButtonWidth + 4) - 4;
  int width = std::max<int>(left + t.cx + kGap, buttonsWidth + 2 * kGap);
  int textHeight = std::max<int>(t.cy, icon ? kIconSize : 0);
  int height = kGap + textHeight + kGap + kButtonHeight + kGap;
  std::vector<DIALOG_TEMPLATE_CONTROL> controls;
  if (icon) controls.push_back({WS_CHILD | WS_VISIBLE | SS_ICON, 0, kGap, kGap, kIconSize, kIconSize, kIconId, "STATIC", ""});
  controls.push_back({WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, static_cast<SHORT>(left), kGap,
                      static_cast<SHORT>(t.cx), static_cast<SHORT>(t.cy), kTextId, "STATIC", text});
  int x = (width - buttonsWidth) / 2;
  for (int id : set.buttons) {
    controls.push_back({WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, static_cast<SHORT>(x),
                        static_cast<SHORT>(height - kGap - kButtonHeight), kButtonWidth, kButtonHeight,
                        static_cast<WORD>(id), "BUTTON", kLabels[id]});
    x += kButtonWidth + 4;
  }
  DIALOG_TEMPLATE tpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0,
                      static_cast<SHORT>(width), static_cast<SHORT>(height), caption, nullptr, 0,
                      static_cast<DWORD>(controls.size()), controls.data()};
  BoxParams params{type, icon};
  HWND box = platform::dialogs::CreateFromTemplate(nullptr, tpl, owner, BoxProc, reinterpret_cast<LPARAM>(&params));
  if (!box) return 0;
  if (pressed) platform::dialogs::PressButton(box, Has(set, pressed) ? pressed : IDCANCEL);
  return static_cast<int>(platform::dialogs::RunModal(box, owner, PLATFORM_DIALOG_MESSAGEBOX));
}

}  // namespace

// A missing caption reads "Error", as a box without one does on Win32.
extern "C" int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (!caption) caption = "Error";
  if (!text) text = "";
  PlatformDialogRecord record{};
  record.kind = PLATFORM_DIALOG_MESSAGEBOX;
  record.type = type;
  platform::SetDialogRecordTexts(record, caption, text);
  int answer = 0;
  record.scripted = PlatformTakeDialogAnswer(PLATFORM_DIALOG_MESSAGEBOX, caption, &answer, nullptr, 0, nullptr,
                                             &record.captionMismatch);
  int dismissed = SetOf(type).dismissed;
  int pressed = record.scripted ? answer : PlatformDialogsHeadless() ? dismissed : 0;
  int shown = ShowBox(owner && IsWindow(owner) ? owner : nullptr, text, caption, type, pressed);
  record.result = record.scripted ? answer : shown > 0 ? shown : dismissed;
  PlatformLogDialog(&record);
  return record.result;
}
