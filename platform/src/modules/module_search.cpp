#include "modules/module_search.h"

#include <unistd.h>

#include <strings.h>

#include "modules/module_table.h"
#include "platform/files.h"

namespace platform {
namespace {

bool HasFolder(const std::string& name) { return name.find_first_of("/\\") != std::string::npos; }

// The extension of the last path component, with its dot ("" when there is none).
std::string ExtensionOf(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return name.substr(dot);
}

bool IsFile(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

std::vector<std::string> ModuleFileCandidates(const std::string& name) {
  if (!name.empty() && name.back() == '.') return {name.substr(0, name.size() - 1)};
  const std::string extension = ExtensionOf(name);
  if (extension.empty()) return {name + ".so"};
  if (strcasecmp(extension.c_str(), ".dll") == 0)
    return {name, name.substr(0, name.size() - extension.size()) + ".so"};
  return {name};
}

std::vector<std::string> ModuleSearchPaths(const std::string& name) {
  std::vector<std::string> folders;
  if (!HasFolder(name)) {
    folders.push_back(ProgramFolder() + "/");
    char current[4096];
    if (getcwd(current, sizeof(current)) && ProgramFolder() != current) folders.push_back(std::string(current) + "/");
  } else {
    folders.push_back("");
  }
  std::vector<std::string> paths;
  for (const std::string& folder : folders)
    for (const std::string& candidate : ModuleFileCandidates(name)) {
      std::string path = HostPath((folder + candidate).c_str());
      if (IsFile(path)) paths.push_back(path);
    }
  return paths;
}

}  // namespace platform
