#include <cstring>
#include <new>
#include <string>

#include "imagelib/film.h"
#include "imagelib/vexl.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace glib {
namespace {

// The library's one film and the folder its filter modules come from.
struct Library {
  Library() { ComputeFilterFolder(); }
  ~Library() { delete film; }

  void ComputeFilterFolder() {
    char path[MAX_PATH] = {};
    HMODULE self = nullptr;
    if (GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&Vexlimize), &self))
      GetModuleFileName(self, path, sizeof path);
    std::string folder(path);
    size_t cut = folder.find_last_of("\\/");
    folder = cut == std::string::npos ? std::string() : folder.substr(0, cut);
    filterFolder = folder + "\\bin";
  }

  Film* film = nullptr;
  std::string filterFolder;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// Computed when the library is loaded; the film waits for the first call.
[[gnu::constructor]] void OnProcessAttach() { TheLibrary(); }

void FillOptions(GIFSave& options) {
  options.m_width = 0;
  options.m_height = 0;
  options.m_bitsPerPixel = 8;
  options.m_option1 = 1;
  options.m_xResolution = 0.0;
  options.m_yResolution = 0.0;
  options.m_firstSlide = 0;
  options.m_slideCount = 0xFFFFFFFFu;
  options.m_optionByte1 = 0;
  options.m_optionByte2 = 1;
  options.m_optionByte3 = 0;
  options.m_optionByte4 = 0;
  options.m_option2 = 8;
  options.m_gifByte = 0;
  options.m_colorCount = 256;
  options.m_optimize = 0;
}

// A new empty file in the folder of `path`, so that the result replaces it with one rename.
std::string MakeSiblingTempFile(const char* path) {
  std::string folder(path);
  size_t cut = folder.find_last_of("\\/");
  folder = cut == std::string::npos ? std::string(".") : folder.substr(0, cut ? cut : 1);
  char temp[MAX_PATH] = {};
  if (GetTempFileName(folder.c_str(), "opt", 0, temp) == 0) return {};
  return temp;
}

}  // namespace

Film* VexlFilm() { return TheLibrary().film; }
const char* VexlFilterFolder() { return TheLibrary().filterFolder.c_str(); }

}  // namespace glib

int Vexlimize(char* path, int colours) {
  using namespace glib;
  if (!path || !*path) return 0;
  Library& library = TheLibrary();
  GIFSave options(kGifFormatId);
  FillOptions(options);
  if (!library.film) {
    library.film = new (std::nothrow) Film(library.filterFolder.c_str());
    if (!library.film) return 0;
  }
  if (!library.film->Reload(path, 0)) return 0;
  std::string temp = MakeSiblingTempFile(path);
  if (temp.empty()) return 0;
  options.m_colorCount = colours;
  options.m_optimize = 1;
  if (!library.film->Save(temp.c_str(), &options) || !MoveFileEx(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temp.c_str());
    return 0;
  }
  return 1;
}
