/*
 * Decides whether the studio may start, by testing the DirectX version, the installed files and
 * the screen. CheckDirectX shows its own message, while the file and screen checks only return a
 * result for the caller to report.
 */
#include "shell/startup_checks.h"

#include <cstdio>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "shell/messages.h"
#include "shell/text_ids.h"

// The order matters: a file's one-based position is the number shown to the user, so a missing
// px.ini is reported as 17.
const char* const kRequiredFiles[21] = {
    "System\\project.cfg",    "System\\background.cfg",    "System\\object.cfg",       "System\\text.cfg",
    "System\\material.cfg",   "System\\effect.cfg",        "System\\animation.cfg",    "System\\light.cfg",
    "System\\sphere.scx",     "System\\Light-logo.scx",    "System\\textW_Custom.SCX", "System\\ThumbMatBk.bmp",
    "System\\ThumbObjBk.bmp", "System\\Coordinate.gif",    "System\\Line.gif",         "System\\Text_type.gif",
    "px.ini",                 "Inkline_par.ini",           "Lustre_par.ini",           "map\\bump01.bmp",
    "System\\light.scx",
};

namespace {
constexpr DWORD kDirectX7 = 0x700;
}

int CheckDirectX() {
  DWORD version = 0;
  DWORD platformId = 0;
  PlatformDirectXVersion(&version, &platformId);
  if (version >= kDirectX7) return 1;
  MessageBox(nullptr, GetResString(resources::IDS_GRAPHICS_TOO_OLD), "Update DirectX", MB_OK | MB_ICONERROR);
  return 0;
}

// Stops at the first file that cannot be found and returns its number; 0 means all are present.
int CheckSystemFiles(const char* folder) {
  int number = 0;
  for (const char* name : kRequiredFiles) {
    ++number;
    char path[512];
    std::snprintf(path, sizeof path, "%s\\%s", folder, name);
    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile(path, &found);
    if (find == INVALID_HANDLE_VALUE) return number;
    FindClose(find);
  }
  return 0;
}

// Size refuses a screen only when both sides are too small, so 800 by 480 passes at 16 bits and
// 640 by 480 does not.
int ScreenPasses(int width, int height, int bitsPerPixel) {
  return bitsPerPixel >= 16 && !(width < 800 && height < 600);
}

int CheckRenderMemory(const ImageDesc*) { return 1; }
