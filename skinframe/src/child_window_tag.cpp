#include "child_window_tag.h"

#include <cstdlib>

bool AttachChildTag(HWND wnd, CContent* owner, int index) {
  auto* tag = static_cast<ChildWindowTag*>(calloc(1, sizeof(ChildWindowTag)));
  if (!tag) return false;
  *tag = {owner, static_cast<SHORT>(index), CNT_TAG_MARKER};
  SetWindowLongPtr(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tag));
  return true;
}

ChildWindowTag* ChildTagOf(HWND wnd) {
  auto* tag = reinterpret_cast<ChildWindowTag*>(GetWindowLongPtr(wnd, GWLP_USERDATA));
  return tag && tag->marker == CNT_TAG_MARKER ? tag : nullptr;
}

void FreeChildTag(HWND wnd) {
  if (ChildWindowTag* tag = ChildTagOf(wnd)) free(tag);
  SetWindowLongPtr(wnd, GWLP_USERDATA, 0);
}
