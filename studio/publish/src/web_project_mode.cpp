/*
 * Feeds library items into the shared g_webProject object. Starting, deleting and target lookup do
 * nothing while web project mode is off. StartLibraryWebProject only fills the object and names
 * its file; writing is the separate WriteWebProject call. DeleteItemWebProject builds its .vpa
 * path from the item file's base name, so it has to agree with the names chosen at the start.
 */
#include "publish/web_project_mode.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "publish/output_page.h"
#include "publish/web_project_file.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kOutputTemplate = 108;

// Drops the folder before looking for the dot, so a dot in a folder name cannot cut the result:
// "lib.v2\logo.gif" gives "logo". Only the last extension goes, and null gives an empty string.
std::string BaseNameOf(const char* path) {
  std::string name = path ? path : "";
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

BOOL IsWebProjectMode() { return g_webProject.Mode() ? TRUE : FALSE; }

int WriteWebProject(const char* path) { return g_webProject.WriteWebProject(path); }

int WebProjectNameEmpty() { return g_webProject.Name()[0] == '\0'; }

void StartLibraryWebProject(const char* item, int number, int position, const char* picture) {
  if (!g_webProject.Mode()) return;
  g_webProject.Clear();
  VpaGifChunk gif = {};
  CWebProjectFile::InitGifChunk(&gif);
  std::snprintf(gif.kind, sizeof gif.kind, "gif");
  std::snprintf(gif.itemName, sizeof gif.itemName, "%s", item);
  std::snprintf(gif.projectPath, sizeof gif.projectPath, "project\\usr\\%s#%d.vpj", item, number);
  char file[CWebProjectFile::kPathSize];
  // Position -1 puts the number into both file names: item "logo" with number 3 gives logo#3.gif
  // and logo#3.vpa. Other positions give logo.gif and logo.vpa, while projectPath carries the
  // number either way.
  if (position == -1) {
    std::snprintf(gif.picturePath, sizeof gif.picturePath, "WebProject\\%s#%d.gif", item, number);
    std::snprintf(file, sizeof file, "%s\\WebProject\\%s#%d.vpa", g_appFolder, item, number);
  } else {
    std::snprintf(gif.picturePath, sizeof gif.picturePath, "WebProject\\%s.gif", item);
    std::snprintf(file, sizeof file, "%s\\WebProject\\%s.vpa", g_appFolder, item);
  }
  g_webProject.AddChunk(&gif);
  VpaOptionChunk options = {};
  g_webProject.AddChunk(CWebProjectFile::InitOptionChunk(&options));
  g_webProject.UpdateHeader();
  g_webProject.SetName(file);
  g_webProject.SetCopyPaths(picture, gif.picturePath);
}

void DeleteItemWebProject(const char* itemFile) {
  if (!g_webProject.Mode()) return;
  char path[CWebProjectFile::kPathSize + 64];
  std::snprintf(path, sizeof path, "%s\\WebProject\\%s.vpa", g_appFolder, BaseNameOf(itemFile).c_str());
  CWebProjectFile::DeleteWithFiles(path);
}

bool WebProjectTarget(const char* vpaPath, char* project, size_t size) {
  if (!g_webProject.Mode() || !project || size == 0) return false;
  char found[CWebProjectFile::kPathSize] = {};
  CWebProjectFile::ReadProjectPath(vpaPath, found);
  // Returning before the copy leaves the caller's buffer unchanged on failure.
  if (!found[0]) return false;
  std::snprintf(project, size, "%s", found);
  return true;
}

void ShowGifOutputOptions(HWND owner) { ShowResDialog(kOutputTemplate, owner, OutputDialogProc); }
