/*
 * Two calls leave only a trace line, while the mode query answers FALSE untraced.
 */
#include "pending/pending_publish.h"
#include "pending_trace.h"

void ShowGifOutputOptions(HWND) { PENDING("()"); }
void WriteWebProject() { PENDING("()"); }

BOOL IsWebProjectMode() { return FALSE; }
