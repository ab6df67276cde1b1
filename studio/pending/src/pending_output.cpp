// The composer, which output calls.
#include "composer/tessel.h"
#include "panels/page_objects.h"
#include "pending/pending.h"
#include "pending_trace.h"

imaging::Image* IPComposer(ComposerDesc* desc) {
  PENDING("(0x%x)", desc ? desc->iFlags : 0);
  return nullptr;
}
void IPComposerBreak(int stop) { PENDING("(%d)", stop); }
// Until the composer exists every composition fails.
int IPComposerGetLastError(void) {
  PENDING("()");
  return 0xff;
}
void IPComposerSetProgressCallback(ComposerProgressCallback) { PENDING("()"); }
