// Popup pages: modal dialogs (templates 104 and 108) each hosting one skinned page that fills
// the dialog. The page talks to its host only with WM_COMMAND: 1 ends with 1, 2 with 0, and
// the page's own ParameterIds carry a value in lParam.
#pragma once

#include "scene/material_routines.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/windowing.h"
#include "skinframe/content.h"

// One row of a page's child table; the row is the command index.
struct PopupChild {
  const char* name;
  int childId;  // -1 when the skin has no such child
};

class CPopupPage : public CContent {
 public:
  ~CPopupPage() override;
  // Creates the page window over the dialog at (x, y) and sets the page up; throws the
  // skin loader's CContentError when the skin cannot be loaded.
  HWND CreatePage(HWND dialog, int x, int y, const char* folder, const char* skin);
  HWND dialog() const { return dialog_; }
  int Id(int row) const { return row >= 0 && row < rows_ ? table_[row].childId : -1; }
  // The row of a child id, -1 for none.
  int Row(int childId) const;

 protected:
  CPopupPage(PopupChild* table, int rows) : table_(table), rows_(rows) {}
  virtual void SetUp() {}
  LRESULT SendDialog(WPARAM wParam, LPARAM lParam = 0) const;
  // Popup colours for edits and lists: transparent text 0x00C8C8C8 on a fresh 0x003C3C36 brush.
  LRESULT EditColours(HDC dc);
  // Enabled with face -1 or greyed with face 1.
  void Enable(int row, bool on);
  // An edit over the place child, one pixel lower, with the UI font and a character limit.
  HWND CreateNameEdit(int placeRow, int limit, DWORD style = ES_AUTOHSCROLL);

  HWND dialog_ = nullptr;
  HBRUSH brush_ = nullptr;

 private:
  PopupChild* table_;
  int rows_;
};

// Popup commands: each page's ParameterIds.
enum PopupCommand : unsigned {
  kNewCategoryAdded = 0x100005A0,
  kRenameGroup = 0x100005A5,
  kMaterialApplyChoice = 0x100005AD,
  kCustomSizeChosen = 0x1000059F,  // lParam width | height << 16
  kCustomSizeKeepAtOk = 0x100005A1,
  kCustomSizeKeepChanged = 0x100005A2,
  kFrameModelChosen = 0x100005A8,  // lParam the frame's model text
  kChooseMask = 0x100005A9,
  kChooseImage = 0x100005AA,
  kMaskSwitch = 0x100005AB,
  kSketchSetChosen = 0x100005AC,
};

// The custom size's copy of the keep-proportions switch, kept between openings.
extern int g_customSizeKeep;

class CGallery;
// Renames 1-based `group`, keeping its description; an empty name changes nothing. 1 when
// renamed and saved.
int RenameGroup(CGallery* gallery, int group, const char* name);

// Which part of a text model a material goes on: 1, 2 or 3 (both); set by the material apply
// host at each opening and on every choice, kept after the dialog.

INT_PTR CALLBACK NewCategoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RenameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MaterialApplyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SaveToGalleryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CustomSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ObjectImageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK EffectSaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum PopupHostKind : int {
  kHostNewCategory,
  kHostRename,
  kHostView,
  kHostMaterialApply,
  kHostSaveToGallery,
  kHostCustomSize,
  kHostObjectImage,
  kHostSketchSet,
  kPopupHostCount,
};

// The page a host shows while its dialog is open (null otherwise).
CPopupPage* CurrentPopupPage(PopupHostKind kind);
