// Which part of a text model a material goes on.
#include "popup_hosts.h"
#include "scene/material_routines.h"


namespace {

// Offers three choices for where a material goes and reports the picked one as 1 to 3. The rows
// index table_, so enum and table must keep the same order. A choice travels from ChildClick
// through SendDialog to MaterialApplyCommand, which keeps it in g_materialApplyChoice.
enum Row { kOk, kCancel, kApply1, kApply2, kApply3, kRows };

class CMaterialApplyPage : public CPopupPage {
 public:
  CMaterialApplyPage() : CPopupPage(table_, kRows) {}

  int ChildClick(int index, const char*) override {
    switch (int row = Row(index)) {
      case kOk: SendDialog(1); break;
      case kCancel: SendDialog(2); break;
      case kApply1:
      case kApply2:
      // The choice is counted from 1: the third button gives 4 - 2 + 1 = 3.
      case kApply3: SendDialog(kMaterialApplyChoice, row - kApply1 + 1); break;
      default: break;
    }
    return 1;
  }

 protected:
  void SetUp() override {
    SetColumn(1);
    SetChildButtonState(Id(kApply1), 1);
  }

 private:
  PopupChild table_[kRows] = {{"ok", -1}, {"cancel", -1}, {"@1apply1", -1}, {"@1apply2", -1}, {"@1apply3", -1}};
};

}  // namespace

CPopupPage* MakeMaterialApplyPage() { return new CMaterialApplyPage; }

// Must agree with the button SetUp marks, or OK without a click would use a choice other than the
// one shown.
void StartMaterialChoice(HWND, CPopupPage*) { g_materialApplyChoice = 1; }

int MaterialApplyCommand(HWND, CPopupPage*, WPARAM wParam, LPARAM lParam) {
  if (wParam != kMaterialApplyChoice) return 0;
  g_materialApplyChoice = static_cast<int>(lParam);
  return 1;
}
