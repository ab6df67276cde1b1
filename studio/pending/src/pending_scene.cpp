#include "pending/pending.h"
#include "pending_trace.h"



int PickTransparentColor(int action, int x, int y, float zoom) {
  PENDING("(%d, %d, %d, %f)", action, x, y, zoom);
  return 0;
}

