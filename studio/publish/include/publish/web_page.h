// CWebPage: the web step's page in its modal dialog: an effect and its variant, the images
// of that effect, the slideshow options, and Preview, copy and save of the written page.
#pragma once

#include "panels/drop_list.h"
#include "panels/page_panel.h"
#include "publish/web_images.h"

class CWebPage : public CPagePanel {
 public:
  enum Row {
    kInter, kInter1, kAdd, kMoveUp, kMoveDown, kRemove, kListBmp, kList, kScrip, kPreview, kCopy, kSave, kClose,
    kInterB, kInterB1, kAutoPlay, kRandom, kDelay, kClose2, kRows
  };

  CWebPage();
  ~CWebPage() override;
  HWND Create(HWND parent, int x, int y, const char* folder, const char* skin);
  int SetData() override;
  // Adds an image to the current list (or variant); 0 and message 5245 beyond its limit.
  int AddImage(const char* path, const char* extension);
  int SetListReady(BOOL ready);
  // The effect list's row r / the variant list's row r, as if chosen by the user.
  void ChooseEffect(int row);
  void ChooseVariant(int row);

  unsigned long BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int Click() override;
  int AfterChildPaint(int index, const char* name, HDC hdc) override;

  int stateByte() const { return state_; }
  int list() const { return list_; }
  int variant() const { return list_ == 5 ? variant5_ : variant1_; }
  HWND imageList() const { return imageList_; }
  HWND htmlEdit() const { return htmlEdit_; }
  HWND delayEdit() const { return delayEdit_; }
  WebImageLists& images() { return images_; }
  SIZE thumbnailSize() const { return thumbSize_; }

 protected:
  int OnCommand(int commandIndex) override;

 private:
  int Slot() const { return WebImageLists::Slot(list_, variant()); }
  void ApplyState(int state);
  void RefillImageList();
  void SelectRow(int row);
  void ShowThumbnail(const char* path);
  void ReadOptions(int* options, float* delay) const;
  void LoadHtml();
  void CloseLists();
  void UpdateVariantFace();

  HWND dialog_ = nullptr;
  CDropList effects_, variants_;
  HWND imageList_ = nullptr, htmlEdit_ = nullptr, delayEdit_ = nullptr;
  WebImageLists images_;
  int list_ = 0, variant1_ = 0, variant5_ = 0;
  bool listReady_ = false;
  int state_ = 0;
  char effectCaption_[256] = {}, variantCaption_[256] = {};
  HDC thumbDc_ = nullptr;
  HBITMAP thumbBitmap_ = nullptr;
  void* thumbBits_ = nullptr;
  SIZE thumbSize_ = {0, 0};
};

// The studio's web page while its dialog is open.
extern CWebPage* g_pWebPage;

INT_PTR CALLBACK WebDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
