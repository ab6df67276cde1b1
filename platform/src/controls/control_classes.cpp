// The control classes, registered when platform.so loads so that templates and callers can
// create them by name at once.
#include "button.h"
#include "combo_box.h"
#include "edit_control.h"
#include "list_box.h"
#include "scroll_bar_control.h"
#include "static_control.h"
#include "tooltip.h"

namespace platform::controls {
namespace {

struct ClassEntry {
  const char* name;
  WNDPROC proc;
  UINT style;
  LPCSTR cursor;
};

const ClassEntry kClasses[] = {
    {"BUTTON", ControlProc<Button>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {"EDIT", ControlProc<EditControl>, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM},
    {"STATIC", ControlProc<StaticControl>, CS_PARENTDC, IDC_ARROW},
    {"LISTBOX", ControlProc<ListBox>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {"COMBOBOX", ControlProc<ComboBox>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {"SCROLLBAR", ControlProc<ScrollBarControl>, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW},
    {TOOLTIPS_CLASS, ControlProc<Tooltip>, CS_SAVEBITS, IDC_ARROW},
};

bool RegisterControls() {
  for (const ClassEntry& entry : kClasses) {
    WNDCLASS wc{};
    wc.style = entry.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = entry.proc;
    wc.cbWndExtra = kStateBytes;
    wc.hCursor = LoadCursor(nullptr, entry.cursor);
    wc.lpszClassName = entry.name;
    RegisterClass(&wc);
  }
  return true;
}

const bool kRegistered = RegisterControls();

}  // namespace
}  // namespace platform::controls

extern "C" void InitCommonControls(void) { (void)platform::controls::kRegistered; }

extern "C" BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  (void)platform::controls::kRegistered;
  return init && init->dwSize == sizeof(INITCOMMONCONTROLSEX);
}
