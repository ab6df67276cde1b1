// Callees of the project and gallery commands that later parts build: popup pages, the
// project file dialogs and the animation page's preview switch.
#pragma once

#include "platform/dialogs.h"

// Resets the object Advance panel after a project or model was opened.
void ResetObjectPanel();

