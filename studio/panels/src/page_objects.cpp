// The page objects the studio makes at start (their windows come later, CreateAllPages).
#include "panels/page_objects.h"

void ConstructPageObjects() {
  g_pAd1 = new CAd1;
  g_pAdObject = new CAdObject;
}
