// Page objects, gallery browsers, the drop target and the style helpers. The objects are
// not made yet (their pointers stay null and every caller checks), so these bodies only
// answer for the link.
#include "effects/ad_effect.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "pending_trace.h"

CGallery* g_pGalleries[9];


