// pxrender: one engine call on the studio's default scene with field overrides.
//   pxrender [option ...] [field=value ...]     (it changes into the program folder)
// Options:
//   --out=PATH     write PATH, of the kind its name asks for as the studio decides it
//                  (.bmp, .jpg/.jpeg, .png, anything else GIF)
//   --range=A-B    output frames A..B (0-based): one animated GIF, or PATH's series
//                  baseNNN.ext for BMP, JPG and PNG
//   --cache        fill the preview player's frame cache first and write the range from it
//                  (sides at most 256), as the studio does for small pictures
//   --drag         the drag render (PT2Drag) instead of GenerateImage2; with --out the
//                  dragged content is written as a picture
//   --fields       list the field names
// Prints the result and the fields the engine writes back. Relative paths in values are
// relative to the folder pxrender was started in.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/pictor2.h"
#include "imaging/image.h"
#include "output_options.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/ptr32.h"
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

struct Options {
  std::string out;
  std::string range;
  bool cache = false;
  bool drag = false;
};

// Takes an option; false when `argument` is none.
bool TakeOption(const std::string& argument, Options& options) {
  auto value = [&](const char* prefix, std::string& to) {
    if (argument.rfind(prefix, 0) != 0) return false;
    to = argument.substr(std::char_traits<char>::length(prefix));
    return true;
  };
  if (argument == "--cache") return options.cache = true;
  if (argument == "--drag") return options.drag = true;
  return value("--out=", options.out) || value("--range=", options.range);
}

// The dragged content as a picture at `path`.
bool WriteContent(const ImageDesc& desc, const std::string& path) {
  const SceneDesc& s = desc.oSceneDesc;
  const auto* canvas = static_cast<const uint8_t*>(Ptr32Get(s.pOutBuffer.handle));
  std::vector<uint8_t> content(static_cast<size_t>(s.iRenderWidth) * s.iRenderHeight * 3);
  for (int y = 0; y < s.iRenderHeight; ++y) {
    for (int x = 0; x < s.iRenderWidth; ++x) {
      const uint8_t* p = canvas + ((static_cast<size_t>(y) + s.iOffsetY) * s.iWidth + x + s.iOffsetX) * 4;
      std::copy_n(p, 3, &content[(static_cast<size_t>(y) * s.iRenderWidth + x) * 3]);
    }
  }
  imaging::Image* image = imaging::CreateImage(s.iRenderWidth, s.iRenderHeight, "BGR", content.data());
  const bool ok = image && imaging::WriteImage(image, path.c_str());
  imaging::DestroyImages(image);
  return ok;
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
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (TakeOption(argument, options)) continue;
    const size_t eq = argument.find('=');
    if (eq == std::string::npos || argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "pxrender: \"%s\" is neither an option nor field=value\n", argv[i]);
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
  if (!options.out.empty()) options.out = (started / options.out).string();
  if ((options.cache || !options.range.empty()) && (options.out.empty() || options.drag)) {
    std::fprintf(stderr, "pxrender: --range and --cache need --out and no --drag\n");
    return 2;
  }
  std::string error;
  if (!options.out.empty() && !options.drag && !pxrender::SetOutput(desc, options.out, options.range, options.cache, error)) {
    std::fprintf(stderr, "pxrender: %s\n", error.c_str());
    return 2;
  }

  pxrender::FrameCache cache;
  if (options.cache && !cache.Fill(desc)) {
    std::fprintf(stderr, "pxrender: the frame cache cannot be filled\n");
    return 1;
  }
  int result;
  if (options.drag) {
    result = PT2Drag(&desc, nullptr);
    if (result && !options.out.empty() && !WriteContent(desc, options.out)) {
      std::fprintf(stderr, "pxrender: %s cannot be written: %s\n", options.out.c_str(), imaging::LastError());
      result = 0;
    }
    ReleaseDirectXRender();
  } else {
    result = GenerateImage2(&desc);
  }
  const int32_t* axes = desc.oSceneDesc.aiAxisPoints;
  std::printf("initialise %d\nresult %d\naiAxisPoints %d,%d %d,%d %d,%d %d,%d\niEngineFrame %d\niOutputBytes %d\n",
              initialised, result, axes[0], axes[1], axes[2], axes[3], axes[4], axes[5], axes[6], axes[7],
              desc.oAnmDesc.iEngineFrame, desc.oOutputDesc.iOutputBytes);
  if (options.cache) std::printf("cachedFrames %d\n", cache.rendered());
  FreeOutputBuffers();
  Pictor2Shutdown();
  return result ? 0 : 1;
}
