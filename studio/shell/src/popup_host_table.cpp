/*
 * Describes each popup dialog as one table row and gives each a dialog procedure that passes its
 * messages on to RunPopupHost with the matching kind. The host looks up the row by that kind,
 * makes the page, runs the set-up hooks and decides how the dialog ends. A null hook is skipped.
 */
#include "popup_hosts.h"

// The rows must stand in the order of PopupHostKind, because the kind is the index. The last
// number is what WM_INITDIALOG returns: 1 lets Windows set the default focus, 0 keeps the focus
// the set-up chose, as the save-to-gallery row needs for its name field.
const PopupHost kPopupHosts[kPopupHostCount] = {
    {"NewCategoryDialogProc", 108, "CntData", "NewCate.cnt", MakeNewCategoryPage, nullptr, nullptr,
     NewCategoryCommand, PopupEnding::kOwnCommandOnly, 0},
    {"RenameDialogProc", 108, "CntData", "pop_rename.cnt", MakeRenamePage, nullptr, nullptr, RenameCommand,
     PopupEnding::kOwnCommandOnly, 0},
    {"ViewDialogProc", 104, "CntData", "view.cnt", MakeViewPage, SetUpViewPage, nullptr, nullptr,
     PopupEnding::kCancelOnly, 1},
    {"MaterialApplyDialogProc", 108, "CntData", "mat_pop2.cnt", MakeMaterialApplyPage, nullptr,
     StartMaterialChoice, MaterialApplyCommand, PopupEnding::kOkOrCancel, 1},
    {"SaveToGalleryDialogProc", 108, "CntData", "PRO_POP4.cnt", MakeSaveToGalleryPage, nullptr, FocusSaveToGalleryName,
     nullptr,
     PopupEnding::kOkOrCancel, 0},
    {"CustomSizeDialogProc", 104, "CntData", "custom.cnt", MakeCustomSizePage, SetUpCustomSizePage, nullptr,
     CustomSizeCommand, PopupEnding::kOkOrCancel, 0},
    {"ObjectImageDialogProc", 108, "CntData\\Frame\\", "obj_image.cnt", MakeObjectImagePage, nullptr,
     SetUpObjectImagePage, ObjectImageCommand, PopupEnding::kOkOrCancel, 0},
    {"EffectSaveDialogProc", 108, "CntData", "Eff_S.cnt", MakeSketchSetPage, nullptr, nullptr, SketchSetCommand,
     PopupEnding::kOkOrCancel, 0},
};

INT_PTR CALLBACK NewCategoryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostNewCategory, dialog, message, wParam, lParam);
}
INT_PTR CALLBACK RenameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostRename, dialog, message, wParam, lParam);
}
// This row has no command hook and ends on cancel only, so an OK is ignored.
INT_PTR CALLBACK ViewDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostView, dialog, message, wParam, lParam);
}
// The page maker may return null here, and the host then ends the dialog with 0, like a cancel.
INT_PTR CALLBACK SaveToGalleryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostSaveToGallery, dialog, message, wParam, lParam);
}
INT_PTR CALLBACK MaterialApplyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostMaterialApply, dialog, message, wParam, lParam);
}
INT_PTR CALLBACK CustomSizeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostCustomSize, dialog, message, wParam, lParam);
}
INT_PTR CALLBACK ObjectImageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostObjectImage, dialog, message, wParam, lParam);
}
// Uses the sketch set kind, whose row supplies the page and command for saving an effect.
INT_PTR CALLBACK EffectSaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPopupHost(kHostSketchSet, dialog, message, wParam, lParam);
}
