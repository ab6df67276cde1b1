// CComposerPage: the composer dialog's page. It lists the clips with a transition line between
// each two, edits the selected clip's range and delay or the selected transition's kind, length
// and delay, draws a timeline of the composition and an 80 x 80 preview, and plays. Every change
// goes to the dialog as a ParameterCommand; the dialog owns the table and answers SetClipInfo.
#pragma once

#include <string>
#include <vector>

#include "panels/page_panel.h"
#include "publish/composer_table.h"

namespace imaging {
struct Image;
}

// The page's commands to the composer dialog.
enum ComposerCommand : int {
  kComposerAdd = 0x10000581,
  kComposerMoveUp,
  kComposerMoveDown,
  kComposerRemove,
  kComposerPlay,
  kComposerPause,
  kComposerStopCmd,
  kComposerModeClip,
  kComposerModeAll,
  kComposerCut,
  kComposerDissolve,
  kComposerLoopFlag,
  kComposerPlayLoop,
  kComposerPrev,
  kComposerNext,
  kComposerPreviewPath,
  kComposerDissolveLen,
  kComposerStart,
  kComposerEnd,
  kComposerSave,
  kComposerClose,
  kComposerClipDelay,
  kComposerSelect,
  kComposerTransDelay,
};
static_assert(kComposerTransDelay == 0x10000598);

class CComposerPage : public CPagePanel {
 public:
  enum Row {
    kPrevView, kSel, kAll, kPlay, kPause, kStop, kBack, kNext, kPLoop, kAdd, kMoveUp, kMoveDown, kRemove, kRemall,
    kList, kCpName, kCpLen, kCpSF, kCpSF1, kCpSF2, kCpEF, kCpEF1, kCpEF2, kTranName, kCut, kDiss, kDisLen, kDisLen1,
    kDisLen2, kTimeL, kTStart, kTEnd, kSaveRe, kClose, kClose2, kLoop, kCDelay, kCDelay1, kCDelay2, kTDelay,
    kTDelay1, kTDelay2, kRows
  };
  // The five edits, by their command ids 1..5 less one.
  enum Edit { kDissolveEdit, kStartEdit, kEndEdit, kClipDelayEdit, kTransDelayEdit, kEdits };
  static constexpr int kPreviewSide = 80;

  CComposerPage();
  ~CComposerPage() override;
  HWND Create(HWND dialog, int x, int y, const char* folder, const char* skin);
  int SetData() override;

  int GetClipState(char* path, int* count) const;
  int GetSelection(int kind) const;
  int SetListText(const char* path);
  int SetClipInfo(ComposerClipInfo info);
  // Shows a composition or clip frame, or the first frame of a file; with neither hides the
  // preview. 0 when the file cannot be read.
  int ShowComposerFrame(imaging::Image* image, const char* path);
  // Adds the file as the next clip, as the Add button does after its open dialog.
  int AddClip(const char* path);

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int ChildClick(int index, const char* name) override;
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  int ChildMouseUp(int index, const char* name, short button, short x, short y) override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  HWND clipList() const { return clipList_; }
  HWND edit(Edit which) const { return boxes_[which]; }
  const RangedValue& range(Edit which) const { return values_[which]; }
  int clipCount() const { return clipCount_; }
  int totalFrames() const { return totalFrames_; }
  SIZE previewSize() const { return previewSize_; }
  const char* previewPath() const { return previewPath_; }
  bool Enabled(int row) const;

 protected:
  int OnCommand(int row) override;

 private:
  void Send(int command, LPARAM value = 0);
  void SetEnabled(std::initializer_list<int> rows, bool on, bool greyFace = false);
  void SetPlayControls(bool on);
  void SetClipFields(bool on);
  void SetTransitionFields(bool on);
  void UpdateMoveButtons();
  void ResetPage();
  void OnSelect();
  void SelectClipLine(int clip);
  void SelectTransitionLine(int trans);
  int SetDissolveRange(int trans);  // the dissolve limit
  void ComputeTotal();
  void RefreshTimeline();
  void RebuildList();
  void ClipLine(int n, char* line, size_t size, const char* format) const;
  void TransitionLine(int n, char* line, size_t size, bool rebuilt) const;
  void CreateEdits();
  void ShowDelay(Edit which, int value);
  void OnEditCommit(int id);
  void CommitDelay(Edit which, int command);
  void StepSpin(int row);
  int SpinRowCommand(int row) const;
  void OnAdd();
  void OnMove(int direction);
  void OnRemove();
  void OnRemoveAll();
  void OnClose();
  void ShowBase();
  void ReleasePreview();
  void DrawTimeline(HDC hdc);

  char clipWord_[128] = {}, transWord_[128] = {}, noDelayText_[128] = {};
  COLORREF transColor_ = 0x7C747C;
  int clipHeight_ = 0, clipWidth_ = 0;
  char previewPath_[256] = {};
  char addedPath_[256] = {};
  int spinIndex_ = -1;
  bool spinActive_ = false;
  int markIndex_ = 0, markKind_ = 0;
  int clipSelected_ = 0;
  int totalFrames_ = 0;
  int clipFrames_ = 0;
  char clipName_[256] = {}, transName_[256] = {}, clipLength_[256] = {};
  HDC previewDc_ = nullptr;
  HBITMAP previewBitmap_ = nullptr;
  void* previewBits_ = nullptr;
  SIZE previewSize_ = {0, 0};
  HWND clipList_ = nullptr;
  HWND boxes_[kEdits] = {};
  HWND dialog_ = nullptr;
  RangedValue values_[kEdits] = {};
  int selectedClip_ = -1, selectedTrans_ = -1;
  int clipCount_ = 0;
};

// The page while the composer dialog is open.
extern CComposerPage* g_pComposerPage;
// The display names of the clips in order ("base.ext "), studio-wide beside the page.
extern std::vector<std::string> g_composerClipNames;
// The preview's base image.
extern imaging::Image* g_composerBaseImage;

INT_PTR CALLBACK ComposerDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
