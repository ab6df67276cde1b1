// What the save dialog of an output starts with and remembers: the folder by the kind of
// file (images, models, projects), the filter index of stills and projects, and whether it
// asks before replacing the chosen file.
#include <cstring>

#include "platform/files.h"
#include "scene/export_choices.h"
#include "scene/output.h"
#include "scene/scene_globals.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"

namespace {

// The filter: description and pattern pairs, each ending with a NUL, the list with two.
bool FilterNames(const char* filter, const char* pattern) {
  for (const char* part = filter; part && *part; part += std::strlen(part) + 1)
    if (std::strstr(part, pattern)) return true;
  return false;
}

}  // namespace

char* FolderForFilter(const char* filter) {
  if (FilterNames(filter, "*.bmp") || FilterNames(filter, "*.gif") || FilterNames(filter, "*.jpg"))
    return g_imageFolder;
  if (FilterNames(filter, "*.scx") || FilterNames(filter, "*.3ds")) return g_modelFolder;
  return g_projectFolder;
}

void RememberFolder(const char* filter) { GetCurrentDirectory(kFolderSize, FolderForFilter(filter)); }

int InitialFilterIndex(int saveKind) {
  if (saveKind == SAVE_STILL) return g_imageFileType;
  if (saveKind == SAVE_PROJECT) return g_projectFileType;
  return 1;
}

void RememberFilterIndex(int saveKind, int filterIndex) {
  if (saveKind == SAVE_STILL) g_imageFileType = filterIndex;
  else if (saveKind == SAVE_PROJECT) g_projectFileType = filterIndex;
  else if (saveKind == SAVE_PACKED_PROJECT) g_projectFileType = 2;
}

bool SaveDialogAsksOverwrite(int saveKind, const char* filter) {
  if (saveKind != SAVE_FRAMES) return true;
  // Only a numbered series leaves the question to the series check; a single frame or an
  // animated GIF is written at the chosen name.
  const int range = m_oImageDesc.oOutputDesc.iFrameRange;
  bool series = g_frameRangeChoice != FRAMES_CURRENT && (range & 0xffff) != ((range >> 16) & 0xffff) &&
                !FilterNames(filter, "*.gif");
  return !series;
}
