// Callees of the project and gallery commands that later parts build: popup pages, the
// project file dialogs and the animation page's preview switch.
#pragma once

#include "platform/dialogs.h"

// The project's web file beside a project kept in the gallery.
int WriteWebProject(const char* path);

