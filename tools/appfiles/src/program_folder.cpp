#include "program_folder.h"

#include <platform/win32.h>

#include <stdexcept>

#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"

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
};

struct PageGallery {
  int page;
  const char* name;
  const char* description;
};

const PageGallery kPages[] = {
    {1, "Projects", "Whole projects: text, model, materials, lights and background"},
    {2, "Models", "3D models to place in the scene"},
    {3, "Text styles", "Animated text templates"},
    {4, "Materials", "Surfaces for text and models"},
    {5, "Effects", "Rendering styles"},
    {6, "Animations", "Movements over frames"},
    {7, "Backgrounds", "Pictures behind the scene"},
    {8, "Lights", "Light setups"},
};

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

void MakeFolders(const std::string& app) {
  for (const char* folder : kFolders) {
    std::string path = app + "\\" + folder;
    if (!CreateDirectory(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      throw std::runtime_error("cannot make the folder " + path);
  }
}

int WriteMissingGalleries(const std::string& app) {
  int written = 0;
  for (const PageGallery& page : kPages) {
    std::string path = gallery::GalleryFilePath(app, page.page);
    if (Exists(path)) continue;
    CGallery made;
    const int userGroup = 1;
    if (!made.SetInfo(page.name, page.description) || !made.AddGroup("My items", "Items you add", userGroup) ||
        !made.Write(path.c_str()))
      throw std::runtime_error("cannot write the gallery " + path + ": " + made.LastError().message);
    ++written;
  }
  return written;
}

}  // namespace appfiles
