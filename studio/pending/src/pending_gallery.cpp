/*
 * Leaves one trace line for a panel reset and changes no state.
 */
#include "gallery/user_library.h"
#include "pending/pending_gallery.h"
#include "pending_trace.h"

void ResetObjectPanel() { PENDING("()"); }

