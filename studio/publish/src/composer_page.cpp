// The composer page: set-up, the clip list and its selection, and the clicks.
#include "publish/composer_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imaging/image.h"
#include "platform/controls.h"
#include "scene/busy_cursor.h"
#include "scene/image_routines.h"
#include "scene/open_file.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

CComposerPage* g_pComposerPage = nullptr;
// One display name per clip in list order, clip n at index n - 1. Adding, moving and removing must
// change it in step with the dialog's table, since the list lines are rebuilt from it.
std::vector<std::string> g_composerClipNames;

namespace {

using P = CComposerPage;

// The number in each entry equals its position, and the page addresses its children by that row
// through Id, so a new child in the middle shifts every row after it.
ChildEntry g_composerTable[P::kRows] = {
    {"#PrevView", 0, -1}, {"@1Sel", 1, -1},     {"@1All", 2, -1},     {"Play", 3, -1},     {"Pause", 4, -1},
    {"Stop", 5, -1},      {"back", 6, -1},      {"next", 7, -1},      {"%ploop", 8, -1},   {"Add", 9, -1},
    {"MoveUp", 10, -1},   {"MoveDown", 11, -1}, {"Remove", 12, -1},   {"Remall", 13, -1},  {"#List", 14, -1},
    {"#CpName", 15, -1},  {"#CpLen", 16, -1},   {"#CpSF", 17, -1},    {"CpSF1", 18, -1},   {"CpSF2", 19, -1},
    {"#CpEF", 20, -1},    {"CpEF1", 21, -1},    {"CpEF2", 22, -1},    {"#TranName", 23, -1}, {"@2Cut", 24, -1},
    {"@2Diss", 25, -1},   {"#DisLen", 26, -1},  {"DisLen1", 27, -1},  {"DisLen2", 28, -1}, {"#TimeL", 29, -1},
    {"#TStart", 30, -1},  {"#TEnd", 31, -1},    {"SaveRe", 32, -1},   {"Close", 33, -1},   {"Close2", 34, -1},
    {"%loop", 35, -1},    {"#CDelay", 36, -1},  {"CDelay1", 37, -1},  {"CDelay2", 38, -1}, {"#TDelay", 39, -1},
    {"TDelay1", 40, -1},  {"TDelay2", 41, -1},
};

const ToolTipEntry kToolTips[] = {
    {P::kClose2, 5035}, {P::kPlay, 5094}, {P::kPause, 5095}, {P::kStop, 5096}, {P::kSel, 5202}, {P::kAll, 5203},
    {P::kBack, 5204},   {P::kPlay, 5205}, {P::kPause, 5206}, {P::kStop, 5207}, {P::kNext, 5208},
};

constexpr int kClipWord = 5273, kTransWord = 5274, kNoDelayText = 5275;
constexpr int kAddTitle = 5324;
constexpr int kSizeDiffers = 5243;
constexpr int kSceneCaption = 5157;
constexpr WPARAM kSelectNotice = 0x10000;  // LBN_SELCHANGE with id 0: the page's own
constexpr FileFilter kImageFilter = "Image File\0*.bmp;*.gif;*.jpg\0";

const std::initializer_list<int> kPlayRows = {P::kPlay, P::kPause, P::kStop, P::kBack, P::kNext};
const std::initializer_list<int> kSpinRows = {P::kDisLen1, P::kDisLen2, P::kTDelay1, P::kTDelay2, P::kCpSF1,
                                              P::kCpSF2,   P::kCpEF1,   P::kCpEF2,   P::kCDelay1, P::kCDelay2};

// Cuts after the last separator of either kind, so "pics\set/a.gif" gives "a.gif ". The trailing
// space is part of the list text; SplitName takes it off again.
std::string DisplayName(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  if (const char* other = std::strrchr(path, '/'); other && (!slash || other > slash)) slash = other;
  return std::string(slash ? slash + 1 : path) + " ";
}

// "base.ext" split at its last point.
void SplitName(const char* path, std::string* base, std::string* extension) {
  // The added space means the name is not empty here, so pop_back has something to remove.
  // "cat.v2.gif" splits into "cat.v2" and "gif"; a name without a point keeps an empty extension.
  std::string name = DisplayName(path);
  name.pop_back();
  const size_t dot = name.rfind('.');
  *base = dot == std::string::npos ? name : name.substr(0, dot);
  *extension = dot == std::string::npos ? "" : name.substr(dot + 1);
}

}  // namespace

CComposerPage::CComposerPage() {
  Describe(g_composerTable, kRows);
  listColours_ = ListColours::Grey;
}

CComposerPage::~CComposerPage() {
  ReleasePreview();
}

HWND CComposerPage::Create(HWND dialog, int x, int y, const char* folder, const char* skin) {
  dialog_ = dialog;
  return CreatePanel(dialog, x, y, folder, skin);
}

bool CComposerPage::Enabled(int row) const {
  HWND hit = const_cast<CComposerPage*>(this)->GetChildResponseHWND(Id(row));
  return hit && IsWindowEnabled(hit);
}

// SendMessage returns only after the dialog has handled the command, and the handler may call back
// into GetClipState, GetSelection or SetClipInfo. Members those use must be up to date before the
// call, and edit values may have changed after it.
void CComposerPage::Send(int command, LPARAM value) {
  SendMessage(dialog_, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(command)), value);
}

void CComposerPage::SetEnabled(std::initializer_list<int> rows, bool on, bool greyFace) {
  for (int row : rows) {
    if (greyFace) SetChildFace(Id(row), on ? -1 : 1);
    EnableChild(Id(row), on ? 1 : 0);
  }
}

void CComposerPage::SetPlayControls(bool on) { SetEnabled(kPlayRows, on); }

// The five clip and transition edits are enabled together with their spins; of each spin pair only
// the second row also changes its face.
void CComposerPage::SetClipFields(bool on) {
  SetEnabled({kCpSF1, kCpEF1, kCDelay1}, on);
  SetEnabled({kCpSF2, kCpEF2, kCDelay2}, on, true);
  for (Edit e : {kStartEdit, kEndEdit, kClipDelayEdit}) EnableWindow(boxes_[e], on ? TRUE : FALSE);
}

void CComposerPage::SetTransitionFields(bool on) {
  SetEnabled({kDisLen1, kTDelay1}, on);
  SetEnabled({kDisLen2, kTDelay2}, on, true);
  for (Edit e : {kDissolveEdit, kTransDelayEdit}) EnableWindow(boxes_[e], on ? TRUE : FALSE);
}

int CComposerPage::SetData() {
  instance_ = reinterpret_cast<HINSTANCE>(GetWindowLongPtr(dialog_, GWLP_HINSTANCE));
  SetColumn(2);
  BindChildTable();
  // These rows only display something, so they are given images and disabled against clicks.
  for (int row : {kPrevView, kCpName, kTranName, kCpLen, kTimeL, kTStart, kTEnd}) {
    CreateCustomImage(Id(row));
    EnableChild(Id(row), 0);
  }
  EnableChild(Id(kDisLen), 0);
  CreateEdits();

  RECT r{};
  GetChildRect(Id(kList), &r);
  // The style leaves out sorting because OnSelect tells clips from transitions by line number.
  // LBS_NOTIFY makes a user's selection arrive at the panel, where BeforeProc passes it to
  // OnSelect.
  clipList_ = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                             r.left - 1, r.top - 1, r.right - r.left + 3, r.bottom - r.top + 9, panelWindow_, nullptr,
                             instance_, nullptr);
  SendMessage(clipList_, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
  ShowWindow(clipList_, SW_SHOW);

  SetClipFields(false);
  SetTransitionFields(false);
  // The second number is the maximum, the third the minimum and the last the current value. Delays
  // count hundredths of a second, so a clip delay runs from 0 to 10.00 seconds and a transition
  // delay from 0.10 to 10.00, both starting at 1.00.
  values_[kDissolveEdit] = {1, 100, 0, 1};
  values_[kStartEdit] = {1, 100, 1, 0};
  values_[kEndEdit] = {1, 100, 1, 0};
  values_[kClipDelayEdit] = {1, 1000, 0, 100};
  values_[kTransDelayEdit] = {10, 1000, 10, 100};
  SetToolTipTexts(kToolTips, static_cast<int>(std::size(kToolTips)));
  LoadResString(kClipWord, clipWord_, sizeof clipWord_);
  LoadResString(kTransWord, transWord_, sizeof transWord_);
  LoadResString(kNoDelayText, noDelayText_, sizeof noDelayText_);
  // The names are global and outlive a page, so those of an earlier dialog are dropped here.
  g_composerClipNames.clear();
  ResetPage();
  for (int row : {kCut, kDiss}) {
    SetChildButtonState(Id(row), 0);
    EnableChild(Id(row), 0);
  }
  return 1;
}

// `path` must have room for at least sizeof addedPath_ characters, as the copy is bounded by that
// size and not by the caller's buffer. Either pointer may be null.
int CComposerPage::GetClipState(char* path, int* count) const {
  if (path) std::snprintf(path, sizeof addedPath_, "%s", addedPath_);
  if (count) *count = clipCount_;
  return 1;
}

// Kind 1 asks for the clip and kind 2 for the transition, both 1-based. The clip is 0 after a
// reset and -1 while a transition is selected; the transition is -1 while a clip is.
int CComposerPage::GetSelection(int kind) const {
  if (kind == 1) return selectedClip_;
  if (kind == 2) return selectedTrans_;
  return -1;
}

int CComposerPage::SetListText(const char* path) {
  std::snprintf(previewPath_, sizeof previewPath_, "%s", path ? path : "");
  return 1;
}

// The dialog's answer to a selection or a changed value. It renews clipFrames_ and the ranges that
// depend on it, but not the clip delay, which SelectClipLine sets because it may come from the
// file. Without clips it does nothing.
int CComposerPage::SetClipInfo(ComposerClipInfo info) {
  if (clipCount_ <= 0) return 1;
  std::snprintf(clipLength_, sizeof clipLength_, "%d", info.frames);
  std::snprintf(clipName_, sizeof clipName_, "%s", info.name ? info.name : "");
  clipFrames_ = info.frames;
  for (int row : {kCpName, kTimeL, kCpLen}) InvalidateChild(Id(row));
  // 0x000A0003 unpacks to first frame 3 and last frame 10.
  const int first = info.range & 0xffff, last = (info.range >> 16) & 0xffff;
  values_[kDissolveEdit].value = std::min(info.frames, info.dissolveLen);
  ShowEditValue(boxes_[kDissolveEdit], values_[kDissolveEdit].value);
  values_[kStartEdit].max = info.frames;
  values_[kStartEdit].value = first;
  ShowEditValue(boxes_[kStartEdit], first);
  values_[kEndEdit].max = info.frames;
  values_[kEndEdit].value = last;
  ShowEditValue(boxes_[kEndEdit], last);
  RangedValue& delay = values_[kTransDelayEdit];
  // An unchanged delay is left alone, so the text in the edit stays as it was typed.
  if (info.transDelay != delay.value) {
    delay.value = std::min(info.transDelay, delay.max);
    ShowDelay(kTransDelayEdit, delay.value);
  }
  return 1;
}

// `format` must take the clip word, the number and the name in that order. A number without a
// stored name gives an empty name instead of reading outside the vector.
void CComposerPage::ClipLine(int n, char* line, size_t size, const char* format) const {
  const std::string& name = n >= 1 && n <= static_cast<int>(g_composerClipNames.size()) ? g_composerClipNames[n - 1]
                                                                                        : std::string();
  std::snprintf(line, size, format, clipWord_, n, name.c_str());
}

void CComposerPage::TransitionLine(int n, char* line, size_t size, bool rebuilt) const {
  if (rebuilt) std::snprintf(line, size, "%s. %s %d > %s %d ", transWord_, clipWord_, n, clipWord_, n + 1);
  else std::snprintf(line, size, "%s%d. %s %d > %s %d ", transWord_, n, clipWord_, n, clipWord_, n + 1);
}

void CComposerPage::RebuildList() {
  SendMessage(clipList_, LB_RESETCONTENT, 0, 0);
  char line[512];
  for (int n = 1; n <= clipCount_; ++n) {
    ClipLine(n, line, sizeof line, "%s %d : %s");
    SendMessage(clipList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    if (n == clipCount_) break;
    TransitionLine(n, line, sizeof line, true);
    SendMessage(clipList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
}

// A selected transition leaves selectedClip_ at -1, which turns both buttons off, as does a single
// clip.
void CComposerPage::UpdateMoveButtons() {
  const bool clip = selectedClip_ >= 1 && clipCount_ > 1;
  const bool up = clip && selectedClip_ > 1;
  const bool down = clip && selectedClip_ < clipCount_;
  SetEnabled({kMoveUp}, up, true);
  SetEnabled({kMoveDown}, down, true);
}

// The state without clips: only Add can be used. It leaves the list and the clip count alone, so
// callers bring those to empty themselves.
void CComposerPage::ResetPage() {
  selectedClip_ = 0;
  selectedTrans_ = -1;
  SetChildButtonState(Id(kAll), 0);
  SetPlayControls(false);
  SetEnabled({kRemove, kRemall, kMoveUp, kMoveDown, kSel, kAll}, false, true);
  SetEnabled({kCpSF1, kCpEF1, kCDelay1, kDisLen1, kTDelay1}, false);
  SetEnabled({kCpSF2, kCpEF2, kCDelay2, kDisLen2, kTDelay2, kSaveRe}, false, true);
  SetEnabled({kAdd}, true, true);
  ShowComposerFrame(nullptr, nullptr);
}

void CComposerPage::OnSelect() {
  const int line = static_cast<int>(SendMessage(clipList_, LB_GETCURSEL, 0, 0));
  if (line < 0) return;
  if (line % 2 == 0) SelectClipLine(line / 2 + 1);
  else SelectTransitionLine((line + 1) / 2);
  UpdateMoveButtons();
}

// The selection is stored first because the dialog looks it up when it answers
// kComposerPreviewPath. The answer to kComposerSelect renews clipFrames_ and the start value,
// which the end range further down is built from.
void CComposerPage::SelectClipLine(int clip) {
  selectedClip_ = clip;
  selectedTrans_ = -1;
  markIndex_ = clip;
  markKind_ = 0;
  Send(kComposerSelect, clip << 16 | 1);
  SetEnabled({kRemove}, true, true);
  for (int row : {kCut, kDiss}) {
    SetChildButtonState(Id(row), 0);
    EnableChild(Id(row), 0);
  }
  SetPlayControls(true);
  SetTransitionFields(false);
  SetClipFields(true);
  clipSelected_ = 1;
  // Fills previewPath_ through SetListText before the next line shows it.
  Send(kComposerPreviewPath);
  ShowComposerFrame(nullptr, previewPath_);
  ComposerDesc& table = ComposerTable();
  // The flag is cleared when a clip is added, so its first selection takes the delay from the
  // file, capped at the maximum, and later ones take it from the table. A file delay of -1 shows
  // the no-delay text and counts as 0.
  int& readFromFile = g_clipDelayFromFile[clip - 1];
  if (!readFromFile) {
    readFromFile = 1;
    const int delay = GetImageDelay(previewPath_);
    values_[kClipDelayEdit].value = delay == -1 ? 0 : std::min(delay, values_[kClipDelayEdit].max);
    if (delay == -1) SetWindowText(boxes_[kClipDelayEdit], noDelayText_);
    else ShowDelay(kClipDelayEdit, values_[kClipDelayEdit].value);
  } else {
    values_[kClipDelayEdit].value = table.iClipDelay[clip - 1];
    ShowDelay(kClipDelayEdit, values_[kClipDelayEdit].value);
  }
  RangedValue& end = values_[kEndEdit];
  // The end frame may not come before the start, so the start value becomes the minimum of the
  // end's range.
  end = {1, clipFrames_, values_[kStartEdit].value, end.value};
  PictureChild(Id(kTranName), 0);
  for (int row : {kCpName, kCpLen}) InvalidateChild(Id(row));
  RefreshTimeline();
}

void CComposerPage::SelectTransitionLine(int trans) {
  SetEnabled({kRemove}, false, true);
  std::snprintf(transName_, sizeof transName_, "%s %d", transWord_, trans);
  InvalidateChild(Id(kTranName));
  const int limit = SetDissolveRange(trans);
  markIndex_ = trans;
  markKind_ = 1;
  selectedClip_ = -1;
  selectedTrans_ = trans;
  EnableChild(Id(kCut), 1);
  // A limit of 0 means the neighbouring clips have no frames to spare, and then the dissolve
  // button and the transition fields stay off.
  const bool room = limit != 0;
  const bool dissolve = ComposerTable().iTransKind[trans - 1] == 1;
  SetChildButtonState(Id(dissolve ? kDiss : kCut), 1);
  Send(kComposerSelect, trans << 16);
  // What the edits hold is taken up, each within what the clip allows.
  const int start = std::clamp(values_[kStartEdit].value, 1, std::max(clipFrames_, 1));
  const int end = std::clamp(values_[kEndEdit].value, 1, std::max(clipFrames_, 1));
  // The dissolve may not be longer than the frames kept: with start 1 and end 10, a length of 20
  // becomes 10. It is cut again to the edit's maximum when it is sent.
  const int length = std::clamp(values_[kDissolveEdit].value, 0, std::max(end - start + 1, 0));
  Send(kComposerDissolveLen, std::min(length, values_[kDissolveEdit].max));
  Send(kComposerStart, start);
  Send(kComposerEnd, end);
  clipSelected_ = 0;
  SetClipFields(false);
  SetTransitionFields(room);
  EnableChild(Id(kDiss), room ? 1 : 0);
  int all = 0;
  GetChildButtonState(Id(kAll), &all);
  // Without a selected clip there is something to play only in the mode that runs all clips.
  SetPlayControls(all && clipCount_ > 0);
  PictureChild(Id(kTranName), 1);
  ComputeTotal();
  RefreshTimeline();
}

// Finds the longest dissolve that transition `trans` can have and fits the edit's range to it. A
// clip shares its frames between the dissolves on both its sides. With clips of 10 and 8 frames
// and a dissolve of 3 after the second, transition 1 gets min(10, 8 - 3) = 5. A transition outside
// the table gives 0.
int CComposerPage::SetDissolveRange(int trans) {
  const ComposerDesc& table = ComposerTable();
  const int count = std::clamp(table.iClipCount, 0, ComposerDesc::kMaxClips);
  // Gives last minus first, one less than the number of frames; the limits below add the 1 back.
  auto length = [&](int k) {  // 1-based clip
    if (k < 1 || k > count) return 0;
    const int range = table.iClipRange[k - 1];
    return (((range >> 16) & 0xffff) - (range & 0xffff)) & 0xffff;
  };
  auto dissolve = [&](int t) {  // 1-based transition; a cut uses no frames
    if (t < 1 || t >= count || table.iTransKind[t - 1] != 1) return 0;
    return table.iDissolveLen[t - 1];
  };
  if (trans < 1 || trans >= count) return 0;
  int limit;
  if (trans == 1) limit = std::min(length(1) + 1, length(2) + 1 - dissolve(2));
  else limit = std::min(length(trans) + 1 - dissolve(trans - 1), length(trans + 1) + 1 - dissolve(trans + 1));
  limit = std::max(limit, 0);
  RangedValue& range = values_[kDissolveEdit];
  // The minimum and the value come down with the limit, so neither is above the maximum.
  range = {1, limit, std::min(range.min, limit), std::min(range.value, limit)};
  return limit;
}

// Adds the frames of the clips and takes off each dissolve, whose frames are shared by two clips:
// 10 and 8 frames with a dissolve of 3 make 15, with a cut 18. It reads the table, so call it
// after the dialog has taken up a change.
void CComposerPage::ComputeTotal() {
  const ComposerDesc& table = ComposerTable();
  const int count = std::clamp(table.iClipCount, 0, ComposerDesc::kMaxClips);
  int total = 0;
  for (int k = 0; k < count; ++k) {
    const int range = table.iClipRange[k];
    total += ((((range >> 16) & 0xffff) - (range & 0xffff)) & 0xffff) + 1;
    if (k + 1 < count && table.iTransKind[k] != 2) total -= table.iDissolveLen[k];
  }
  if (total != totalFrames_) {
    totalFrames_ = total;
    InvalidateChild(Id(kTEnd));
  }
  InvalidateChild(Id(kTimeL));
}

void CComposerPage::RefreshTimeline() {
  InvalidateChild(Id(kTimeL));
  // Paints the timeline at once instead of when the message queue next runs empty.
  if (HWND picture = GetChildImageHWND(Id(kTimeL))) UpdateWindow(picture);
}

// Returns 1 when the clip was taken, and 0 for a null path, a full table, an unreadable file or a
// size unlike the first clip's. These checks come before the page changes its count, list or
// names, so a refused file leaves them as they were.
int CComposerPage::AddClip(const char* path) {
  if (!path || clipCount_ >= ComposerDesc::kMaxClips) return 0;
  // Redraws the panel before the read below, which holds up painting until it is done.
  InvalidateRect(panelWindow_, nullptr, TRUE);
  UpdateWindow(panelWindow_);
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return 0;
  const int width = imaging::Columns(image), height = imaging::Rows(image);
  FreeImage(image);
  // The first clip sets the size for those that follow, and once the list is empty again the next
  // clip sets a new one.
  if (clipCount_ == 0) {
    clipWidth_ = width;
    clipHeight_ = height;
  } else if (width != clipWidth_ || height != clipHeight_) {
    ShowResMessage(panelWindow_, kSizeDiffers, kSceneCaption, MB_OK);
    return 0;
  }
  BusyCursor busy;
  // Raised before kComposerAdd is sent, because the dialog derives the table's count and the new
  // index from it.
  ++clipCount_;
  SetEnabled({kRemove, kRemall, kSaveRe}, true, true);
  SetEnabled({kSel, kAll}, true);
  SetChildButtonState(Id(kAll), 1);
  SetPlayControls(true);
  Send(kComposerModeAll);

  g_composerClipNames.push_back(DisplayName(path));
  std::string base, extension;
  SplitName(path, &base, &extension);
  char line[512];
  if (clipCount_ > 1) {
    TransitionLine(clipCount_ - 1, line, sizeof line, false);
    SendMessage(clipList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  std::snprintf(line, sizeof line, "%s %d : %s.%s ", clipWord_, clipCount_, base.c_str(), extension.c_str());
  const int row = static_cast<int>(SendMessage(clipList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)));
  SendMessage(clipList_, LB_SETCURSEL, row, 0);
  ShowWindow(clipList_, SW_SHOW);

  ShowComposerFrame(nullptr, path);
  // The path must be stored before kComposerAdd, whose handler fetches it through GetClipState.
  std::snprintf(addedPath_, sizeof addedPath_, "%s", path);
  g_clipDelayFromFile[clipCount_ - 1] = 0;
  Send(kComposerAdd);
  if (clipCount_ == 1) {
    markIndex_ = 1;
    markKind_ = 0;
    selectedClip_ = 1;
    selectedTrans_ = -1;
    Send(kComposerSelect, selectedClip_ << 16 | 1);
    SetTransitionFields(false);
    SetClipFields(true);
  }
  ComputeTotal();
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the page sends its own notice, which BeforeProc turns
  // into OnSelect for the new line.
  SendMessage(panelWindow_, WM_COMMAND, kSelectNotice, 0);
  // The new clip is the last one, so it can only move up.
  SetEnabled({kMoveUp}, clipCount_ > 1, true);
  SetEnabled({kMoveDown}, false, true);
  // The table holds 256 clips.
  SetEnabled({kAdd}, clipCount_ < ComposerDesc::kMaxClips, true);
  return 1;
}

void CComposerPage::OnAdd() {
  const char* path = ChooseFile(kImageFilter, GetResString(kAddTitle), 1);
  if (!path) return;
  char chosen[256];
  // Copied so that AddClip does not depend on the buffer ChooseFile handed back.
  std::snprintf(chosen, sizeof chosen, "%s", path);
  AddClip(chosen);
}

void CComposerPage::OnMove(int direction) {
  const int from = selectedClip_;
  const int to = from + direction;
  if (from < 1 || to < 1 || to > clipCount_) return;
  std::string moved = std::move(g_composerClipNames[from - 1]);
  g_composerClipNames[from - 1] = std::move(g_composerClipNames[to - 1]);
  g_composerClipNames[to - 1] = std::move(moved);
  char line[512];
  for (int n : {from, to}) {
    ClipLine(n, line, sizeof line, "%s %d : %s ");
    SendMessage(clipList_, LB_DELETESTRING, 2 * (n - 1), 0);
    SendMessage(clipList_, LB_INSERTSTRING, 2 * (n - 1), reinterpret_cast<LPARAM>(line));
  }
  // Sent while selectedClip_ still holds the old position, from which the dialog works out the
  // pair to swap. OnSelect then takes over the new one.
  Send(direction < 0 ? kComposerMoveUp : kComposerMoveDown);
  SendMessage(clipList_, LB_SETCURSEL, 2 * (to - 1), 0);
  OnSelect();
}

void CComposerPage::OnRemove() {
  // Playback stops before the table under it changes.
  Send(kComposerStopCmd);
  // No selected clip counts as clip 1, just as the dialog turns a selection of -1 into 1.
  const int removed = std::max(selectedClip_, 1);
  if (clipCount_ <= 0) return;
  --clipCount_;
  // Must go out before OnSelect moves the selection, as the dialog removes the clip selected now.
  Send(kComposerRemove);
  if (removed <= static_cast<int>(g_composerClipNames.size()))
    g_composerClipNames.erase(g_composerClipNames.begin() + (removed - 1));
  RebuildList();
  SetEnabled({kAdd}, true, true);
  if (clipCount_ == 0) {
    ResetPage();
  } else {
    // The clip that moved into the gap is selected, or the new last one: removing 2 of 3 selects
    // 2, removing 3 of 3 also selects 2.
    const int keep = std::min(removed, clipCount_);
    SendMessage(clipList_, LB_SETCURSEL, 2 * (keep - 1), 0);
    OnSelect();
  }
  ComputeTotal();
  RefreshTimeline();
}

void CComposerPage::OnRemoveAll() {
  Send(kComposerStopCmd);
  ShowWindow(clipList_, SW_HIDE);
  // The dialog removes the selected clip: the first, each time, so every one goes.
  selectedClip_ = 1;
  while (clipCount_ > 0) {
    --clipCount_;
    Send(kComposerRemove);
  }
  SendMessage(clipList_, LB_RESETCONTENT, 0, 0);
  g_composerClipNames.clear();
  ResetPage();
  for (int row : {kCut, kDiss}) {
    SetChildButtonState(Id(row), 0);
    EnableChild(Id(row), 0);
  }
  SetTransitionFields(false);
  ShowWindow(clipList_, SW_SHOW);
  ComputeTotal();
  RefreshTimeline();
}

// Stops playback and switches its loop off before the dialog is told to end. kComposerClose comes
// last because the other commands still need the dialog's playback state.
void CComposerPage::OnClose() {
  OnCommand(kStop);
  SetChildButtonState(Id(kPLoop), 0);
  OnCommand(kPLoop);
  ComposerTable().iClipCount = 0;
  Send(kComposerClose);
}

int CComposerPage::Click() { return 1; }

int CComposerPage::ChildClick(int index, const char*) {
  const int row = ChildIndex(index);
  if (row >= 0) OnCommand(row);
  return 1;
}

// Carries out a click on a row; other methods call it too, so that stopping or changing the loop
// has the same effects as a click.
int CComposerPage::OnCommand(int row) {
  int on = 0;
  switch (row) {
    case kSel:
      OnCommand(kStop);
      GetChildButtonState(Id(kSel), &on);
      // Playing a single clip needs a selected one, so without it the play buttons go off.
      if (selectedClip_ <= 0 && on) SetPlayControls(false);
      Send(kComposerModeClip);
      break;
    case kAll:
      OnCommand(kStop);
      GetChildButtonState(Id(kAll), &on);
      if (on && clipCount_ > 0) SetPlayControls(true);
      Send(kComposerModeAll);
      break;
    case kPlay:
      // Play is off while the synchronous send runs, so it cannot be clicked again in that time.
      EnableChild(Id(kPlay), 0);
      Send(kComposerPlay);
      EnableChild(Id(kPlay), 1);
      break;
    case kPause:
    case kStop:
      EnableChild(Id(kPlay), 1);
      Send(row == kPause ? kComposerPause : kComposerStopCmd);
      break;
    case kBack: Send(kComposerPrev); break;
    case kNext: Send(kComposerNext); break;
    case kPLoop:
      EnableChild(Id(kPlay), 1);
      Send(kComposerStopCmd);
      GetChildButtonState(Id(kPLoop), &on);
      Send(kComposerPlayLoop, on);
      break;
    case kAdd: OnAdd(); break;
    case kMoveUp: OnMove(-1); break;
    case kMoveDown: OnMove(1); break;
    case kRemove: OnRemove(); break;
    case kRemall: OnRemoveAll(); break;
    case kCut:
      SetEnabled({kDisLen1}, false);
      SetEnabled({kDisLen2}, false, true);
      EnableWindow(boxes_[kDissolveEdit], FALSE);
      // The dialog changes the transition's kind in the table first; ComputeTotal then reads the
      // new kind.
      Send(kComposerCut);
      ComputeTotal();
      RefreshTimeline();
      break;
    case kDiss:
      SetEnabled({kDisLen1}, true);
      SetEnabled({kDisLen2}, true, true);
      EnableWindow(boxes_[kDissolveEdit], TRUE);
      SetFocus(boxes_[kDissolveEdit]);
      Send(kComposerDissolve);
      ComputeTotal();
      RefreshTimeline();
      break;
    case kSaveRe: Send(kComposerSave); break;
    case kClose:
    case kClose2: OnClose(); break;
    case kLoop:
      GetChildButtonState(Id(kLoop), &on);
      Send(kComposerLoopFlag, on);
      break;
    default:
      // Rows without a case of their own count only if they are spins; SpinRowCommand gives 0 for
      // the rest.
      if (SpinRowCommand(row)) StepSpin(row);
      break;
  }
  return 1;
}
