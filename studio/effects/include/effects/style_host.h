// What the style functions need from the main window, the effect host panel and the
// dialogs. The studio defines these beside its main frame; tests define their own.
#pragma once

// The main window's selected Effect entry number (0 while none is selected).
int SelectedEffectEntry();
// Shows the sketch set's preview picture when the effect page and its Advance panel are open.
void ShowSketchPreviewIfOpen(const char* path);
// Shows a newly chosen bump image on the realistic panel with its switch on.
void ShowChosenBumpImage(const char* path);
// The image file dialog titled with text 5366; the chosen path relative to the program
// folder in `path`. 0 when cancelled or when the path does not fit.
int ChooseBumpImageFile(char* path, int size);
// Message 5184 (an effect code the engine refuses) in a box owned by the main window.
void ShowStyleRefusedMessage();
// Entries in the shown group of page `page`'s gallery.
int GetGalleryItemCount(int page);
