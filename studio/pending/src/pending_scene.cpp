#include "pending/pending.h"
#include "pending_trace.h"
#include "scene/page_sync.h"

int g_objectDragMode;
int g_playing;
int g_playerActive;
int g_playerFrameCount;
int g_colorPickAction;

int OpenFileByKind(int kind, const char* folder, const char* file) {
  PENDING("(%d, \"%s\", \"%s\")", kind, folder, file);
  return 0;
}

void GetBaseName(char* out, const char* path) {
  PENDING("(\"%s\")", path);
  out[0] = '\0';
}

int UnpackProject(const char* packedPath) {
  PENDING("(\"%s\")", packedPath);
  return 0;
}

int NextLibraryNumber(const char* pattern) {
  PENDING("(\"%s\")", pattern);
  return 0;
}

void StoreUndoSlot(int slot, const ImageDesc*) { PENDING("(%d)", slot); }
void PushUndoState(const ImageDesc*) { PENDING("()"); }
void DragObject(int flags, int dx, int dy) { PENDING("(%d, %d, %d)", flags, dx, dy); }
void RotateLightByDrag(int light, ImageDesc*, int dx, int dy) { PENDING("(%d, %d, %d)", light, dx, dy); }
void ShowImageSizeText() { PENDING("()"); }
void SyncLightPage() { PENDING("()"); }
void ShowFrame(int frame, int render) { PENDING("(%d, %d)", frame, render); }
void FreeFrameCache() { PENDING("()"); }
void ClickPlayerButton(const char* name) { PENDING("(\"%s\")", name); }
void FreeOutputScratch() { PENDING("()"); }

int PickTransparentColor(int action, int x, int y, float zoom) {
  PENDING("(%d, %d, %d, %f)", action, x, y, zoom);
  return 0;
}

void SyncPageFromDesc(int page, int how) { PENDING("(%d, %d)", page, how); }
