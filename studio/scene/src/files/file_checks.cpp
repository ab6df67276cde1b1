/*
 * Tests files before the scene uses them and tells the user when one is refused. Failed checks
 * return through ShowSceneMessage, which shows a box and gives 0, so a caller can return that
 * result as its own failure without a second message.
 */
#include "scene/file_checks.h"

#include <cstdio>

#include "engine/pictor2.h"
#include "imaging/image.h"
#include "platform/dialogs.h"
#include "scene/file_routines.h"
#include "scene/image_routines.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

int g_bgImageFound;

namespace {

HWND MainWindow() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

// An empty path passes, because a scene need not have a picture. Otherwise the picture is really
// read, then freed at once, so a file that exists but can't be decoded is refused too.
int ImageReadable(const char* path, int message) {
  if (!path[0]) return 1;
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return ShowSceneMessage(message);
  FreeImage(image);
  return 1;
}

}  // namespace

int ShowSceneMessage(int textId) {
  ShowResMessage(MainWindow(), textId, resources::IDS_CAPTION_SCENE, MB_OK);
  return 0;
}

int ShowSceneMessageNumber(int textId, long number) {
  char text[320];
  std::snprintf(text, sizeof text, "%s %ld", GetResString(textId), number);
  char caption[64];
  LoadResString(resources::IDS_CAPTION_SCENE, caption, sizeof caption);
  MessageBox(MainWindow(), text, caption, MB_OK);
  return 0;
}

int IsModelFileUsable(const char* path) {
  if (path[0] && FileExists(path) && IsValidModel(path)) return 1;
  return ShowSceneMessage(resources::IDS_MODEL_NOT_VALID);
}

int RequireFile(const char* path) {
  if (path[0] && FileExists(path)) return 1;
  return ShowSceneMessage(resources::IDS_MODEL_FILE_MISSING);
}

int IsBackgroundImageFound() { return g_bgImageFound; }

// The outcome is stored before the message appears, and IsBackgroundImageFound reports it until
// the next call here.
int RequireBackgroundFile(const char* path) {
  g_bgImageFound = path[0] && FileExists(path) ? 1 : 0;
  return g_bgImageFound ? 1 : ShowSceneMessage(resources::IDS_BACKGROUND_MISSING);
}

int IsImageReadable(const char* path) { return ImageReadable(path, resources::IDS_PICTURE_UNREADABLE); }

int IsMapImageReadable(const char* path) { return ImageReadable(path, resources::IDS_MAP_UNREADABLE); }
