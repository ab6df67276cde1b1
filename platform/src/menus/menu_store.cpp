// Menu handles and their items, process-wide under one lock.
#include "menu_store.h"

#include <cstring>
#include <functional>
#include <map>
#include <mutex>

using platform::menus::MenuItem;

namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct Menus {
  std::recursive_mutex lock;
  std::map<HMENU, std::vector<MenuItem>> menus;
  uintptr_t next = 0x4D0000;  // handles never reused within the process
};

Menus& All() {
  static auto* all = new Menus;
  return *all;
}

HMENU NewMenu() {
  Menus& all = All();
  std::lock_guard guard(all.lock);
  auto handle = reinterpret_cast<HMENU>(all.next++);
  all.menus[handle];
  return handle;
}

std::vector<MenuItem>* Items(HMENU menu) {
  auto found = All().menus.find(menu);
  if (found != All().menus.end()) return &found->second;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

// The item named by command (searching popups too) or by position; its list and index.
MenuItem* Locate(HMENU menu, UINT item, UINT flags, std::vector<MenuItem>** list = nullptr, size_t* index = nullptr) {
  std::vector<MenuItem>* items = Items(menu);
  if (!items) return nullptr;
  for (size_t i = 0; i < items->size(); ++i) {
    MenuItem& it = (*items)[i];
    bool match = (flags & MF_BYPOSITION) ? i == item : (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item);
    if (match) {
      if (list) *list = items;
      if (index) *index = i;
      return &it;
    }
    if (!(flags & MF_BYPOSITION) && it.popup)
      if (MenuItem* inner = Locate(it.popup, item, flags, list, index)) return inner;
  }
  return nullptr;
}

bool Fill(MenuItem& item, UINT flags, UINT_PTR id, LPCSTR text) {
  item.flags = flags & ~(MF_BYPOSITION | MF_END);
  item.popup = nullptr;
  item.id = id;
  item.text.clear();
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(id);
    if (!Items(item.popup)) return false;
    item.id = 0;
  }
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) item.text = text;
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) item.id = id;
  return true;
}

void Destroy(HMENU menu) {
  auto found = All().menus.find(menu);
  if (found == All().menus.end()) return;
  std::vector<MenuItem> items = std::move(found->second);
  All().menus.erase(found);
  for (const MenuItem& item : items)
    if (item.popup) Destroy(item.popup);
}

UINT StateOf(const MenuItem& item) {
  UINT state = item.flags & (kStateBits | MF_SEPARATOR | MF_POPUP);
  if (item.popup) {
    auto* inner = Items(item.popup);
    state |= static_cast<UINT>(inner ? inner->size() : 0) << 8;
  }
  return state;
}

// Builds one level of a template; `at` moves past the level's items.
bool Build(HMENU menu, const MENU_TEMPLATE& tpl, DWORD& at) {
  while (at < tpl.count) {
    const MENU_TEMPLATE_ITEM& t = tpl.items[at++];
    UINT_PTR id = t.id;
    if (t.flags & MF_POPUP) {
      HMENU popup = CreatePopupMenu();
      if (!Build(popup, tpl, at)) return false;
      id = reinterpret_cast<UINT_PTR>(popup);
    }
    if (!AppendMenu(menu, t.flags & ~MF_END, id, t.text)) return false;
    if (t.flags & MF_END) return true;
  }
  return tpl.count == 0;  // a level must end with MF_END
}

}  // namespace

namespace platform::menus {

bool ItemsOf(HMENU menu, std::vector<MenuItem>& items) {
  std::lock_guard guard(All().lock);
  std::vector<MenuItem>* found = Items(menu);
  if (!found) return false;
  items = *found;
  return true;
}

}  // namespace platform::menus

extern "C" {

HMENU CreateMenu(void) { return NewMenu(); }
HMENU CreatePopupMenu(void) { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard guard(All().lock);
  if (!Items(menu)) return FALSE;
  Destroy(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard guard(All().lock);
  return All().menus.count(menu) != 0;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  std::lock_guard guard(All().lock);
  std::vector<MenuItem>* items = Items(menu);
  if (!items) return FALSE;
  MenuItem item;
  if (!Fill(item, flags, idNewItem, newItem)) return FALSE;
  std::vector<MenuItem>* list = items;
  size_t index = items->size();
  if (position != static_cast<UINT>(-1) && !Locate(menu, position, flags, &list, &index)) {
    list = items;  // an unknown position appends, as Win32 does
    index = items->size();
  }
  list->insert(list->begin() + static_cast<long>(index), item);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idNewItem, newItem);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  std::lock_guard guard(All().lock);
  MenuItem* item = Locate(menu, position, flags);
  if (!item) return FALSE;
  MenuItem changed;
  if (!Fill(changed, flags, idNewItem, newItem)) return FALSE;
  *item = changed;
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard guard(All().lock);
  std::vector<MenuItem>* list = nullptr;
  size_t index = 0;
  if (!Locate(menu, position, flags, &list, &index)) return FALSE;
  list->erase(list->begin() + static_cast<long>(index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard guard(All().lock);
  MenuItem* item = Locate(menu, position, flags);
  if (!item) return FALSE;
  HMENU popup = item->popup;
  RemoveMenu(menu, position, flags);
  if (popup) Destroy(popup);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  std::lock_guard guard(All().lock);
  MenuItem* found = Locate(menu, item, check);
  if (!found) return static_cast<DWORD>(-1);
  DWORD old = found->flags & MF_CHECKED;
  found->flags = (found->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  std::lock_guard guard(All().lock);
  MenuItem* found = Locate(menu, item, enable);
  if (!found) return -1;
  BOOL old = static_cast<BOOL>(found->flags & (MF_GRAYED | MF_DISABLED));
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(All().lock);
  MenuItem* found = Locate(menu, item, flags);
  return found ? StateOf(*found) : static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard guard(All().lock);
  std::vector<MenuItem>* items = Items(menu);
  return items ? static_cast<int>(items->size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard guard(All().lock);
  MenuItem* item = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return !item || item->popup ? static_cast<UINT>(-1) : static_cast<UINT>(item->id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard guard(All().lock);
  MenuItem* item = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  std::lock_guard guard(All().lock);
  MenuItem* found = Locate(menu, item, flags);
  if (!found) return 0;
  int length = static_cast<int>(found->text.size());
  if (!text || maxCount <= 0) return length;
  int copied = std::min(length, maxCount - 1);
  std::memcpy(text, found->text.data(), static_cast<size_t>(copied));
  text[copied] = '\0';
  return copied;
}

HMENU LoadMenuIndirect(const MENU_TEMPLATE* tpl) {
  if (!tpl || (tpl->count && !tpl->items)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HMENU menu = CreateMenu();
  DWORD at = 0;
  if (!Build(menu, *tpl, at)) {
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return menu;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  const MENU_TEMPLATE* tpl = LoadMenuTemplate(instance, name);
  return tpl ? LoadMenuIndirect(tpl) : nullptr;
}

}  // extern "C"
