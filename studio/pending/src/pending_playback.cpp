#include "pending/pending.h"
#include "pending_trace.h"

int ApplyMaterial(int apply, int withUndo, int ask) {
  PENDING("(%d, %d, %d)", apply, withUndo, ask);
  return 1;
}


void ResetLight() { PENDING("()"); }
void RestoreSavedLight() { PENDING("()"); }
