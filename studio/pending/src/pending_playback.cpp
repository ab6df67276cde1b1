#include "pending/pending.h"
#include "pending_trace.h"

// Until the popup pages are hosted: the material part answers OK with the current choice,
// the sketch set cancel.
int ShowPopupPage(PopupPage page) {
  PENDING("(%d)", static_cast<int>(page));
  return page == PopupPage::MaterialApply ? 1 : 0;
}
