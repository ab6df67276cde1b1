// What the project Advance panel's publish button and the web-project mode call in later
// parts: saving the work to the gallery, the GIF output options and the web project file.
#pragma once

#include "platform/windowing.h"

// 1 when the work was saved as a gallery item.
int SaveToGallery();
// The GIF output options dialog (template 108) owned by `owner`.
void ShowGifOutputOptions(HWND owner);
// Writes the web project file of the last publish.
void WriteWebProject();
// The web-project switch of the studio's web project file object (off unless switched on).
BOOL IsWebProjectMode();
