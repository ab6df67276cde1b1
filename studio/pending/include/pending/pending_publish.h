// What the project Advance panel's publish button and the web-project mode call: saving the
// work to the gallery, the GIF output options and the web project file.
#pragma once

#include "platform/windowing.h"
#include "publish/web_project_mode.h"

// 1 when the work was saved as a gallery item.
int SaveToGallery();
