// The one rule for which files deleting a library entry takes with it.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/pictor2.h"
#include "gallery/user_library.h"
#include "platform/files.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "shell/gallery_commands.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kProjectPage = 1;

std::string Full(const char* relative) { return std::string(g_appFolder) + "\\" + relative; }

const char* Relative(const char* path) {
  while (path[0] == '.' && path[1] == '\\') path += 2;
  return path;
}

std::string Terminated(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Whether the open scene's model or background picture is this file of the program folder.
bool SceneUses(const char* relative) {
  const SceneDesc& live = m_oImageDesc.oSceneDesc;
  for (const char* used : {live.szModelPath, live.szBgImagePath}) {
    if (!used[0]) continue;
    if (!strcasecmp(Relative(used), Relative(relative)) || !strcasecmp(used, Full(Relative(relative)).c_str()))
      return true;
  }
  return false;
}

// The model (an object model only) and background a user project brought into the library,
// as the project names them; false when the project cannot be read.
bool ProjectFiles(const char* file, std::vector<std::string>* files) {
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  SceneDesc& s = copy->oSceneDesc;
  std::snprintf(s.szModelPath, sizeof s.szModelPath, "%s", Full(file).c_str());
  s.iRenderFlags |= RENDER_LOAD;
  if (!GenerateImage2(copy.get())) return false;
  std::string model = Terminated(s.szModelPath, sizeof s.szModelPath);
  std::string background = Terminated(s.szBgImagePath, sizeof s.szBgImagePath);
  if (!model.empty() && GetModelKind(model.c_str()) == MODEL_OBJECT) files->push_back(Relative(model.c_str()));
  if (!background.empty()) files->push_back(Relative(background.c_str()));
  return true;
}

}  // namespace

EntryFiles LibraryEntryFiles(int page, int group, int entry, const char* file, const char* icon) {
  EntryFiles result;
  const LibraryFileOwner owner{page, group, entry, page == kProjectPage ? file : nullptr};
  if (file && MayDeleteLibraryFile(file, owner)) {
    std::vector<std::string> brought;
    if (page == kProjectPage) ProjectFiles(file, &brought);
    // A project's files in the open scene keep the project too: the scene still needs them.
    for (const std::string& path : brought) result.inUse = result.inUse || SceneUses(path.c_str());
    for (const std::string& path : brought)
      if (MayDeleteLibraryFile(path.c_str(), owner)) result.files.push_back(path);
    result.files.emplace_back(file);
  }
  if (icon && MayDeleteLibraryFile(icon, LibraryFileOwner{page, group, entry, nullptr})) result.files.emplace_back(icon);
  for (const std::string& path : result.files) result.inUse = result.inUse || SceneUses(path.c_str());
  if (result.inUse) result.files.clear();
  return result;
}

void RemoveLibraryFiles(const std::vector<std::string>& files) {
  for (const std::string& relative : files) {
    const std::string path = Full(relative.c_str());
    SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFile(path.c_str());
  }
}
