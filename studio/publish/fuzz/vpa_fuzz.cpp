// libFuzzer: a web project file of any bytes gives a project path that fits its buffer, and
// deleting it with its files removes only plain names inside the WebProject folder: a file
// beside that folder, one above the program folder and one it holds but no chunk names stay.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzzsupport/scratch_folder.h"
#include "publish/web_project_file.h"
#include "shell/messages.h"

namespace fs = std::filesystem;

// The studio's debug output, which lives with the rest of its shell.
void DebugTrace(const char*, ...) {}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::create_directories(fuzzsupport::ScratchFolder() / "app");
  if (chdir((fuzzsupport::ScratchFolder() / "app").c_str()) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path app = fuzzsupport::ScratchFolder() / "app";
  fs::remove_all(app / "WebProject");
  fs::create_directories(app / "WebProject");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzsupport::WriteScratchFile("app/WebProject/item.vpa", bytes);
  for (const char* name : {"app/WebProject/a.gif", "app/WebProject/kept.bmp", "app/beside.gif", "above.gif"}) {
    fuzzsupport::WriteScratchFile(name, "x");
  }

  char project[CWebProjectFile::kPathSize + 16];
  std::memset(project, 0x7F, sizeof project);
  project[0] = '\0';
  CWebProjectFile::ReadProjectPath(".\\WebProject\\item.vpa", project);
  if (strnlen(project, CWebProjectFile::kPathSize) >= static_cast<size_t>(CWebProjectFile::kPathSize)) __builtin_trap();
  if (project[CWebProjectFile::kPathSize] != 0x7F) __builtin_trap();

  CWebProjectFile::DeleteWithFiles(".\\WebProject\\item.vpa");
  if (!fs::exists(app / "beside.gif") || !fs::exists(fuzzsupport::ScratchFolder() / "above.gif")) __builtin_trap();
  // A file the input does not name (in any case) is never deleted.
  std::string lower(bytes);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("kept.bmp") == std::string::npos && !fs::exists(app / "WebProject" / "kept.bmp")) __builtin_trap();
  return 0;
}
