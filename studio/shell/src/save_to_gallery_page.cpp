// The save-to-gallery page: the item's name, one of the page gallery's user groups or a new
// group, then a new item or the replacement of the browser's item.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/flat_scroll.h"
#include "platform/controls.h"
#include "popup_hosts.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

// The values index table_, so both must keep the same order.
enum Row { kSave, kSaveAs, kCancel, kProject, kPut, kPut1, kNew, kDes, kRows };
// What the two edits report to the page in wParam of WM_COMMAND.
enum EditReport : WPARAM { kItemEnter = 3, kGroupEnter = 4, kTabbed = 5, kFocused = 6, kGroupKey = 7 };
constexpr int kNameLimit = 30;
constexpr int kListRows = 5;
constexpr int kRowHeight = 16;
constexpr int kTipSave = 5197;
constexpr int kTipReplace = 5198;
constexpr int kTipCancel = 5199;
constexpr int kAskReplace = 5244;
constexpr int kCaptionShell = 5158;
constexpr COLORREF kGroupInk = 0x00C8C8C8;
constexpr COLORREF kTitleInk = 0x00C6C6C5;
constexpr char kNewGroupDescription[] = "New Group description";
constexpr char kOldProcProp[] = "LumoraSaveEditProc";
constexpr char kItemEditProp[] = "LumoraSaveItemEdit";

// The five pages that keep user items, in the order of their page index, with their titles.
struct SavePage {
  int page;
  int title;
};
constexpr SavePage kSavePages[] = {{1, 5389}, {2, 5390}, {4, 5391}, {7, 5392}, {8, 5393}};

// Turns a page number into an index of kSavePages: page 7 gives 3, while page 3 is not listed and
// gives -1.
int PageIndexOf(int page) {
  for (int i = 0; i < static_cast<int>(std::size(kSavePages)); ++i)
    if (kSavePages[i].page == page) return i;
  return -1;
}

// Both edits: Enter and Tab go to the page, which also learns of the focus and of each change
// of the new group's name (after the edit applied it, so the page counts the real length).
LRESULT CALLBACK SaveEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // The previous procedure travels with the window as a property, so one procedure can serve both
  // edits; a second property marks the item's edit.
  auto old = reinterpret_cast<WNDPROC>(GetProp(edit, kOldProcProp));
  const bool item = GetProp(edit, kItemEditProp) != nullptr;
  HWND page = GetParent(edit);
  switch (message) {
    // Asking for all keys keeps the dialog manager from using up Enter and Tab before they arrive
    // here as WM_KEYDOWN.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProc(old, edit, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        SendMessage(page, WM_COMMAND, item ? kItemEnter : kGroupEnter, 0);
        return 0;
      }
      if (wParam == VK_TAB) {
        // lParam names the edit to go to: 1, sent from the item's edit, leads to the group edit,
        // and 0 leads back.
        SendMessage(page, WM_COMMAND, kTabbed, item ? 1 : 0);
        return 0;
      }
      // The Delete key produces no WM_CHAR, so this change of the group's name has to be reported
      // from here; 46 is VK_DELETE.
      if (wParam == VK_DELETE && !item) {
        LRESULT result = CallWindowProc(old, edit, message, wParam, lParam);
        SendMessage(page, WM_COMMAND, kGroupKey, 46);
        return result;
      }
      break;
    case WM_CHAR: {
      // WM_KEYDOWN has already dealt with these two keys. Their characters are dropped so that the
      // edit doesn't beep or act on them.
      if (wParam == '\r' || wParam == '\t') return 0;
      LRESULT result = CallWindowProc(old, edit, message, wParam, lParam);
      if (!item) SendMessage(page, WM_COMMAND, kGroupKey, static_cast<LPARAM>(wParam));
      return result;
    }
    case WM_SETFOCUS: {
      LRESULT result = CallWindowProc(old, edit, message, wParam, lParam);
      SendMessage(page, WM_COMMAND, kFocused, item ? 1 : 0);
      return result;
    }
    case WM_NCDESTROY:
      // The old procedure is put back before its property goes, since SaveEditProc could not
      // forward a message without it. The local copy still serves the final call below.
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      RemoveProp(edit, kOldProcProp);
      RemoveProp(edit, kItemEditProp);
      break;
    default: break;
  }
  return CallWindowProc(old, edit, message, wParam, lParam);
}

// The properties must be in place before the procedure is swapped, because SaveEditProc reads them
// on its very first message.
void Subclass(HWND edit, bool item) {
  if (!edit) return;
  SetProp(edit, kOldProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtr(edit, GWLP_WNDPROC)));
  if (item) SetProp(edit, kItemEditProp, reinterpret_cast<HANDLE>(1));
  SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SaveEditProc));
}

// A null edit reads as empty text, so callers need not check whether the edit was created.
std::string Text(HWND edit) {
  char text[256] = "";
  if (edit) GetWindowText(edit, text, sizeof text);
  return text;
}

class CSaveToGalleryPage : public CPopupPage {
 public:
  // pageIndex must be a valid index of kSavePages and is not checked here. The base gets the
  // address of table_ before that member is initialised, so its constructor must not read the
  // rows.
  explicit CSaveToGalleryPage(int pageIndex) : CPopupPage(table_, kRows), pageIndex_(pageIndex) {
    LoadResString(kSavePages[pageIndex].title, title_, sizeof title_);
  }

  unsigned long BeforeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETDLGCODE: return wParam == VK_RETURN || wParam == VK_TAB ? DLGC_WANTALLKEYS : 0;
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX: return static_cast<unsigned long>(EditColours(reinterpret_cast<HDC>(wParam)));
      case WM_SETFOCUS:
        // For WM_SETFOCUS, wParam is the window that lost the focus, which decides where
        // HandFocusOn sends it.
        if (hwnd == GetHWND()) HandFocusOn(reinterpret_cast<HWND>(wParam));
        return 0;
      case WM_COMMAND: return Command(wParam, lParam);
      default: return 0;
    }
  }

  int Click() override {
    CloseList();
    return 1;
  }

  // The group field and its button both toggle the list. A child outside the table gives row -1
  // and is ignored.
  int ChildClick(int index, const char*) override {
    switch (Row(index)) {
      case kSave: Save(); break;
      case kSaveAs: Replace(); break;
      // The dialog gets 2 (IDCANCEL) for a cancel, and Stored sends 1 (IDOK) after a successful
      // save.
      case kCancel: SendDialog(2); break;
      case kPut:
      case kPut1:
        if (listOpen_) CloseList();
        else OpenList();
        break;
      default: break;
    }
    return 1;
  }

  // The item's name takes the keys once the dialog is shown.
  void FocusName() const {
    if (itemEdit_) SetFocus(itemEdit_);
  }

  int AfterChildPaint(int index, const char*, HDC dc) override {
    int row = Row(index);
    if (row != kPut && row != kDes) return 1;
    // The list's selection is fetched first so that the group name drawn below is the current one.
    // ListChoice relies on this paint when it invalidates the field.
    TakeListSelection();
    HGDIOBJ oldFont = g_hUiFont ? SelectObject(dc, g_hUiFont) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, row == kPut ? kGroupInk : kTitleInk);
    const char* text = row == kPut ? chosenName_ : title_;
    TextOut(dc, 3, 1, text, static_cast<int>(std::strlen(text)));
    if (oldFont) SelectObject(dc, oldFont);
    return 1;
  }

 protected:
  // The order matters: MakeList finds the first user group, ChooseGroup falls back on it, and the
  // buttons then depend on the chosen group. The edits come last, since giving one the focus makes
  // it report to the page.
  void SetUp() override {
    CreateCustomImage(Id(kPut));
    CreateCustomImage(Id(kDes));
    MakeList();
    ChooseGroup();
    if (chosenGroup_ >= 0) {
      Enable(kPut, true);
      Enable(kPut1, true);
      SendMessage(list_, LB_SETCURSEL, static_cast<WPARAM>(UserRow(chosenGroup_)), 0);
      Enable(kSaveAs, chosenGroup_ == BrowserGroup() && Entries(chosenGroup_) > 0);
    } else {
      // With no user group there is nothing to save into yet. Typing a new group's name enables
      // kSave again through kGroupKey.
      for (int row : {kPut, kPut1, kSave, kSaveAs}) Enable(row, false);
    }
    // These two children only mark the places of the edits, so their picture is cleared and the
    // window belonging to them is hidden.
    for (int row : {kProject, kNew}) {
      PictureChild(Id(row), 0);
      if (HWND hit = GetChildResponseHWND(Id(row))) ShowWindow(hit, SW_HIDE);
    }
    itemEdit_ = CreateNameEdit(kProject, kNameLimit);
    groupEdit_ = CreateNameEdit(kNew, kNameLimit);
    // Subclassing comes before SetFocus below, so that the focus already reaches the page as
    // kFocused and sets the state of kSaveAs.
    Subclass(itemEdit_, true);
    Subclass(groupEdit_, false);
    if (itemEdit_) {
      // The name starts as the text of the entry selected on the page, or empty if there is none,
      // with the caret placed at its end.
      char desc[256] = "";
      if (CGallery* gallery = Gallery())
        gallery->GetEntry(BrowserGroup() + 1, SelectedEntry(), desc, nullptr, nullptr, nullptr);
      SetWindowText(itemEdit_, desc);
      SendMessage(itemEdit_, EM_SETSEL, std::strlen(desc), std::strlen(desc));
      SetFocus(itemEdit_);
    }
    const struct {
      int row, text;
    } tips[] = {{kSave, kTipSave}, {kSaveAs, kTipReplace}, {kCancel, kTipCancel}};
    for (const auto& tip : tips) {
      char text[256] = "";
      LoadResString(tip.text, text, sizeof text);
      SetChildToolTips(Id(tip.row), text);
    }
    InvalidateChild(Id(kDes));
  }

 private:
  int Page() const { return kSavePages[pageIndex_].page; }
  // The gallery counts groups from 1 while this class counts from 0, hence the group + 1 in the
  // calls on it.
  CGallery* Gallery() const { return g_pGalleries[Page()]; }
  CGalleryBrowser* Browser() const { return g_pMainFrame ? g_pMainFrame->browsers[Page()] : nullptr; }
  int BrowserGroup() const { return Browser() ? Browser()->GetSelectedGroup() : -1; }
  // The entry (1-based) of the thumbnail last pressed in the browser.
  int BrowserItem() const { return Browser() ? Browser()->GetSelectionCode() - 3 : 0; }
  int SelectedEntry() const { return g_pMainFrame ? g_pMainFrame->selectedEntry[Page()] : 0; }
  int GroupCount() const {
    int count = 0;
    if (Gallery()) Gallery()->GetGroupCount(&count);
    return count;
  }
  // Kind and entries of a 0-based group; kind -1 for none.
  int Kind(int group) const {
    char name[256], desc[256];
    int entries = 0, kind = -1;
    if (!Gallery() || !Gallery()->GetGroup(group + 1, name, desc, &entries, &kind)) return -1;
    return kind;
  }
  int Entries(int group) const {
    int count = 0;
    return Gallery() && Gallery()->GetEntryCount(group + 1, &count) ? count : 0;
  }
  bool IsUserGroup(int group) const { return Kind(group) == 1; }
  // The gallery group (0-based) of a list row, -1 for none; and the other way round.
  int GroupOfRow(int row) const {
    // seen advances on user groups alone. If groups 1 and 3 of four are the user's, row 0 gives
    // group 1, row 1 gives group 3 and row 2 gives -1.
    for (int group = 0, seen = 0; group < GroupCount() && row >= 0; ++group)
      if (IsUserGroup(group) && seen++ == row) return group;
    return -1;
  }
  // Counts the user groups in front of the given one, which must itself be a user group for the
  // row to be right: with groups 1 and 3 being the user's, group 3 is row 1.
  int UserRow(int group) const {
    int row = 0;
    for (int g = 0; g < group; ++g) row += IsUserGroup(g) ? 1 : 0;
    return row;
  }
  int SelectedRow() const { return list_ ? static_cast<int>(SendMessage(list_, LB_GETCURSEL, 0, 0)) : -1; }
  bool HasUserGroup() const { return firstUserGroup_ >= 0; }
  bool GroupNameTyped() const { return !Text(groupEdit_).empty(); }
  // Replace needs the browser's item inside the chosen group.
  bool CanReplace(int group) const {
    int entries = Entries(group);
    int item = BrowserItem();
    // With 5 entries in the browser's group, items 1 to 5 can be replaced; 0 or less means that no
    // thumbnail was pressed.
    return group >= 0 && group == BrowserGroup() && entries > 0 && item >= 1 && item <= entries;
  }

  void MakeList() {
    RECT put{}, button{};
    GetChildRect(Id(kPut), &put);
    GetChildRect(Id(kPut1), &button);
    int users = 0;
    for (int group = 0; group < GroupCount(); ++group) users += IsUserGroup(group) ? 1 : 0;
    // The height follows the number of user groups up to five rows: 3 groups give 48 pixels, 8
    // groups give 80.
    list_ = CreateWindowEx(WS_EX_WINDOWEDGE, "LISTBOX", "",
                           WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, put.left,
                           put.bottom + 1, button.right - put.left + 1, std::min(users, kListRows) * kRowHeight,
                           GetHWND(), nullptr, nullptr, nullptr);
    if (!list_) return;
    if (g_hUiFont) SendMessage(list_, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), FALSE);
    SendMessage(list_, LB_SETITEMHEIGHT, 0, kRowHeight);
    // The group is recorded while filling, so if the window could not be created, firstUserGroup_
    // stays -1 and the page acts as if there were no user group to fall back on.
    firstUserGroup_ = -1;
    for (int group = 0; group < GroupCount(); ++group) {
      if (!IsUserGroup(group)) continue;
      if (firstUserGroup_ < 0) firstUserGroup_ = group;
      char name[256] = "", desc[256];
      int entries = 0, kind = 0;
      Gallery()->GetGroup(group + 1, name, desc, &entries, &kind);
      SendMessage(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // The list scrolls itself; its flat bar shows only beyond five groups.
    InitFlatScrollBar(&list_, std::max(users - kListRows, 0));
    ShowWindow(list_, SW_HIDE);
  }

  void ChooseGroup() {
    // The browser's group is preferred if it is a user group, otherwise the first user group is
    // taken; -1 means there is none.
    chosenGroup_ = IsUserGroup(BrowserGroup()) ? BrowserGroup() : firstUserGroup_;
    chosenName_[0] = '\0';
    if (chosenGroup_ < 0) return;
    char desc[256];
    int entries = 0, kind = 0;
    Gallery()->GetGroup(chosenGroup_ + 1, chosenName_, desc, &entries, &kind);
  }

  void TakeListSelection() {
    int row = SelectedRow();
    // Without a selected row, the group picked by ChooseGroup stays in force.
    if (row < 0) return;
    SendMessage(list_, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(chosenName_));
    chosenGroup_ = GroupOfRow(row);
  }

  void OpenList() {
    if (!list_) return;
    // The new group's edit is hidden while the list is open, and CloseList shows it again, so the
    // two calls must stay paired.
    if (groupEdit_) ShowWindow(groupEdit_, SW_HIDE);
    ShowWindow(list_, SW_SHOW);
    listOpen_ = true;
  }
  void CloseList() {
    if (list_) ShowWindow(list_, SW_HIDE);
    if (groupEdit_) ShowWindow(groupEdit_, SW_SHOW);
    listOpen_ = false;
  }

  unsigned long Command(WPARAM wParam, LPARAM lParam) {
    // The list's notifications are told apart by handle before wParam is read as an edit report.
    // Without the test for a null list_, a report with an lParam of 0 would be taken for one of
    // them.
    if (list_ && reinterpret_cast<HWND>(lParam) == list_) {
      if (HIWORD(wParam) == LBN_SELCHANGE) ListChoice();
      return 1;
    }
    switch (wParam) {
      case kItemEnter:
      case kGroupEnter: ChildClick(Id(kSave), "save"); return 1;
      case kTabbed: {
        HWND to = lParam ? groupEdit_ : itemEdit_;
        // The group edit is hidden while the list is open, and Tab must not move the focus to it
        // then.
        if (to && IsWindowVisible(to)) SetFocus(to);
        return 1;
      }
      case kFocused:
        // Entering the item's name offers a replacement unless a new group is typed. Entering the
        // group's name rules replacement out, and saving then needs a typed name or an existing
        // user group.
        if (lParam) {
          if (!GroupNameTyped()) Enable(kSaveAs, CanReplace(GroupOfRow(SelectedRow())));
        } else {
          Enable(kSaveAs, false);
          Enable(kSave, GroupNameTyped() || HasUserGroup());
        }
        return 1;
      case kGroupKey: Enable(kSave, GroupNameTyped() || HasUserGroup()); return 1;
      default: return 0;
    }
  }

  void ListChoice() {
    Enable(kSaveAs, CanReplace(GroupOfRow(SelectedRow())));
    // A typed group name takes precedence in Save, so it is cleared here or the row just picked
    // would be ignored.
    if (groupEdit_) SetWindowText(groupEdit_, "");
    TakeListSelection();
    CloseList();
    InvalidateChild(Id(kPut));
  }

  // Focus that arrives from the item's edit goes on to the group edit. From elsewhere, the buttons
  // are first brought in line with the typed name and the selected row, and the item's edit then
  // takes the focus.
  void HandFocusOn(HWND from) {
    if (from && from == itemEdit_) {
      Enable(kSaveAs, false);
      if (groupEdit_) SetFocus(groupEdit_);
      return;
    }
    if (GroupNameTyped()) {
      Enable(kSaveAs, false);
    } else if (!HasUserGroup()) {
      Enable(kSave, false);
    } else {
      int group = GroupOfRow(SelectedRow());
      if (group >= 0 && group == BrowserGroup()) {
        Enable(kSave, IsUserGroup(group));
        Enable(kSaveAs, CanReplace(group));
      } else {
        Enable(kSaveAs, false);
      }
    }
    if (itemEdit_) SetFocus(itemEdit_);
  }

  // Stores a new item, in a newly typed group if there is one and otherwise in the selected row's
  // group. On a failed store the page stays open.
  void Save() {
    CGallery* gallery = Gallery();
    if (!gallery) return;
    const std::string name = Text(itemEdit_);
    const std::string newGroup = Text(groupEdit_);
    int target = 0;
    int change = 1;
    if (!newGroup.empty()) {
      if (!gallery->AddGroup(newGroup.c_str(), kNewGroupDescription, 1)) return;
      // The count is read after AddGroup, so the new group is taken to be the last one: with four
      // groups before, the target is 5, counted from 1.
      target = GroupCount();
      change = 3;
    } else {
      int group = GroupOfRow(SelectedRow());
      if (group < 0) {
        SendDialog(2);
        return;
      }
      target = group + 1;
    }
    // The -1 asks for a new item, where Replace passes the number of the entry to overwrite.
    if (!AddToLibrary(target, name.c_str(), "", -1)) {
      // The group made for this item goes again; the input stays for another try.
      if (change == 3) gallery->DeleteGroup(target, 0);
      return;
    }
    Stored(target, change);
  }

  // Asks for confirmation first, then overwrites the browser's item in the chosen group. A
  // refusal, an empty group or a failed store leaves the dialog open.
  void Replace() {
    if (ShowResMessage(dialog_, kAskReplace, kCaptionShell, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string name = Text(itemEdit_);
    if (chosenGroup_ < 0 || Entries(chosenGroup_) == 0) return;
    if (!AddToLibrary(chosenGroup_ + 1, name.c_str(), "", BrowserItem())) return;
    Stored(chosenGroup_ + 1, 4);
  }

  // Finishes both ways of saving. group counts from 1, so the browser gets group - 1. change is 1
  // for a new item, 3 for a new item in a new group and 4 for a replacement.
  void Stored(int group, int change) {
    if (CGalleryBrowser* browser = Browser()) browser->SetSelectedGroup(group - 1);
    if (g_pMainFrame) g_pMainFrame->RefreshGallery(Page(), group, change, 0);
    SendDialog(1);
  }

  // The ids stay -1 until CreatePage looks the names up.
  PopupChild table_[kRows] = {{"save", -1}, {"saveas", -1}, {"cancel", -1}, {"#project", -1},
                              {"#put", -1},  {"put1", -1},   {"#new", -1},   {"#Des", -1}};
  int pageIndex_;
  char title_[256] = "";
  HWND list_ = nullptr;
  bool listOpen_ = false;
  int firstUserGroup_ = -1;
  int chosenGroup_ = -1;
  char chosenName_[256] = "";
  HWND itemEdit_ = nullptr;
  HWND groupEdit_ = nullptr;
};

}  // namespace

// The cast is not checked: page must be non-null and come from MakeSaveToGalleryPage.
void FocusSaveToGalleryName(HWND, CPopupPage* page) { static_cast<CSaveToGalleryPage*>(page)->FocusName(); }

CPopupPage* MakeSaveToGalleryPage() {
  // Only the five pages that keep user items get a page.
  int index = PageIndexOf(g_pMainFrame ? g_pMainFrame->currentPage : 0);
  // The result is allocated with new and handed to the caller; it is null for other pages and when
  // there is no main frame, which counts as page 0.
  return index >= 0 ? new CSaveToGalleryPage(index) : nullptr;
}
