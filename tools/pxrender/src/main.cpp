// pxrender: one GenerateImage2 of the studio's default scene with field overrides.
//   pxrender [field=value ...]        run from the program folder (it changes into it)
// Prints the result and the fields the engine writes back. Relative paths in values are
// relative to the folder pxrender was started in.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "record_fields.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"

namespace {

bool IsPathField(const std::string& name) {
  return name.rfind("sz", 0) == 0 || name == "modelPath";
}

std::string ProgramFolder() {
  char path[4096] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--fields") {
    std::fputs(pxrender::FieldNames().c_str(), stdout);
    return 0;
  }
  const std::filesystem::path started = std::filesystem::current_path();
  SetCurrentDirectory(ProgramFolder().c_str());
  const int initialised = Pictor2Initialize();
  ResetImageDesc(1);
  ImageDesc& desc = m_oImageDesc;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const size_t eq = argument.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "pxrender: \"%s\" is not field=value\n", argv[i]);
      return 2;
    }
    const std::string name = argument.substr(0, eq);
    std::string value = argument.substr(eq + 1);
    // Paths the user names from the shell stay where they were meant; studio paths (.\...) are kept.
    if (IsPathField(name) && !value.empty() && value[0] != '.' && value[0] != '/' && value[0] != '\\')
      value = (started / value).string();
    std::string error;
    if (!pxrender::SetField(desc, name, value, error)) {
      std::fprintf(stderr, "pxrender: %s\n", error.c_str());
      return 2;
    }
    if (name == "effectCode") GetStyleInfo2(desc.oSceneDesc.oStyle.effectCode, &desc, 0);
  }
  const int result = GenerateImage2(&desc);
  const int32_t* axes = desc.oSceneDesc.aiAxisPoints;
  std::printf("initialise %d\nresult %d\naiAxisPoints %d,%d %d,%d %d,%d %d,%d\niEngineFrame %d\niOutputBytes %d\n",
              initialised, result, axes[0], axes[1], axes[2], axes[3], axes[4], axes[5], axes[6], axes[7],
              desc.oAnmDesc.iEngineFrame, desc.oOutputDesc.iOutputBytes);
  FreeOutputBuffers();
  Pictor2Shutdown();
  return result ? 0 : 1;
}
