// The table of popup hosts and the pieces each page adds to the shared host pattern.
#pragma once

#include "shell/popup_pages.h"

enum class PopupEnding {
  kOkOrCancel,     // WM_COMMAND 1 ends with 1, 2 with 0
  kOwnCommandOnly, // only the page's own command ends with 1; 2 ends with 0
  kCancelOnly,     // only 2 (Escape or the page) ends the dialog
};

struct PopupHost {
  const char* name;
  int templateId;
  const char* folder;
  const char* skin;
  CPopupPage* (*make)();
  void (*setUpBeforeCentring)(HWND dialog, CPopupPage* page);
  void (*setUpAfterShowing)(HWND dialog, CPopupPage* page);
  // The page's own commands; 1 when handled.
  int (*command)(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
  PopupEnding ending;
  INT_PTR initResult;
};

extern const PopupHost kPopupHosts[kPopupHostCount];

INT_PTR RunPopupHost(PopupHostKind kind, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What each page file gives the table.
CPopupPage* MakeNewCategoryPage();
CPopupPage* MakeRenamePage();
int NewCategoryCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
int RenameCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
CPopupPage* MakeViewPage();
void SetUpViewPage(HWND dialog, CPopupPage* page);
CPopupPage* MakeMaterialApplyPage();
// Null unless the current page keeps user items.
CPopupPage* MakeSaveToGalleryPage();
void FocusSaveToGalleryName(HWND dialog, CPopupPage* page);
void StartMaterialChoice(HWND dialog, CPopupPage* page);
int MaterialApplyCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
CPopupPage* MakeCustomSizePage();
void SetUpCustomSizePage(HWND dialog, CPopupPage* page);
int CustomSizeCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
// Passes the size (width | height << 16) to the main window and puts it into the scene.
void ApplyChosenCustomSize(int value);
CPopupPage* MakeObjectImagePage();
void SetUpObjectImagePage(HWND dialog, CPopupPage* page);
int ObjectImageCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
CPopupPage* MakeSketchSetPage();
int SketchSetCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam);
