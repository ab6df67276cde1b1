// Project files, which output calls.
#include "panels/page_objects.h"
#include "pending/pending.h"
#include "pending_trace.h"

int WriteProjectFile(const char* path, int a, int b, int c) {
  PENDING("(\"%s\", %d, %d, %d)", path, a, b, c);
  return 0;
}

int PackProject(const char* path) {
  PENDING("(\"%s\")", path);
  return 0;
}

int CAdExport::SetEstimateText(int id, const char* text) {
  PENDING("(0x%x, \"%s\")", id, text);
  return 0;
}
