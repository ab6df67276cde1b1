// The page gallery browsers: a content window of 18 thumbnails (pages 1, 2, 4 to 8) or, for
// the text page, 9, bound to the page's gallery.
#pragma once

#include "skinframe/content.h"

class CGalleryBrowser : public CContent {
 public:
  CGalleryBrowser();
  ~CGalleryBrowser() override;

  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  void Init(int unused);
  void LoadGallery(int page, const char* title, int value, BOOL makeList, BOOL makeMenu);
  int ReloadGroup(int unused);
  int RefreshGroup(int group, int scrollMode);
  int SelectGroup(int index, BOOL press);
  int PressThumbnail(int thumbnail);
  int CloseGroupList();
  int SetGroupListScroll(int groupCount);
  int UpdateGroupListScroll();
  int FillGroupList(const char* title);
  int SetGroupMenu(int kind);
  void ResetGroupMenu();
  int SetCopyMode(int mode);
  int ClearCopiedItem();
  int SetPreviewPlaying(BOOL on);
  int SetAnimationTimer(BOOL on);
  int LoadAnimatedThumbnail(const char* imageFile, int thumbnail);
  int Repaint();
  void SetScreen(const int& screen);
  void ResetSelection();
  int ChildMouseDown(int index, const char* name, short button, short x, short y) override;
  // The 0-based selected group.
  int GetSelectedGroup() const;
  // The category list window and the group count the main frame keeps in step.
  HWND GetGroupList() const;
  void SetGroupCount(int count);
  // Empties the current item's text and the selected item's name (no item is left).
  int ClearItemTexts();
  // The 0-based screen of 18 thumbnails shown.
  int GetScreen() const;
};

class CTextGalleryBrowser : public CContent {
 public:
  CTextGalleryBrowser();
  ~CTextGalleryBrowser() override;

  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  void Init();
  void LoadGallery(const char* title);
  int CloseGroupList();
  int SetAnimationTimer(BOOL on);
  int Repaint();
  void SetScreen(const int& screen);
  void ResetSelection();
  int ChildClick(int index, const char* name) override;
  // The 0-based screen of 9 thumbnails shown.
  int GetScreen() const;
};
