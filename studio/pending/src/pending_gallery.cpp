#include "gallery/user_library.h"
#include "pending/pending_gallery.h"
#include "pending_trace.h"

int WriteWebProject(const char* path) {
  PENDING("(\"%s\")", path ? path : "");
  return 0;
}

void ResetObjectPanel() { PENDING("()"); }

int DeleteLibraryItem(int page, int group, int entry, const char* file, const char* icon, BOOL refresh,
                      BOOL removeEntry) {
  PENDING("(%d, %d, %d, \"%s\", \"%s\", %d, %d)", page, group, entry, file, icon, refresh, removeEntry);
  return 0;
}

