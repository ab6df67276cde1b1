// Menu and dialog templates for the areas that build menus and dialogs.
#include "resource_directory.h"

using namespace platform::resources;

extern "C" {

const MENU_TEMPLATE* LoadMenuTemplate(HINSTANCE instance, LPCSTR name) {
  auto* entry = FindEntry(instance, 4, name);
  return entry ? static_cast<const MENU_TEMPLATE*>(entry->data) : nullptr;
}

const DIALOG_TEMPLATE* LoadDialogTemplate(HINSTANCE instance, LPCSTR name) {
  auto* entry = FindEntry(instance, 5, name);
  return entry ? static_cast<const DIALOG_TEMPLATE*>(entry->data) : nullptr;
}

}  // extern "C"
