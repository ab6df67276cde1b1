// The new-category and rename pages: one name edit each over the current page's gallery.
#include <cstdio>
#include <cstring>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "platform/controls.h"
#include "popup_hosts.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace {

// These values index table_, so their order must match its rows; kRows gives its size.
enum Row { kOk, kCancel, kPlace, kRows };
// Codes the edit sends to its page as the wParam of WM_COMMAND.
enum EditReport : WPARAM { kEnterTyped = 3, kCharTyped = 7, kRenameEnter = 8 };
constexpr int kNameLimit = 15;
constexpr char kNewGroupDescription[] = "New Group description";
constexpr char kPageProp[] = "LumoraPopupPage";
constexpr char kOldProcProp[] = "LumoraPopupOldProc";

// Null when there is no main frame or the page lies outside 1 to 8, so callers must check.
CGallery* CurrentGallery() {
  int page = g_pMainFrame ? g_pMainFrame->currentPage : 0;
  return page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
}

CGalleryBrowser* CurrentBrowser() {
  int page = g_pMainFrame ? g_pMainFrame->currentPage : 0;
  return page >= 1 && page <= 8 ? g_pMainFrame->browsers[page] : nullptr;
}

// Enter reaches the page once, as its key; the character it makes is swallowed. Other
// characters are reported by the new-category edit.
LRESULT CALLBACK NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto old = reinterpret_cast<WNDPROC>(GetProp(edit, kOldProcProp));
  HWND page = GetParent(edit);
  // The property's presence alone marks a rename edit; its value is not used.
  const bool rename = GetProp(edit, kPageProp) != nullptr;
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(old, edit, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SendMessage(page, WM_COMMAND, rename ? kRenameEnter : kEnterTyped, 0);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r') return 0;
      // This is sent before the edit's own procedure runs, so the page still sees the text without
      // the new character.
      if (!rename && wParam != '\t') SendMessage(page, WM_COMMAND, kCharTyped, static_cast<LPARAM>(wParam));
      break;
    // WM_NCDESTROY is the last message a window gets, so the hook and its properties are removed
    // here. The local copy of the old procedure still serves the final call below.
    case WM_NCDESTROY:
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemoveProp(edit, kOldProcProp);
      RemoveProp(edit, kPageProp);
      break;
    default: break;
  }
  return CallWindowProc(old, edit, message, wParam, lParam);
}

// Shared base of both pages: it creates and subclasses the name edit, reads its text and answers
// the messages common to both. Derived pages decide what Enter and the buttons do.
class CNamePage : public CPopupPage {
 public:
  explicit CNamePage(bool rename) : CPopupPage(table_, kRows), rename_(rename) {
    // The row name is set in the body because table_'s own initialiser runs after the base
    // constructor and would overwrite anything earlier.
    table_[2].name = rename ? "#project" : "#cate";
  }
  HWND edit() const { return edit_; }

 protected:
  void SetUp() override {
    edit_ = CreateNameEdit(kPlace, kNameLimit);
    if (edit_) {
      // Both properties must be in place before the procedure is swapped, since NameEditProc looks
      // them up on its very first message.
      SetProp(edit_, kOldProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(edit_, GWLP_WNDPROC)));
      if (rename_) SetProp(edit_, kPageProp, reinterpret_cast<HANDLE>(1));
      SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameEditProc));
      SetFocus(edit_);
    }
  }
  void ReadName(char* name, int size) const {
    name[0] = '\0';
    if (edit_) GetWindowText(edit_, name, size);
  }
  // The edit's colours, and Enter kept from the dialog manager so that the edit reports it.
  LRESULT Common(UINT message, WPARAM wParam) {
    if (message == WM_GETDLGCODE) return wParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX) return 0;
    return EditColours(reinterpret_cast<HDC>(wParam));
  }

  HWND edit_ = nullptr;

 private:
  PopupChild table_[kRows] = {{"ok", -1}, {"cancel", -1}, {"", -1}};
  bool rename_;
};

class CNewCategoryPage : public CNamePage {
 public:
  CNewCategoryPage() : CNamePage(false) {}

  unsigned long BeforeProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && wParam == kEnterTyped) {
      char name[256];
      ReadName(name, sizeof name);
      // Enter works as OK when a name is there and as cancel when the edit is empty.
      ChildClick(Id(name[0] ? kOk : kCancel), "");
      return 1;
    }
    if (message == WM_COMMAND && wParam == kCharTyped) {
      // The length is worked out ahead of the edit: a letter typed into an empty edit gives 0 + 1
      // and enables OK, while backspace on a single letter gives 1 - 1 and disables it.
      int length = edit_ ? GetWindowTextLength(edit_) : 0;
      length += (lParam == 8 || lParam == 46) ? -1 : 1;
      Enable(kOk, length > 0);
      return 1;
    }
    return static_cast<unsigned long>(Common(message, wParam));
  }

  int ChildClick(int index, const char*) override {
    switch (Row(index)) {
      case kOk: {
        char name[256];
        ReadName(name, sizeof name);
        CGallery* gallery = CurrentGallery();
        int count = 0;
        // Any failure leaves the dialog open with the typed name still in place.
        if (!name[0] || !gallery || !gallery->AddGroup(name, kNewGroupDescription, 1) ||
            !gallery->GetGroupCount(&count))
          break;
        g_pMainFrame->AddGroupToCombo(g_pMainFrame->currentPage, count);
        // NewCategoryCommand below matches this code and ends the dialog with 1, which tells the
        // frame's command that a group was added.
        SendDialog(kNewCategoryAdded, 0);
        break;
      }
      case kCancel: SendDialog(2); break;
      default: break;
    }
    return 1;
  }

 protected:
  void SetUp() override {
    CNamePage::SetUp();
    Enable(kOk, false);
  }
};

class CRenamePage : public CNamePage {
 public:
  CRenamePage() : CNamePage(true) {}

  unsigned long BeforeProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
    // Unlike the new-category page, Enter on an empty edit still sends the name; RenameGroup then
    // refuses it and the old name stays.
    if (message == WM_COMMAND && wParam == kRenameEnter) {
      SendName();
      return 1;
    }
    return static_cast<unsigned long>(Common(message, wParam));
  }

  int ChildClick(int index, const char*) override {
    switch (Row(index)) {
      case kOk: SendName(); break;
      case kCancel: SendDialog(2); break;
      default: break;
    }
    return 1;
  }

 private:
  void SendName() {
    char name[256];
    ReadName(name, sizeof name);
    // The pointer refers to a local buffer, so the receiver must finish with it before this call
    // returns; RenameCommand takes its own copy.
    SendDialog(kRenameGroup, reinterpret_cast<LPARAM>(name));
  }
};

}  // namespace

CPopupPage* MakeNewCategoryPage() { return new CNewCategoryPage; }
CPopupPage* MakeRenamePage() { return new CRenamePage; }

int NewCategoryCommand(HWND dialog, CPopupPage*, WPARAM wParam, LPARAM) {
  if (wParam != kNewCategoryAdded) return 0;
  EndDialog(dialog, 1);
  return 1;
}

// Returns 0 for codes it does not handle. A rename request closes the dialog with 1 whether or not
// the name was changed.
int RenameCommand(HWND dialog, CPopupPage*, WPARAM wParam, LPARAM lParam) {
  if (wParam != kRenameGroup) return 0;
  char name[256] = "";
  if (lParam) std::snprintf(name, sizeof name, "%s", reinterpret_cast<const char*>(lParam));
  CGalleryBrowser* browser = CurrentBrowser();
  // The list is refilled only after a successful rename; the browser's row from 0 becomes the
  // gallery's group from 1.
  if (browser && RenameGroup(CurrentGallery(), browser->GetSelectedGroup() + 1, name)) browser->FillGroupList(name);
  EndDialog(dialog, 1);
  return 1;
}

int RenameGroup(CGallery* gallery, int group, const char* name) {
  // An empty name keeps the old one; the group keeps its description.
  if (!gallery || !name || !name[0]) return 0;
  char oldName[256] = "", description[256] = "";
  int entries = 0, kind = 0;
  // SetGroup writes name and description together, so the present description is fetched first; a
  // group that cannot be read is left alone.
  if (!gallery->GetGroup(group, oldName, description, &entries, &kind)) return 0;
  return gallery->SetGroup(group, name, description);
}
