// Deleting a user library item with the files only it uses.
#include <strings.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/item_paths.h"
#include "gallery/user_library.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kProjectPage = 1;

HWND Owner() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

std::string Full(const char* relative) { return std::string(g_appFolder) + "\\" + relative; }

void RemoveFile(const std::string& path) {
  SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFile(path.c_str());
}

// Paths a project names are relative (".\scenes\usr\a.scx"); the scene's are compared the same way.
bool SamePath(const char* a, const char* b) {
  while (a[0] == '.' && a[1] == '\\') a += 2;
  while (b[0] == '.' && b[1] == '\\') b += 2;
  return strcasecmp(a, b) == 0;
}

std::string Terminated(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

struct ProjectFiles {
  bool loaded = false;
  bool inUse = false;
  std::vector<std::string> files;  // relative, as the project names them
};

// The model (an object model only) and background a user project brought into the library.
ProjectFiles LoadProjectFiles(const char* file) {
  ProjectFiles result;
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  SceneDesc& s = copy->oSceneDesc;
  std::snprintf(s.szModelPath, sizeof s.szModelPath, "%s", Full(file).c_str());
  s.iRenderFlags |= RENDER_LOAD;
  if (!GenerateImage2(copy.get())) return result;
  result.loaded = true;
  const SceneDesc& live = m_oImageDesc.oSceneDesc;
  std::string model = Terminated(s.szModelPath, sizeof s.szModelPath);
  std::string background = Terminated(s.szBgImagePath, sizeof s.szBgImagePath);
  bool objectModel = !model.empty() && GetModelKind(model.c_str()) == MODEL_OBJECT;
  if (objectModel && SamePath(model.c_str(), live.szModelPath)) result.inUse = true;
  if (!background.empty() && SamePath(background.c_str(), live.szBgImagePath)) result.inUse = true;
  if (objectModel) result.files.push_back(model);
  if (!background.empty()) result.files.push_back(background);
  return result;
}

}  // namespace

int DeleteLibraryItem(int page, int group, int entry, const char* file, const char* icon, BOOL refresh,
                      BOOL removeEntry) {
  // Ready-made items are never deleted; neither is anything a path could lead out of the user folders to.
  if (!file || !gallery::IsUserPath(file)) {
    ShowResMessage(Owner(), resources::IDS_READY_MADE_ITEM, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  const LibraryFileOwner owner{page, group, entry, page == kProjectPage ? file : nullptr};
  std::vector<std::string> doomed;
  if (MayDeleteLibraryFile(file, owner)) {
    if (page == kProjectPage) {
      ProjectFiles project = LoadProjectFiles(file);
      if (project.inUse) {
        ShowResMessage(Owner(), resources::IDS_PROJECT_FILES_IN_USE, resources::IDS_CAPTION_SHELL, MB_OK);
        return 0;
      }
      for (const std::string& path : project.files) {
        const char* relative = path.c_str();
        while (relative[0] == '.' && relative[1] == '\\') relative += 2;
        if (MayDeleteLibraryFile(relative, owner)) doomed.push_back(relative);
      }
    }
    doomed.emplace_back(file);
  }
  if (icon && MayDeleteLibraryFile(icon, LibraryFileOwner{page, group, entry, nullptr})) doomed.emplace_back(icon);
  for (const std::string& path : doomed) RemoveFile(Full(path.c_str()));
  CGallery* gallery = page >= 1 && page <= 8 ? g_pGalleries[page] : nullptr;
  if (removeEntry && gallery) gallery->DeleteEntry(group, entry);
  if (refresh && g_pMainFrame) g_pMainFrame->RefreshGallery(page, group, 2, entry);
  return 1;
}
