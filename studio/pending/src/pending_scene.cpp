#include "pending/pending.h"
#include "pending_trace.h"

int g_objectDragMode;
int g_playing;
int g_playerActive;
int g_playerFrameCount;
int g_colorPickAction;

void DragObject(int flags, int dx, int dy) { PENDING("(%d, %d, %d)", flags, dx, dy); }
void RotateLightByDrag(int light, ImageDesc*, int dx, int dy) { PENDING("(%d, %d, %d)", light, dx, dy); }
void ShowFrame(int frame, int render) { PENDING("(%d, %d)", frame, render); }
void FreeFrameCache() { PENDING("()"); }
void ClickPlayerButton(const char* name) { PENDING("(\"%s\")", name); }
void FreeOutputScratch() { PENDING("()"); }
void FreeStyleModifiedFlags() { PENDING("()"); }

int PickTransparentColor(int action, int x, int y, float zoom) {
  PENDING("(%d, %d, %d, %f)", action, x, y, zoom);
  return 0;
}

