// ChooseFont: faces, styles and sizes in lists (from the caller's template when it gives one,
// else the layer's own), a sample, and the hook that sees the dialog's messages first.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "common_dialog.h"
#include "dialog_window.h"
#include "platform/gdi_text.h"

using namespace platform::dialogs;

namespace {

const char* const kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kScreenDpi = 96;

struct FontDialog {
  LPCHOOSEFONT cf;
  std::map<std::string, BYTE> faces;  // face -> character set
  HFONT sample = nullptr;
};

FontDialog* StateOf(HWND dialog) { return reinterpret_cast<FontDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD type, LPARAM param) {
  auto* fd = reinterpret_cast<FontDialog*>(param);
  if ((fd->cf->Flags & CF_TTONLY) && !(type & TRUETYPE_FONTTYPE)) return 1;
  if (lf->lfFaceName[0] == '@') return 1;  // vertical variants
  fd->faces.emplace(lf->lfFaceName, lf->lfCharSet);
  return 1;
}

int Points(const LOGFONTA& lf) {
  if (lf.lfHeight < 0) return (-lf.lfHeight * 72 + kScreenDpi / 2) / kScreenDpi;
  if (lf.lfHeight > 0) return (lf.lfHeight * 72 * 4 / 5 + kScreenDpi / 2) / kScreenDpi;  // cell height: about 4/5 is em
  return 10;
}

int ChosenPoints(HWND dialog) {
  HWND sizes = GetDlgItem(dialog, cmb3);
  int sel = sizes ? ListCurrent(sizes) : -1;
  return sel >= 0 ? std::atoi(ListText(sizes, sel).c_str()) : 10;
}

int ChosenStyle(HWND dialog) {
  HWND styles = GetDlgItem(dialog, cmb2);
  int sel = styles ? ListCurrent(styles) : -1;
  return sel >= 0 && sel < 4 ? sel : 0;
}

LOGFONTA Chosen(HWND dialog, const FontDialog& fd) {
  LOGFONTA lf = fd.cf->lpLogFont ? *fd.cf->lpLogFont : LOGFONTA{};
  HWND faces = GetDlgItem(dialog, cmb1);
  int sel = faces ? ListCurrent(faces) : -1;
  if (sel >= 0) {
    std::string face = ListText(faces, sel);
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    auto found = fd.faces.find(face);
    if (found != fd.faces.end()) lf.lfCharSet = found->second;
  }
  int style = ChosenStyle(dialog);
  lf.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 1) ? 1 : 0;
  lf.lfHeight = -(ChosenPoints(dialog) * kScreenDpi + 36) / 72;
  lf.lfWidth = 0;
  return lf;
}

void UpdateSample(HWND dialog, FontDialog& fd) {
  HWND sample = GetDlgItem(dialog, stc5);
  if (!sample) return;
  LOGFONTA lf = Chosen(dialog, fd);
  HFONT font = CreateFontIndirect(&lf);
  SendMessage(sample, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (fd.sample) DeleteObject(fd.sample);
  fd.sample = font;
}

void Init(HWND dialog, FontDialog& fd) {
  HDC dc = GetDC(nullptr);
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesEx(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&fd), 0);
  ReleaseDC(nullptr, dc);
  const LOGFONTA* start = (fd.cf->Flags & CF_INITTOLOGFONTSTRUCT) ? fd.cf->lpLogFont : nullptr;
  if (HWND faces = GetDlgItem(dialog, cmb1)) {
    ListClear(faces);
    for (const auto& [face, charset] : fd.faces) ListAdd(faces, face.c_str());
    int at = start ? ListFind(faces, start->lfFaceName) : -1;
    ListSelect(faces, at >= 0 ? at : 0);
  }
  if (HWND styles = GetDlgItem(dialog, cmb2)) {
    ListClear(styles);
    for (const char* style : kStyles) ListAdd(styles, style);
    ListSelect(styles, start ? (start->lfWeight >= FW_BOLD ? 2 : 0) + (start->lfItalic ? 1 : 0) : 0);
  }
  if (HWND sizes = GetDlgItem(dialog, cmb3)) {
    ListClear(sizes);
    int want = start ? Points(*start) : 10, best = 0;
    for (size_t i = 0; i < std::size(kSizes); ++i) {
      ListAdd(sizes, std::to_string(kSizes[i]).c_str());
      if (std::abs(kSizes[i] - want) < std::abs(kSizes[best] - want)) best = static_cast<int>(i);
    }
    ListSelect(sizes, best);
  }
  UpdateSample(dialog, fd);
}

void Finish(HWND dialog, FontDialog& fd) {
  LOGFONTA lf = Chosen(dialog, fd);
  if (fd.cf->lpLogFont) *fd.cf->lpLogFont = lf;
  fd.cf->iPointSize = ChosenPoints(dialog) * 10;
  int style = ChosenStyle(dialog);
  fd.cf->nFontType = static_cast<WORD>((style >= 2 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                       ((style & 1) ? ITALIC_FONTTYPE : 0) | SCREEN_FONTTYPE);
  EndDialog(dialog, IDOK);
}

bool CallHook(const FontDialog* fd, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  return fd && (fd->cf->Flags & CF_ENABLEHOOK) && fd->cf->lpfnHook && fd->cf->lpfnHook(dialog, msg, wParam, lParam);
}

INT_PTR CALLBACK FontProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  FontDialog* fd = StateOf(dialog);
  if (msg != WM_INITDIALOG && CallHook(fd, dialog, msg, wParam, lParam)) return TRUE;
  switch (msg) {
    case WM_INITDIALOG:
      fd = reinterpret_cast<FontDialog*>(lParam);
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      Init(dialog, *fd);
      if ((fd->cf->Flags & CF_ENABLEHOOK) && fd->cf->lpfnHook)
        return static_cast<INT_PTR>(fd->cf->lpfnHook(dialog, msg, wParam, reinterpret_cast<LPARAM>(fd->cf)));
      return TRUE;
    case WM_COMMAND: {
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if ((id == cmb1 || id == cmb2 || id == cmb3) && code == 1) UpdateSample(dialog, *fd);  // LBN_/CBN_SELCHANGE
      else if (id == IDOK) Finish(dialog, *fd);
      else if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    case WM_DESTROY:
      if (fd && fd->sample) {
        DeleteObject(fd->sample);
        fd->sample = nullptr;
      }
      return FALSE;
    default: return FALSE;
  }
}

const DIALOG_TEMPLATE_CONTROL kControls[] = {
    {WS_VISIBLE | SS_LEFT, 0, 7, 7, 90, 8, 0xFFFF, "STATIC", "&Font:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 7, 17, 100, 76, cmb1,
     "LISTBOX", ""},
    {WS_VISIBLE | SS_LEFT, 0, 114, 7, 60, 8, 0xFFFF, "STATIC", "Font st&yle:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 114, 17, 60, 76, cmb2, "LISTBOX", ""},
    {WS_VISIBLE | SS_LEFT, 0, 181, 7, 36, 8, 0xFFFF, "STATIC", "&Size:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 181, 17, 36, 76, cmb3,
     "LISTBOX", ""},
    {WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX, 0, 7, 100, 167, 34, stc5, "STATIC", "AaBbYyZz"},
    {WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 181, 100, 50, 14, IDOK, "BUTTON", "OK"},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 181, 118, 50, 14, IDCANCEL, "BUTTON", "Cancel"},
};

}  // namespace

extern "C" BOOL ChooseFont(LPCHOOSEFONT cf) {
  SetCommonError(0);
  if (!cf || cf->lStructSize != sizeof(CHOOSEFONT)) {
    SetCommonError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  const char* caption = "Font";
  DIALOG_TEMPLATE own{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 238, 141, caption,
                      nullptr, 0, sizeof kControls / sizeof kControls[0], kControls};
  const DIALOG_TEMPLATE* tpl = &own;
  if (cf->Flags & CF_ENABLETEMPLATE) {
    tpl = LoadDialogTemplate(cf->hInstance, cf->lpTemplateName);
    if (!tpl) {
      SetCommonError(CDERR_FINDRESFAILURE);
      return FALSE;
    }
    if (tpl->caption && *tpl->caption) caption = tpl->caption;
  }
  FontDialog fd{cf, {}, nullptr};
  ScriptedAnswer answer = TakeAnswer(PLATFORM_DIALOG_FONT, caption);
  HWND owner = cf->hwndOwner && IsWindow(cf->hwndOwner) ? cf->hwndOwner : nullptr;
  DIALOG_TEMPLATE hidden = *tpl;
  hidden.style &= ~WS_VISIBLE;
  HWND dialog = CreateFromTemplate(cf->hInstance, hidden, owner, FontProc, reinterpret_cast<LPARAM>(&fd));
  if (!dialog) {
    SetCommonError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (fd.faces.empty()) SetCommonError(CFERR_NOFONTS);
  if (answer.present) {
    HWND faces = GetDlgItem(dialog, cmb1);
    int at = faces && !answer.text.empty() ? ListFind(faces, answer.text.c_str()) : -1;
    if (at >= 0) ListSelect(faces, at);
    if (HWND sizes = answer.value ? GetDlgItem(dialog, cmb3) : nullptr) {
      int size = ListFind(sizes, std::to_string(answer.value).c_str());
      if (size >= 0) ListSelect(sizes, size);
    }
    PressButton(dialog, answer.result == IDOK && (at >= 0 || answer.text.empty()) ? IDOK : IDCANCEL);
  }
  INT_PTR result = RunModal(dialog, owner, 0);
  std::string text = result == IDOK && cf->lpLogFont ? cf->lpLogFont->lfFaceName : "cancelled";
  LogCommonDialog(PLATFORM_DIALOG_FONT, caption, text, result == IDOK, answer);
  return result == IDOK;
}
