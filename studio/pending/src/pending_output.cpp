// The export panel's estimate text, which output calls.
#include "panels/page_objects.h"
#include "pending/pending.h"
#include "pending_trace.h"

int CAdExport::SetEstimateText(int id, const char* text) {
  PENDING("(0x%x, \"%s\")", id, text);
  return 0;
}
