// Checks before the window exists, the temporary work folder and the user folders.
#pragma once

#include "scene/file_routines.h"

#include "records/image_desc.h"

extern char g_tempFolder[256];  // the work folder, ending in a backslash

// 1 to go on; 0 after the "Update DirectX" box when the display stands below DirectX 7.
int CheckDirectX();
// 0 when all 21 required files exist below the folder, else the 1-based number of the first
// missing one.
int CheckSystemFiles(const char* folder);
// The required files in the order they are checked.
extern const char* const kRequiredFiles[21];
// 1 when the screen passes: at least 16 bits per pixel and not both below 800 x 600.
int ScreenPasses(int width, int height, int bitsPerPixel);
int CheckRenderMemory(const ImageDesc* desc);

// Makes the work folder below the system temporary folder, private to the user. A folder
// that is already there is reused only when it is a real folder of this user; else a fresh
// unique one is made.
int CreateTempFolder();
// Removes the work folder this run made with everything in it, never following links.
int DeleteTempFolder();


