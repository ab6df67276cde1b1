// The category and item menus: category commands for the main window, Copy, Cut, Paste,
// Delete and the rename box.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "gallery/item_paths.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "shell/messages.h"

using namespace gallery;

// Carries out the category and item menus and the rename box. OnMenuCommand sends category work,
// pasting and deleting on as messages, and handles copying and renaming here. CopyItem fills
// m_clip, which PasteItem later reads, and m_clip.held tells whether there is anything to paste.
// The rename box is a subclassed edit control that hands its text to RenameItem through
// g_renameText.
int g_renameAllowed;
// ShowName also writes here, so the buffer holds the name on display until Enter in the rename box
// replaces it.
char g_renameText[256];

namespace {

void Enable(HMENU menu, int id, bool on) {
  if (menu) EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectory(sizeof folder, folder);
  return folder;
}

std::string InFolder(const std::string& folder, const char* path) { return folder + "\\" + path; }

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Copies a file over its target; the target's read-only mark does not stop it.
bool CopyOver(const std::string& from, const std::string& to) {
  DWORD attributes = GetFileAttributes(to.c_str());
  // CopyFile cannot overwrite a read-only file, so the mark is removed first. The check for a
  // missing target is needed because INVALID_FILE_ATTRIBUTES has all bits set and would look
  // read-only.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributes(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  return CopyFile(from.c_str(), to.c_str(), FALSE) != 0;
}

}  // namespace

// Commands that change a category are open to user groups only. Paste also needs a held item, and
// renaming needs the edit box to exist.
void CGalleryBrowser::EnableGroupCommands(int userGroup) {
  Enable(m_categoryMenu, BM_DELETE_CATEGORY, userGroup);
  Enable(m_categoryMenu, BM_RENAME_CATEGORY, userGroup);
  Enable(m_itemMenu, BM_PASTE, userGroup && m_clip.held);
  Enable(m_itemMenu, BM_CUT, userGroup);
  Enable(m_itemMenu, BM_DELETE_ITEM, userGroup);
  g_renameAllowed = userGroup && m_edit;
}

// Kind 1 adds the Delete and Rename commands, and kind 2 takes them away and empties the slots.
// Other values change nothing.
int CGalleryBrowser::SetGroupMenu(int kind) {
  if (!m_categoryMenu) return 1;
  if (kind == 1) {
    AppendMenu(m_categoryMenu, MF_STRING, BM_DELETE_CATEGORY, GetResString(resources::IDS_MENU_DELETE));
    AppendMenu(m_categoryMenu, MF_STRING, BM_RENAME_CATEGORY, GetResString(resources::IDS_MENU_RENAME));
  } else if (kind == 2) {
    // The higher position goes first, since deleting position 1 would move the item at 2 down into
    // its place.
    DeleteMenu(m_categoryMenu, 2, MF_BYPOSITION);
    DeleteMenu(m_categoryMenu, 1, MF_BYPOSITION);
    SetChildFace(BC_LIST_BUTTON, 1);
    EnableChild(BC_LIST_BUTTON, 0);
    m_screen = 0;
    m_slotsShown = 0;
    for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) EmptySlot(code);
  }
  return 1;
}

void CGalleryBrowser::ResetGroupMenu() {
  // Fewer than three items means that Delete and Rename were taken out. Without this test they
  // would be added a second time.
  if (m_categoryMenu && GetMenuItemCount(m_categoryMenu) < 3) SetGroupMenu(1);
  g_renameAllowed = m_edit != nullptr;
  ResetNameBox();
}

void CGalleryBrowser::OpenItemMenu(int code) {
  bool filled = IsFilled(code);
  bool user = GroupKind(m_group) == kGalleryGroupUser;
  Enable(m_itemMenu, BM_COPY, filled);
  Enable(m_itemMenu, BM_DELETE_ITEM, filled && user);
  Enable(m_itemMenu, BM_CUT, filled && user);
  Enable(m_itemMenu, BM_PASTE, user && m_clip.held);
  RECT rect = {};
  GetWindowRect(GetChildResponseHWND(code), &rect);
  // The menu opens at the slot's middle, 17 pixels below its top. The choice comes back as
  // WM_COMMAND through BeforeProc to OnMenuCommand.
  TrackPopupMenu(m_itemMenu, TPM_LEFTBUTTON, (rect.left + rect.right) / 2, rect.top + 17, 0, GetHWND(), nullptr);
}

void CGalleryBrowser::OnMenuCommand(int id) {
  switch (id) {
    case BM_NEW_CATEGORY: Send(kNewCategory, 0); break;
    case BM_DELETE_CATEGORY: Send(kDeleteCategory, m_group); break;
    case BM_RENAME_CATEGORY: Send(kRenameCategory, m_group); break;
    case BM_COPY: CopyItem(false); break;
    case BM_CUT: CopyItem(true); break;
    case BM_PASTE: PasteItem(); break;
    case BM_DELETE_ITEM:
      m_clip.copyMode = 1;
      // A page whose remove command is 0 sends nothing.
      if (int remove = RemoveCommand(m_page)) Send(remove, 0);
      break;
    case BM_RENAMED: RenameItem(); break;
    default: break;
  }
}

// Copy and Cut hold the selected item for Paste. A ready-made item's file and thumbnail are
// copied into the user folders at once; paths that would leave them are refused, and a failed
// copy leaves nothing to paste.
void CGalleryBrowser::CopyItem(bool cut) {
  // Remembered now because a new cut overwrites it, and the slot of the earlier cut has to be
  // repainted.
  int previousCut = m_clip.cutSelection;
  bool user = GroupKind(m_group) == kGalleryGroupUser;
  // Works on a copy, so m_selected keeps the original paths while the record may be changed to the
  // user folder ones.
  GalleryItemTexts record = m_selected;
  std::string folder = CurrentFolder();
  std::string sourceFile = InFolder(folder, record.file);
  std::string sourceIcon = InFolder(folder, record.icon);
  bool ok = IsSafeRelativePath(record.file) && IsSafeRelativePath(record.icon);
  // An item already in a user folder is only checked, not copied. The search ignores case, as
  // Windows paths do.
  if (ok && strcasestr(record.file, "\\usr\\")) {
    ok = IsUserPath(record.file);
  } else if (ok) {
    std::string file = UserFileTarget(record.file);
    std::string icon = UserIconTarget(record.icon);
    // The size tests make sure that the snprintf calls below cannot cut a path short. An empty
    // icon target is accepted, and the record then keeps its original icon path.
    ok = IsUserPath(file.c_str()) && (icon.empty() || IsUserPath(icon.c_str())) && file.size() < sizeof record.file &&
         icon.size() < sizeof record.icon;
    ok = ok && CopyOver(sourceFile, InFolder(folder, file.c_str()));
    if (ok && !icon.empty()) ok = CopyOver(sourceIcon, InFolder(folder, icon.c_str()));
    if (ok) {
      std::snprintf(record.file, sizeof record.file, "%s", file.c_str());
      if (!icon.empty()) std::snprintf(record.icon, sizeof record.icon, "%s", icon.c_str());
    }
  }
  m_clip.copyMode = cut ? m_clip.copyMode : 0;
  // Cleared before the result is looked at, so a failed copy also ends an earlier cut.
  m_clip.cutFlag = 0;
  if (!ok) {
    DebugTrace("gallery item not copied: \"%s\", \"%s\"", m_selected.file, m_selected.icon);
    m_clip.held = 0;
    Enable(m_itemMenu, BM_PASTE, false);
    RepaintSlot(previousCut - m_screen * kBrowserSlots);
    return;
  }
  // The full source paths are kept so that PasteItem can copy the files again if the targets have
  // since been deleted.
  m_clip.sourceFile = sourceFile;
  m_clip.sourceIcon = sourceIcon;
  m_clip.held = 1;
  Enable(m_itemMenu, BM_PASTE, user);
  if (cut) {
    m_clip.cut = record;
    m_clip.cutEntry = m_selected;
    m_clip.cutGroup = m_group;
    m_clip.cutSelection = m_selection;
    m_clip.cutFlag = 1;
    RepaintSlot(previousCut - m_screen * kBrowserSlots);
    RepaintSlot(m_selection - m_screen * kBrowserSlots);
  } else {
    m_clip.paste = record;
  }
}

void CGalleryBrowser::PasteItem() {
  // Cut and copied items are held in separate records, and cutFlag tells which one this paste
  // uses.
  GalleryItemTexts& record = m_clip.cutFlag ? m_clip.cut : m_clip.paste;
  if (!m_clip.held) return;
  // Files the pasted entry names that went missing (a delete since the copy) come back.
  std::string folder = CurrentFolder();
  const std::pair<const char*, const std::string*> files[] = {{record.file, &m_clip.sourceFile},
                                                              {record.icon, &m_clip.sourceIcon}};
  for (const auto& [target, source] : files) {
    std::string to = InFolder(folder, target);
    // Only a missing file in a user folder is restored, and only if its source is still there. A
    // file that is there already is not overwritten.
    if (IsUserPath(target) && !Exists(to) && Exists(*source) && !CopyOver(*source, to))
      DebugTrace("gallery file not copied again: %s", to.c_str());
  }
  ShowName(record.desc);
  if (m_selection < 4) m_selection = 4;
  int position = m_selection - 3;
  // The position goes in the high word and the group, counted from 1, in the low word. Selection 6
  // in m_group 2 gives position 3 and group 3, sent as 0x30003.
  Send(kPasteItem, static_cast<LPARAM>((position << 16) | (m_group + 1)));
  m_clip.cutFlag = 0;
}

void CGalleryBrowser::RenameItem() {
  CGallery* gallery = Gallery();
  if (!gallery) return;
  if (GroupEntries(m_group) == 0) {
    ResetNameBox();
    return;
  }
  GalleryItemTexts entry;
  if (!ReadEntry(m_selection - 3, &entry)) return;
  // The selected item's name changes only if the gallery accepts the new one, so the two stay in
  // step.
  if (gallery->SetEntry(m_group + 1, m_selection - 3, g_renameText, entry.file, entry.icon, entry.userData))
    std::snprintf(m_selected.desc, sizeof m_selected.desc, "%s", g_renameText);
}

LRESULT CALLBACK RenameEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* browser = reinterpret_cast<CGalleryBrowser*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (msg == WM_CONTEXTMENU) return 1;
  if (msg == WM_CHAR && !g_renameAllowed) return 1;
  // Enter is acted on at WM_KEYDOWN below. Its character is dropped here because a single-line
  // edit control would beep at it.
  if (msg == WM_CHAR && wParam == '\r') return 0;
  if (msg == WM_KEYDOWN && wParam == VK_RETURN && g_renameAllowed) {
    // The buffer limits a new name to 31 characters, and GetWindowText cuts off the rest.
    char text[32] = {};
    GetWindowText(hwnd, text, sizeof text);
    std::snprintf(g_renameText, sizeof g_renameText, "%s", text);
    HWND parent = GetParent(hwnd);
    // SendMessage returns only after the message has been handled, so the rename is finished
    // before the focus moves to the parent.
    SendMessage(parent, WM_COMMAND, BM_RENAMED, 0);
    SetFocus(parent);
    return 0;
  }
  // Without a browser pointer or a saved procedure, messages go to the default window procedure.
  WNDPROC own = browser ? browser->m_editProc : nullptr;
  return own ? CallWindowProc(own, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}
