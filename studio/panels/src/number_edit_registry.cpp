// The registry of numeric edit boxes: a doubly linked list appended at the tail. A node leaves
// the list when its box is destroyed, so a window handle reused by a later window never finds
// a dead box's command id.
#include "number_edit_registry.h"
#include "platform/controls.h"

namespace {

NumberEditNode* g_first = nullptr;
NumberEditNode* g_tail = nullptr;

void Unlink(NumberEditNode* node) {
  (node->prev ? node->prev->next : g_first) = node->next;
  (node->next ? node->next->prev : g_tail) = node->prev;
  delete node;
}

}  // namespace

int SubclassNumberEdit(HWND* edit, int commandId, int maxChars) {
  SendMessage(*edit, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
  auto* node = new NumberEditNode{g_tail, *edit, commandId, nullptr, nullptr};
  node->oldProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(*edit, GWLP_WNDPROC));
  (g_tail ? g_tail->next : g_first) = node;
  g_tail = node;
  SetWindowLongPtr(*edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NumberEditProc));
  SetWindowText(*edit, "0");
  return 1;
}

NumberEditNode* FindNumberEdit(HWND edit) {
  for (NumberEditNode* node = g_first; node; node = node->next)
    if (node->edit == edit) return node;
  return nullptr;
}

void FreeNumberEditRegistry() {
  while (g_tail) Unlink(g_tail);
}

int NumberEditCount() {
  int count = 0;
  for (NumberEditNode* node = g_first; node; node = node->next) ++count;
  return count;
}

// Called by NumberEditProc once the box has seen WM_NCDESTROY.
void ForgetNumberEdit(NumberEditNode* node) { Unlink(node); }
