/*
 * Runs the GIF output dialog, where colours, frame range and options are chosen, a size is
 * estimated and the export is started. OutputDialogProc creates the page, gives it the scene's
 * frame count and deletes it with the dialog. Choices go out through SendParameter as they are
 * made, but numbers typed in the range boxes are collected by ReadRange only before an estimate or
 * an export. Export renders the file, records it in the web project and ends the dialog with 1;
 * closing ends it with 0.
 */
#include "publish/output_page.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "page_dialog.h"
#include "platform/dialogs.h"
#include "publish/web_project_file.h"
#include "scene/output.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"

COutputPage* g_pOutputPage = nullptr;

namespace {

ChildEntry g_outputTable[COutputPage::kRows] = {
    {"Export", 0, -1},    {"Estimate", 1, -1}, {"#FSize", 2, -1},    {"#color", 3, -1},   {"color1", 4, -1},
    {"@2range1", 5, -1},  {"@2range2", 6, -1}, {"@2range3", 7, -1},  {"#range3a", 8, -1}, {"range3a1", 9, -1},
    {"range3a2", 10, -1}, {"#range3b", 11, -1}, {"range3b1", 12, -1}, {"range3b2", 13, -1}, {"%TOp", 14, -1},
    {"%loop", 15, -1},    {"close", 16, -1},
};

constexpr int kColorItem = 0x10000557, kAllFrames = 0x10000558, kCurrentFrame = 0x10000559,
              kFrameRange = 0x1000055a, kRangeStart = 0x1000055b, kRangeEnd = 0x1000055c,
              kOptimiseState = 0x10000553, kLoopState = 0x1000057b, kEstimateId = 0x10000554;

// The order sets the slots used throughout: edits_[0] and ranges_[0] are the range start, index 1
// is the end.
const NumberEditSpec kEdits[] = {
    {COutputPage::kRange3a, COutputPage::kRange3a1, COutputPage::kRange3a2, 0, FALSE, 4, kRangeStart, -1},
    {COutputPage::kRange3b, COutputPage::kRange3b1, COutputPage::kRange3b2, 1, FALSE, 4, kRangeEnd, -1},
};

// The position in this list is the value sent with kColorItem. A change in length must also reach
// the Finish call in SetData.
const char* const kColorCounts[] = {"256", "196", "128", " 64", " 32", " 16", "  8", "  4", "  2"};
constexpr int kExportTip = 5153;
const ToolTipEntry kToolTips[] = {{COutputPage::kExport, kExportTip}};

// A plain function, as the estimate hook has no object to call; it reaches the page through the
// global and does nothing once that is null.
void EstimateToPage(const char* text) {
  if (g_pOutputPage) g_pOutputPage->SetEstimateText(text);
}

}  // namespace

COutputPage::COutputPage() {
  Describe(g_outputTable, kRows, kEdits, 2);
  listColours_ = ListColours::Grey;
}

COutputPage::~COutputPage() {
  // The hook is cleared only if it is still this page's, so one installed by others survives.
  if (g_gifOutputEstimate == EstimateToPage) g_gifOutputEstimate = nullptr;
}

HWND COutputPage::Create(HWND dialog) {
  dialog_ = dialog;
  HWND page = CreatePanel(dialog, 0, 0, "CntData\\Pakvu\\", "output-AD.cnt");
  if (page) CentrePageDialog(dialog, page);
  return page;
}

int COutputPage::SetData() {
  owner_ = GetParent(dialog_);  // the commands go to the main window, not the dialog
  SetColumn(0);
  BindChildTable();
  CreateCustomImage(Id(kColor));
  CreateCustomImage(Id(kFSize));

  RECT face{}, opener{};
  GetChildRect(Id(kColor), &face);
  GetChildRect(Id(kColor1), &opener);
  // The list opens directly below the colour box and spans it and its opener button.
  colors_.Create(panelWindow_, instance_,
                 {face.left - 1, face.bottom, opener.right - face.left + 2, 129}, false);
  for (const char* count : kColorCounts) colors_.AddTextItem(count);
  colors_.Finish(9);
  colors_.onChoose = [this](int item) {
    // Another colour count makes the shown size out of date, so it goes back to 0 until the next
    // estimate.
    std::snprintf(sizeText_, sizeof sizeText_, "0");
    InvalidateChild(Id(kFSize));
    std::snprintf(colorText_, sizeof colorText_, "%s", kColorCounts[item]);
    SendParameter(kColorItem, item);
    InvalidateChild(Id(kColor));
  };
  colors_.onOpenChanged = [this](bool open) {
    if (!edits_.empty()) ShowWindow(edits_[0], open ? SW_HIDE : SW_SHOW);
  };
  // Sends the first entry, 256 colours, so that the receiver starts from a known choice.
  SendParameter(kColorItem, 0);

  CreateNumberEdits();
  for (size_t slot = 0; slot < edits_.size(); ++slot) {
    // Placeholder limits of 0 to 100; the dialog procedure sets the real ones from the frame count
    // once the page exists.
    SetRangedValue(&ranges_[slot], 1, 100, 0, 0);
    ShowEditValue(edits_[slot], 0);
  }
  // The page starts on "all frames": range boxes off, first button pressed, and the matching
  // command sent below.
  EnableRange(false);
  SetChildButtonState(Id(kRange1), 1);
  SetToolTipTexts(kToolTips, 1);
  SendParameter(kAllFrames, 0);
  if (g_webProject.Mode()) g_gifOutputEstimate = EstimateToPage;
  return 1;
}

// Takes only the two ids of the range boxes. Other ids, or a call before the boxes exist, are
// ignored, and the result is 1 in each case.
int COutputPage::SetParameter(int id, int value, int max, int min, int step) {
  const int slot = id == 0x10000467 ? 0 : id == 0x10000468 ? 1 : -1;
  if (slot < 0 || static_cast<size_t>(slot) >= edits_.size()) return 1;
  SetRangedValue(&ranges_[slot], step, max, min, value);
  ShowEditValue(edits_[slot], ranges_[slot].value);
  return 1;
}

int COutputPage::SetEstimateText(const char* text) {
  std::snprintf(sizeText_, sizeof sizeText_, "%s", text ? text : "");
  InvalidateChild(Id(kFSize));
  return 1;
}

int COutputPage::CloseColorList() {
  if (colors_.IsOpen()) colors_.Close();
  return 1;
}

void COutputPage::EnableRange(bool on) {
  for (int row : {kRange3a1, kRange3a2, kRange3b1, kRange3b2}) EnableChild(Id(row), on ? 1 : 0);
  for (HWND edit : edits_) EnableWindow(edit, on ? TRUE : FALSE);
}

// With a typed range the boxes are taken as they read now.
void COutputPage::ReadRange() {
  int on = 0;
  GetChildButtonState(Id(kRange3), &on);
  // With another frame choice the typed numbers are left alone and not sent.
  if (!on) return;
  SendParameter(kRangeStart, CommitEdit(0));
  SendParameter(kRangeEnd, CommitEdit(1));
}

void COutputPage::Export() {
  ReadRange();
  ImageDesc& scene = m_oImageDesc;
  scene.oOutputDesc.iOutputKind = OUTPUT_GIF;
  // Without a web project there is nothing to export for: no "O.gif" lands in the program
  // folder, and the caller tells that the project has no name.
  std::string name = g_webProject.Name();
  if (!name.empty()) {
    // The extension gives way to "O.gif": "C:\work\cat.x" becomes "C:\work\catO.gif", which the
    // project stores as "WebProject\catO.gif".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    const std::string output = name + "O.gif";
    VpaGifChunk gif = {};
    CWebProjectFile::InitGifChunk(&gif);
    // Fetched first so that its other fields survive; the path is written back only after the
    // rendering, and only if the project held this chunk.
    const bool haveGif = g_webProject.GetChunk(&gif) != 0;
    RenderOutputFrames(output.c_str());
    if (haveGif) {
      const size_t slash = output.find_last_of('\\');
      const std::string file = slash == std::string::npos ? output : output.substr(slash + 1);
      std::snprintf(gif.gifPath, sizeof gif.gifPath, "WebProject\\%s", file.c_str());
      g_webProject.SetChunk(&gif);
    }
    VpaOptionChunk options = {};
    CWebProjectFile::InitOptionChunk(&options);
    if (g_webProject.GetChunk(&options)) {
      const int gifOptions = scene.oOutputDesc.iGifOptions;
      // The masked bits are stored as they are: optimise is 0 or 1, but loop is 0 or 0x10, so test
      // it for nonzero rather than for 1.
      options.optimise = gifOptions & 0x1;
      options.loop = gifOptions & 0x10;
      options.colorCount = scene.oOutputDesc.iGifColors;
      options.sizeBytes = RenderEstimate(kEstimateId);
      g_webProject.SetChunk(&options);
    }
  }
  // The dialog ends with 1 even when there was no project name and nothing was rendered.
  EndDialog(dialog_, 1);
}

int COutputPage::OnCommand(int commandIndex) {
  switch (commandIndex) {
    case kExport: Export(); break;
    case kEstimate:
      // Takes in numbers still being typed, so that the estimate covers the range on screen.
      ReadRange();
      SendParameter(kEstimateId, 0);
      InvalidateChild(Id(kFSize));
      break;
    case kColor:
    case kColor1:
      if (colors_.IsOpen()) colors_.Close();
      else colors_.Open();
      break;
    case kRange1:
    case kRange2:
      EnableRange(false);
      SendParameter(commandIndex == kRange1 ? kAllFrames : kCurrentFrame, 0);
      break;
    case kRange3:
      EnableRange(true);
      // Both bounds go out before the switch to range mode. They are the stored values; edits are
      // committed later by ReadRange.
      SendParameter(kRangeStart, ranges_[0].value);
      SendParameter(kRangeEnd, ranges_[1].value);
      SendParameter(kFrameRange, 0);
      break;
    case kOptimise:
    case kLoop: {
      int on = 0;
      GetChildButtonState(Id(commandIndex), &on);
      SendParameter(commandIndex == kOptimise ? kOptimiseState : kLoopState, on);
      break;
    }
    case kClose: EndDialog(dialog_, 0); break;
    default: break;
  }
  return 1;
}

int COutputPage::ChildClick(int index, const char* name) {
  const int command = ChildIndex(index);
  // A click elsewhere closes the list. The two colour rows are left out because OnCommand toggles
  // it for them: closed here, it would open again at once.
  if (command != kColor && command != kColor1) CloseColorList();
  return CPagePanel::ChildClick(index, name);
}

int COutputPage::Click() {
  CloseColorList();
  return CPagePanel::Click();
}

unsigned long COutputPage::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  // The open list gets each message first. One that it handles does not reach the panel, and the
  // colour box is repainted to match.
  if (colors_.Handle(msg, wParam, lParam, &result)) {
    InvalidateChild(Id(kColor));
    return result;
  }
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

int COutputPage::AfterChildPaint(int index, const char*, HDC hdc) {
  const int row = ChildIndex(index);
  // Only the size and the colour have text drawn here; the other children are complete as painted.
  if (row != kFSize && row != kColor) return 1;
  HGDIOBJ old = SelectObject(hdc, g_hUiFont);
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, row == kFSize ? RGB(0xC8, 0xC8, 0xC8) : RGB(0x0A, 0x0A, 0x0A));
  const char* text = row == kFSize ? sizeText_ : colorText_;
  TextOut(hdc, row == kFSize ? 3 : 2, row == kFSize ? 0 : 1, text, static_cast<int>(std::strlen(text)));
  SelectObject(hdc, old);
  return 1;
}

INT_PTR CALLBACK OutputDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      InitPageDialog(dialog);
      // A page left from an earlier dialog is closed and deleted before its pointer is
      // overwritten.
      if (g_pOutputPage) {
        g_pOutputPage->Close();
        delete g_pOutputPage;
      }
      g_pOutputPage = new COutputPage;
      // A scene without frames still gets the valid range 1 to 1. With 24 frames the boxes start
      // at 1 and 24.
      const int frames = std::max(m_oImageDesc.oAnmDesc.iFrameCount, 1);
      if (!g_pOutputPage->Create(dialog)) return FALSE;
      g_pOutputPage->SetParameter(0x10000467, 1, frames, 1, 1);
      g_pOutputPage->SetParameter(0x10000468, frames, frames, 1, 1);
      g_pOutputPage->ShowContent(SW_SHOW);
      // FALSE tells Windows not to set the default keyboard focus itself.
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dialog, 1);
      else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_CTLCOLOREDIT: {
      static HBRUSH brush = nullptr;
      // Windows paints with the brush after this returns, so it cannot be deleted here. It is kept
      // in a static and replaced at the next message, which leaves one alive at a time.
      if (brush) DeleteObject(brush);
      // A COLORREF holds blue in the high byte and red in the low one: this is red 0x36, green
      // 0x3C, blue 0x3C.
      brush = CreateSolidBrush(0x3C3C36);
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, 0xC8C8C8);
      return reinterpret_cast<INT_PTR>(brush);
    }
    case WM_DESTROY:
      EndPageDialog(dialog);
      if (g_pOutputPage) {
        g_pOutputPage->Close();
        delete g_pOutputPage;
        // With the pointer null, an estimate that arrives late finds no page and is dropped.
        g_pOutputPage = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
