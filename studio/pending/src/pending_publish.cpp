#include "pending/pending_publish.h"
#include "pending_trace.h"

int SaveToGallery() {
  PENDING("()");
  return 0;
}

void ShowGifOutputOptions(HWND) { PENDING("()"); }
void WriteWebProject() { PENDING("()"); }

BOOL IsWebProjectMode() { return FALSE; }
