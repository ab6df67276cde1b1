#include "gallery/user_library.h"
#include "pending/pending_gallery.h"
#include "pending_trace.h"

int WriteWebProject(const char* path) {
  PENDING("(\"%s\")", path ? path : "");
  return 0;
}


