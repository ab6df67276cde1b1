// Connects the animation and background pages to the page sync (g_pageSetters).
#pragma once

void RegisterAnimationBackgroundSetters();
