#include "gallery/user_library.h"

CGallery* g_pGalleries[9];
