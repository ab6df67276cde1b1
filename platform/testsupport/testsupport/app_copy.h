// A private copy of the program folder (LUMORA_APP_DIR): the generated data copied (the studio writes below
// it), the programs and libraries linked. Lives as long as the object.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "testsupport/temp_dir.h"

namespace testsupport {

class AppCopy {
 public:
  AppCopy() {
    namespace fs = std::filesystem;
    const fs::path app = LUMORA_APP_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(app)) {
      fs::path target = dir_.path() / entry.path().filename();
      std::string ext = entry.path().extension().string();
      if (entry.is_directory() && entry.path().filename() != "bin")
        fs::copy(entry.path(), target, fs::copy_options::recursive);
      else if (ext == ".ini" || ext == ".txt")
        fs::copy_file(entry.path(), target);
      else
        fs::create_symlink(entry.path(), target);
    }
  }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::string str() const { return dir_.str(); }
  // Replaces a link to the built program by a copy, so that the program finds this folder.
  void CopyProgram(const std::string& name) const {
    namespace fs = std::filesystem;
    fs::remove(dir_.path() / name);
    fs::copy_file(fs::path(LUMORA_APP_DIR) / name, dir_.path() / name);
  }

 private:
  TempDir dir_;
};

}  // namespace testsupport
