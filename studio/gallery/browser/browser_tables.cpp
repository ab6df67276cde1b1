#include "browser_support.h"
#include "resources/string_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_globals.h"

namespace gallery {

namespace {

struct PageCommands {
  int remove;
  int apply;
  int tip;
};

// By PageId 0..8; the text page has its own browser.
const PageCommands kPages[] = {
    {0, 0, 0},
    {0x1000040f, 0x10000410, resources::IDS_TIP_PROJECT_CATEGORIES},
    {0x10000419, 0x1000041a, resources::IDS_TIP_OBJECT_CATEGORIES},
    {0, 0, 0},
    {0x10000431, 0x10000430, resources::IDS_TIP_MATERIAL_CATEGORIES},
    {0, 0x10000482, 0},
    {0, 0x100004ec, resources::IDS_TIP_ANIMATION_CATEGORIES},
    {0x100004f5, 0x100004f6, resources::IDS_TIP_BACKGROUND_CATEGORIES},
    {0x10000504, 0x10000506, resources::IDS_TIP_LIGHT_CATEGORIES},
};

const PageCommands& Page(int page) {
  return page >= 1 && page <= 8 ? kPages[page] : kPages[0];
}

}  // namespace

int RemoveCommand(int page) { return Page(page).remove; }
int ApplyCommand(int page) { return Page(page).apply; }
int CategoryTip(int page) { return Page(page).tip; }

void CloseMainDropDowns() {
  if (g_pMainFrame) g_pMainFrame->CloseDropDowns();
}

}  // namespace gallery
