// The text Operation panel: the text edit, the face caption, its setters and its clicks.
#include "panels/op_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/controls.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// The callbacks and window procedures here have no panel pointer, so fonts, the edit's original
// procedure and the font list live in the one static state that TextPanel() returns. SetData fills
// that state, creates the edit box and registers the map window class that the font dialog needs
// later. After that, clicks run through the row table: apply is sent straight to the owner, and
// the font row reaches OnRow, which opens the dialog. Enter in the edit takes a detour as a
// WM_COMMAND to the panel, which BeforeProc turns into the same apply command.
ChildEntry g_opTextTable[COpText::kRows] = {
    {"#font", 0, -1}, {"font1", 1, -1}, {"apply", 2, -1}, {"PopAdv", 3, -1}, {"#TextIn", 4, -1}};
// Matched to g_opTextTable by position: entry n is the action for the n-th child name, so both
// must be reordered together.
const OpRow kOpTextRows[COpText::kRows] = {{0, OpAction::None},
                                           {0, OpAction::Own},
                                           {COpText::kApplyCommand, OpAction::Send},
                                           {0x10000404, OpAction::Advance},
                                           {0, OpAction::None}};
const ToolTipEntry kOpTextTips[] = {{COpText::kApply, 5086}, {COpText::kFont1, 5090}};

constexpr char kStartFace[] = "Times New Roman";
constexpr char kStartText[] = "Effect";
constexpr WPARAM kEnterCommand = 0x100;
constexpr COLORREF kEditBack = 0x44473E;
constexpr COLORREF kCaptionText = 0xC8C8C8;
constexpr int kTrueTypeGrowth = 50;

// Returning 1 continues the enumeration and 0 stops it. The list grows 50 entries at a time, so
// the 51st font reallocates it to 100. The realloc result is tested before it replaces the
// pointer, so running out of memory keeps the fonts gathered so far.
int CALLBACK AppendTrueType(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM) {
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  TextPanelState& s = TextPanel();
  if (s.trueTypeCount == s.trueTypeCapacity) {
    auto* grown = static_cast<LOGFONT*>(std::realloc(s.trueType, sizeof(LOGFONT) * (s.trueTypeCapacity + kTrueTypeGrowth)));
    if (!grown) return 0;
    s.trueType = grown;
    s.trueTypeCapacity += kTrueTypeGrowth;
  }
  s.trueType[s.trueTypeCount++] = *font;
  return 1;
}

// Skips other font kinds and stops at the first TrueType one. When nothing matches, the caller's
// LOGFONT stays untouched, and CompleteFromTrueType detects that by its blank face name.
int CALLBACK FirstTrueType(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM found) {
  if (!(type & TRUETYPE_FONTTYPE)) return 1;
  *reinterpret_cast<LOGFONT*>(found) = *font;
  return 0;
}

void EnumerateTrueTypeFonts() {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT all = {};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesEx(dc, &all, AppendTrueType, 0, 0);
  DeleteDC(dc);
}

}  // namespace

TextPanelState& TextPanel() {
  static TextPanelState state;
  return state;
}

// Looks up the face and charset and, on a match, overwrites the whole LOGFONT, including height,
// width and weight. Callers must therefore set their own size afterwards. Without a match it
// returns false and leaves the font as it was.
bool CompleteFromTrueType(LOGFONT* font) {
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONT query = {};
  query.lfCharSet = font->lfCharSet;
  std::memcpy(query.lfFaceName, font->lfFaceName, sizeof query.lfFaceName);
  LOGFONT found = {};
  found.lfFaceName[0] = '\0';
  EnumFontFamiliesEx(dc, &query, FirstTrueType, reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  if (!found.lfFaceName[0]) return false;
  *font = found;
  return true;
}

COpText::COpText()
    : COpAdvancePanel(g_opTextTable, kOpTextRows, kRows, kOpTextTips,
                      static_cast<int>(sizeof kOpTextTips / sizeof kOpTextTips[0]), 3) {}

// The shared state is static and outlives the panel, so pointers and counts are reset as well as
// freed; a zero count makes the next SetData enumerate again. The panel handle is cleared only if
// it is still this panel's.
COpText::~COpText() {
  TextPanelState& s = TextPanel();
  std::free(s.trueType);
  s.trueType = nullptr;
  s.trueTypeCount = s.trueTypeCapacity = 0;
  if (editBrush_) DeleteObject(editBrush_);
  if (s.font) DeleteObject(s.font);
  s.font = nullptr;
  if (s.panel == panelWindow_) s.panel = nullptr;
}

// Forces 16 by 6 whatever size the enumeration or the dialog left, so the edit box always shows
// its text at one size.
void COpText::MakeTextFont() {
  TextPanelState& s = TextPanel();
  s.textFont.lfHeight = 16;
  s.textFont.lfWidth = 6;
  if (s.font) DeleteObject(s.font);
  s.font = CreateFontIndirect(&s.textFont);
  if (textEdit_) SendMessage(textEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), TRUE);
}

int COpText::SetData() {
  COpAdvancePanel::SetData();
  TextPanelState& s = TextPanel();
  s.panel = panelWindow_;
  s.owner = owner_;
  s.instance = instance_;
  editBrush_ = nullptr;
  s.mapOpen = 0;
  settings_ = {};
  std::strcpy(settings_.face, kStartFace);

  CreateCustomImage(Id(kFont));
  EnableWindow(GetChildResponseHWND(Id(kFont)), FALSE);

  if (s.trueTypeCount == 0) EnumerateTrueTypeFonts();
  // With no TrueType fonts found the caption is blank, although settings_ still names the start
  // face.
  std::strcpy(faceCaption_, s.trueTypeCount > 0 ? kStartFace : "");

  s.textFont = {};
  s.textFont.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(s.textFont.lfFaceName, kStartFace);
  CompleteFromTrueType(&s.textFont);
  MakeTextFont();

  RECT r{};
  const int place = Id(kTextIn);
  EnableWindow(GetChildResponseHWND(place), FALSE);
  GetChildRect(place, &r);
  textEdit_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, panelWindow_, nullptr, instance_, nullptr);
  if (textEdit_) {
    // MakeTextFont ran before this window existed, so the font has to be handed over here.
    SendMessage(textEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), TRUE);
    // This limits typing only; SetWindowText can still store longer text.
    SendMessage(textEdit_, EM_LIMITTEXT, kTextLimit, 0);
    // The original procedure must be stored before the start text is set, because TextInProc
    // forwards WM_SETTEXT to it and the EDIT control keeps the text itself.
    s.editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(textEdit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextInProc)));
    SetWindowText(textEdit_, kStartText);
  }

  WNDCLASS wc = {};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = CharacterMapProc;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "Character Map";
  // Registration also fails if the class already exists, in which case the dialog can still create
  // its map window, so a trace is enough.
  if (!RegisterClass(&wc)) DebugTrace("Create Character Map Error");
  return 1;
}

LRESULT CALLBACK TextInProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR && wParam == 13) SendMessage(GetParent(hwnd), WM_COMMAND, kEnterCommand, 0);
  WNDPROC own = TextPanel().editProc;
  return own ? CallWindowProc(own, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

// Refreshes settings_ from the edit box and then copies it out; a null out only does the refresh.
// Text longer than kTextChars is cut by GetWindowText.
int COpText::GetTextSettings(TextSettings* out) {
  char text[kTextChars + 1] = {};
  if (textEdit_) GetWindowText(textEdit_, text, sizeof text);
  std::memset(settings_.text, 0, sizeof settings_.text);
  std::strcpy(settings_.text, text);
  if (out) *out = settings_;
  textLength_ = static_cast<int>(std::strlen(text));
  return 1;
}

int COpText::SetTextAndFont(const char* text, const char* face, int charset) {
  TextPanelState& s = TextPanel();
  s.textFont.lfCharSet = static_cast<BYTE>(charset);
  std::snprintf(s.textFont.lfFaceName, sizeof s.textFont.lfFaceName, "%s", face ? face : "");
  // If no TrueType match is found the LOGFONT is used as it stands here, so the previous font's
  // pitch and family must not linger.
  s.textFont.lfPitchAndFamily = 0;
  CompleteFromTrueType(&s.textFont);
  MakeTextFont();
  if (textEdit_) SetWindowText(textEdit_, text ? text : "");
  std::snprintf(faceCaption_, sizeof faceCaption_, "%s", face ? face : "");
  InvalidateChild(Id(kFont));
  // Takes the face the lookup settled on, while the caption above shows the name as it was passed.
  std::snprintf(settings_.face, sizeof settings_.face, "%s", s.textFont.lfFaceName);
  settings_.charset = s.textFont.lfCharSet;
  settings_.style = 0;
  return 1;
}

// The caller's buffers need at least 7 bytes for the text and 16 for the face. Charset 1 is
// DEFAULT_CHARSET. Bold and italic are switched off at the owner here, and SetTextAndFont clears
// the matching style bits.
int COpText::ResetTextSettings(char* text, char* face, int* charset) {
  std::strcpy(text, kStartText);
  std::strcpy(face, kStartFace);
  *charset = 1;
  SendParameter(kBoldCommand, 0);
  SendParameter(kItalicCommand, 0);
  return SetTextAndFont(text, face, *charset);
}

unsigned long COpText::BeforeProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      if (wParam == kEnterCommand) SendParameter(kApplyCommand, 0);
      return 0;
    case WM_SHOWWINDOW:
      if (textEdit_) SetFocus(textEdit_);
      return 0;
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      (void)lParam;
      if (editBrush_) DeleteObject(editBrush_);
      SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, kEditBack);
      SetTextColor(dc, kCaptionText);
      // Same colour as the text background, so the area around the letters blends in. The
      // destructor frees the last brush.
      editBrush_ = CreateSolidBrush(kEditBack);
      return reinterpret_cast<unsigned long>(editBrush_);
    }
    default: return 0;
  }
}

int COpText::AfterChildPaint(int index, const char*, HDC hdc) {
  if (index != Id(kFont) || !hdc) return 1;
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, kCaptionText);
  TextOut(hdc, 3, 0, faceCaption_, static_cast<int>(std::strlen(faceCaption_)));
  return 1;
}

void COpText::OnRow(int row) {
  if (row == kFont1) RunFontDialog();
}
