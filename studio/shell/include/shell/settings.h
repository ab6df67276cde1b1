// The settings file q7l2.ini and the product values under HKEY_LOCAL_MACHINE.
#pragma once

#include "shell/shell_globals.h"

extern char g_imageFolder[kFolderSize];
extern char g_modelFolder[kFolderSize];
extern char g_projectFolder[kFolderSize];
extern int g_imageFileType;    // 1..4
extern int g_projectFileType;  // 1..2
extern int g_modelFileType;    // 1..3
extern char g_productKey[256];
extern char g_sharedKey[256];

// [Parameter] and [Settings] into the scene and the file-type globals.
void LoadSettings(const char* iniPath);
// Frees the scene's buffers, writes [Parameter] and [Settings], shuts the engine down.
int SaveSettings(const char* iniPath);
// [SavePath] into the three folder globals; empty values take the program folder.
// 0 when a stored folder does not fit its buffer (it is then left at the default).
void ReadSavedFolders(const char* iniPath, const char* appFolder);
// The product and shared key paths from texts 5209, 5210 and 5409; 0 when they do not fit.
int BuildProductKeys();

void ReadProductRegValue(const char* name, char* buffer, int size);
void WriteProductRegValue(const char* name, const char* text);
int ReadOnOffFlag(const char* name);
int IsUpdateCheckOn();
