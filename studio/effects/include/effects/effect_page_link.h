// Making the effect page's host panel and handing its setters to the scene code.
#pragma once

// Makes g_pAdEffect (its window comes with the other pages) and registers the page's setters.
void ConstructEffectPage();
// The entry of the shown Effect group whose style has the scene's effect code, or -1 (with
// message 5184).
int FindGalleryStyleEntry();
