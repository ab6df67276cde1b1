// Checks on the files a scene names; each shows its own message (caption 5157) and answers
// whether the file may be used.
#pragma once

extern int g_bgImageFound;  // the last background picture test found the file
int IsBackgroundImageFound();  // g_bgImageFound

// A box with text `textId` and the scene caption, owned by the main window. Always 0.
int ShowSceneMessage(int textId);
// A box with text `textId`, a blank and `number`, the scene caption. Always 0.
int ShowSceneMessageNumber(int textId, long number);

int IsModelFileUsable(const char* path);      // exists and the engine takes it, else 5164
int RequireFile(const char* path);            // exists, else 5165
int RequireBackgroundFile(const char* path);  // exists, else 5167; sets g_bgImageFound
int IsImageReadable(const char* path);        // "" or a picture ImageMagick reads, else 5179
int IsMapImageReadable(const char* path);     // the same with 5323
