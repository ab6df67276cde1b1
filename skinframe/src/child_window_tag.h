// The user data of every hit and picture window: which object and child it belongs to.
#pragma once

#include <platform/windowing.h>

class CContent;

#define CNT_TAG_MARKER 0xCD80

struct ChildWindowTag {
  CContent* owner;
  SHORT index;
  WORD marker;
};

static_assert(offsetof(ChildWindowTag, index) == sizeof(CContent*) &&
                  offsetof(ChildWindowTag, marker) == sizeof(CContent*) + 2,
              "ChildWindowTag field order");

// Attaches a fresh tag; false when it cannot be allocated.
bool AttachChildTag(HWND wnd, CContent* owner, int index);
// The window's tag when it carries the marker, else NULL.
ChildWindowTag* ChildTagOf(HWND wnd);
// Frees the tag of a window being destroyed and clears its user data.
void FreeChildTag(HWND wnd);
