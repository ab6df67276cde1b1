// The eight stroke-texture sets of the sketch style; the host applies the chosen one to the
// current style before the dialog closes.
#include <cstdio>

#include "effects/apply_style.h"
#include "effects/style_commands.h"
#include "imaging/image.h"
#include "popup_hosts.h"
#include "shell/bitmap_dialogs.h"

namespace {

constexpr int kSets = 8;
enum Row { kSet1, kOk = kSet1 + kSets, kCancel, kPicture1, kRows = kPicture1 + kSets };
constexpr int kPictureSide = 36;

// Set `set` (0-based)'s preview, zoomed to the picture; null when it cannot be read.
HBITMAP ReadPreview(int set) {
  char path[64];
  std::snprintf(path, sizeof path, ".\\system\\sketch%cI.bmp", 'A' + set);
  imaging::Image* preview = imaging::ReadImage(path);
  if (!preview) return nullptr;
  imaging::Image* zoomed = imaging::ZoomImage(preview, kPictureSide, kPictureSide);
  imaging::DestroyImage(preview);
  if (!zoomed) return nullptr;
  HBITMAP bitmap = ImageToBitmap(zoomed);
  imaging::DestroyImage(zoomed);
  return bitmap;
}

class CEffectSavePage : public CPopupPage {
 public:
  CEffectSavePage() : CPopupPage(table_, kRows) {
    for (int set = 0; set < kSets; ++set) {
      std::snprintf(names_[set][0], sizeof names_[set][0], "@1TP%d", set + 1);
      std::snprintf(names_[set][1], sizeof names_[set][1], "#Set%d", set + 1);
      table_[kSet1 + set].name = names_[set][0];
      table_[kPicture1 + set].name = names_[set][1];
    }
  }
  ~CEffectSavePage() override {
    for (HBITMAP preview : previews_)
      if (preview) DeleteObject(preview);
  }

  unsigned long BeforeProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX) return 0;
    return static_cast<unsigned long>(EditColours(reinterpret_cast<HDC>(wParam)));
  }

  int ChildClick(int index, const char*) override {
    const int row = Row(index);
    if (row >= kSet1 && row < kSet1 + kSets) {
      choice_ = row - kSet1 + 1;  // the ring has turned the others off
    } else if (row == kOk) {
      SendDialog(kSketchSetChosen, choice_);
      SendDialog(1);
    } else if (row == kCancel) {
      SendDialog(2);
    }
    return 1;
  }

  int AfterChildPaint(int index, const char*, HDC dc) override {
    const int row = Row(index);
    if (row >= kPicture1 && row < kPicture1 + kSets && previews_[row - kPicture1])
      DrawBitmapAtOrigin(dc, previews_[row - kPicture1]);
    return 1;
  }

 protected:
  void SetUp() override {
    SetColumn(1);
    for (int set = 0; set < kSets; ++set) {
      CreateCustomImage(Id(kPicture1 + set));
      previews_[set] = ReadPreview(set);
    }
    SetChildButtonState(Id(kSet1), 1);
  }

 private:
  PopupChild table_[kRows] = {{"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1}, {"", -1},
                              {"ok", -1}, {"cancel", -1}};
  char names_[kSets][2][8] = {};
  HBITMAP previews_[kSets] = {};
  int choice_ = 1;
};

}  // namespace

CPopupPage* MakeSketchSetPage() { return new CEffectSavePage; }

int SketchSetCommand(HWND, CPopupPage* page, WPARAM wParam, LPARAM lParam) {
  // Enter reaches the host as the template's OK button: it applies the choice as ok does.
  if (wParam == IDOK && lParam) {
    page->ChildClick(page->Id(kOk), "ok");
    return 1;
  }
  if (wParam != kSketchSetChosen) return 0;
  ApplyStyleCommand(kSketchSetCommand, static_cast<int>(lParam));
  ApplyCurrentStyle(1);
  return 1;
}

// The sketch style panel's texture-set button: 1 when a set was applied.
int SketchSetDialog() { return ShowPopupPage(PopupPage::SketchSet); }
