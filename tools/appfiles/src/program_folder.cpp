#include "program_folder.h"

#include <platform/win32.h>

#include <stdexcept>


namespace appfiles {
namespace {

// Parents before children; the Usr folders take the items users add to the galleries.
const char* const kFolders[] = {
    "System", "System\\Project", "System\\Project\\Usr", "System\\Object", "System\\Object\\Usr",
    "System\\Material", "System\\Material\\Usr", "System\\Background", "System\\Background\\Usr",
    "System\\Light", "System\\Light\\Usr", "System\\Frame2Bk", "System\\PackTemp", "System\\UnPackTemp",
    "System\\estimate", "System\\WebTemp", "Project", "Project\\Usr", "Project\\Custom", "Scenes", "Scenes\\Usr",
    "Material", "Material\\Usr", "Background", "Background\\Usr", "Light", "Light\\Usr", "CntData",
    "CntData\\Frame", "CntData\\EffectPage", "CntData\\Pakvu", "map", "textanim", "Tips", "WebProject", "help",
    // Item and icon folders of the Text, Effect and Animation pages.
    "Effect", "Animation", "System\\textanim", "System\\Effect", "System\\Animation",
};

}  // namespace

void MakeFolders(const std::string& app) {
  for (const char* folder : kFolders) {
    std::string path = app + "\\" + folder;
    if (!CreateDirectory(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot make the folder " + path);
  }
}

}  // namespace appfiles
