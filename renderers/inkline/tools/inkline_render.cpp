// inkline_render: renders a test scene through inkline.pxr and writes every read-back as PNG.
//
//   inkline_render [options] OUT_PREFIX       one render: OUT_PREFIX-color.png, -background.png,
//                                             -depth.png and -mask.png (grey), and with
//                                             anti-aliasing -raw-color.png and -raw-mask.png
//   inkline_render --golden FOLDER            writes the golden images of the test table
//                                             (the colour read of each case)
//
// Options: --cube | --text TEXT, --style N, --size WxH, --aa N, --set NAME=VALUE (VALUE an int,
// 0x hex, or a float with a point, passed as its bits), --background FILE, --place N,
// --tiles MxN, --clip WxH, --color R,G,B, --eye X,Y,Z, --target X,Y,Z, --fov DEG,
// --light1 X,Y,Z, --light2 X,Y,Z, --axes L (prints the eight axis coordinates),
// --translucent, --plugin PATH (default: inkline.pxr beside this program), --lustre (the
// material renderer lustre.pxr beside this program; its styles are 0..7).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "imaging/image.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "renderer_common/param_value.h"
#include "test_scenes/render_case.h"

namespace fs = std::filesystem;
using namespace testscenes;

namespace {

struct Options {
  RenderRequest request;
  std::string prefix, golden, plugin;
};

int Usage(const char* why) {
  std::fprintf(stderr, "inkline_render: %s\n", why);
  std::fprintf(stderr,
               "usage: inkline_render [--cube | --text TEXT] [--style N] [--size WxH] [--aa N] [--set NAME=VALUE]...\n"
               "         [--background FILE] [--place N] [--tiles MxN] [--clip WxH] [--color R,G,B]\n"
               "         [--eye X,Y,Z] [--target X,Y,Z] [--fov DEG] [--light1 X,Y,Z] [--light2 X,Y,Z]\n"
               "         [--axes L] [--translucent] [--plugin PATH | --lustre] OUT_PREFIX\n"
               "       inkline_render [--plugin PATH] --golden FOLDER\n");
  return 2;
}

bool ParseInt(const char* text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 0);
  if (!*text || *end) return false;
  *value = static_cast<int>(v);
  return true;
}

bool ParsePair(const char* text, int* a, int* b) {
  char tail;
  return std::sscanf(text, "%dx%d%c", a, b, &tail) == 2 && *a > 0 && *b > 0;
}

bool ParseTriple(const char* text, float out[3]) {
  char tail;
  return std::sscanf(text, "%f,%f,%f%c", &out[0], &out[1], &out[2], &tail) == 3;
}

bool ParseSetting(const char* text, std::pair<std::string, int>* setting) {
  const char* equals = std::strchr(text, '=');
  if (!equals || equals == text) return false;
  setting->first.assign(text, equals);
  const char* value = equals + 1;
  if (std::strchr(value, '.')) {
    char* end = nullptr;
    const float f = std::strtof(value, &end);
    if (*end) return false;
    setting->second = BitsFromFloat(f);
    return true;
  }
  return ParseInt(value, &setting->second);
}

bool ParseOption(const std::string& name, const char* value, Options& o) {
  RenderRequest& r = o.request;
  SceneOptions& s = r.options;
  if (name == "--text") {
    if (r.kind != RenderRequest::kText) std::copy(kTextEye, kTextEye + 3, s.eye);  // unless --eye follows
    r.kind = RenderRequest::kText;
    r.text = value;
    return true;
  }
  if (name == "--style") return ParseInt(value, &r.style);
  if (name == "--size") return ParsePair(value, &s.width, &s.height);
  if (name == "--aa") return ParseInt(value, &r.antiAlias);
  if (name == "--set") return r.settings.emplace_back(), ParseSetting(value, &r.settings.back());
  if (name == "--background") return r.backgroundFile = fs::absolute(value).string(), true;
  if (name == "--place") return ParseInt(value, &r.place);
  if (name == "--tiles") {
    int m, n;
    if (!ParsePair(value, &m, &n)) return false;
    r.tiles = n << 16 | m;
    return true;
  }
  if (name == "--clip") return ParsePair(value, &r.clipWidth, &r.clipHeight);
  if (name == "--color") return ParseTriple(value, s.background);
  if (name == "--eye") return ParseTriple(value, s.eye);
  if (name == "--target") return ParseTriple(value, s.target);
  if (name == "--fov") return s.fovDegrees = std::strtof(value, nullptr), s.fovDegrees > 0;
  if (name == "--light1") return ParseTriple(value, s.lightPositions[0]);
  if (name == "--light2") return ParseTriple(value, s.lightPositions[1]);
  if (name == "--axes") return ParseInt(value, &r.axisLength) && r.axisLength > 0;
  if (name == "--golden") return o.golden = fs::absolute(value).string(), true;
  if (name == "--plugin") return o.plugin = fs::absolute(value).string(), true;
  return false;
}

bool ParseArguments(int argc, char** argv, Options& o, std::string* why) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cube") {
      o.request.kind = RenderRequest::kCube;
    } else if (arg == "--lustre") {
      o.plugin = (fs::canonical("/proc/self/exe").parent_path() / "lustre.pxr").string();
    } else if (arg == "--translucent") {
      o.request.translucentFace = true;
    } else if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc || !ParseOption(arg, argv[i + 1], o)) {
        *why = "bad or missing value for " + arg;
        return false;
      }
      ++i;
    } else if (o.prefix.empty()) {
      o.prefix = fs::absolute(arg).string();
    } else {
      *why = "more than one output prefix";
      return false;
    }
  }
  if (o.prefix.empty() == o.golden.empty()) {
    *why = "give one output prefix or --golden FOLDER";
    return false;
  }
  return true;
}

bool Write(const std::string& path, const Picture& picture) {
  if (picture.pixels.empty()) return true;  // not served by this render
  if (WritePicture(path, picture)) return true;
  std::fprintf(stderr, "inkline_render: cannot write %s: %s\n", path.c_str(), imaging::LastError());
  return false;
}

bool WriteResult(const std::string& prefix, const RenderRequest& request, const RenderResult& result) {
  const int w = request.options.width, h = request.options.height;
  const int f = request.antiAlias == 1 ? 2 : request.antiAlias == 2 ? 4 : 1;
  bool ok = Write(prefix + "-color.png", result.color) && Write(prefix + "-background.png", result.background) &&
            Write(prefix + "-raw-color.png", result.rawColor);
  if (ok && !result.depth.pixels.empty()) {
    std::vector<uint8_t> depth;  // the top byte: near dark, nothing drawn white
    for (uint32_t d : result.depth.pixels) depth.push_back(static_cast<uint8_t>(d >> 24));
    ok = WriteGrey(prefix + "-depth.png", depth, w, h);
  }
  if (ok && !result.mask.empty()) ok = WriteGrey(prefix + "-mask.png", result.mask, w, h);
  if (ok && !result.rawMask.empty()) ok = WriteGrey(prefix + "-raw-mask.png", result.rawMask, w * f, h * f);
  return ok;
}

// The plug-in reads its parameter file from the current folder: its own folder.
HMODULE LoadPlugin(const std::string& path) {
  const fs::path previous = fs::current_path();
  fs::current_path(fs::path(path).parent_path());
  HMODULE module = LoadLibrary(path.c_str());
  fs::current_path(previous);
  return module;
}

bool IsLustre(const RendererFunctions& ri) {
  PX_RENDERERDESC desc{};
  desc.size = sizeof desc;
  return ri.riGetRendererDesc(&desc) && std::strcmp(desc.name, "LUSTRE") == 0;
}

std::string g_pluginFolder;

// inkline starts at (width, height); lustre takes the width alone, its size from "ImageSize",
// and reads its parameter file from the current folder at every start.
bool StartRenderer(const RendererFunctions& ri, const RenderRequest& request) {
  const int w = request.options.width, h = request.options.height;
  if (!IsLustre(ri)) return ri.riInitRenderer(w, h, 32) != 0;
  const fs::path previous = fs::current_path();
  fs::current_path(g_pluginFolder);
  const int started = ri.riInitRenderer(0, w, 32);
  fs::current_path(previous);
  return started && ri.riSetParameter(request.style, "ImageSize", PackSize(w, h));
}

int RenderOne(const RendererFunctions& ri, const std::string& prefix, const RenderRequest& request) {
  if (!StartRenderer(ri, request)) {
    std::fprintf(stderr, "inkline_render: the renderer does not start at %d x %d\n", request.options.width,
                 request.options.height);
    return 1;
  }
  RenderResult result;
  const bool made = RenderRequestWith(ri, request, &result);
  ri.riCloseRenderer();
  if (!made) {
    std::fprintf(stderr, "inkline_render: %s\n", result.error.c_str());
    return 1;
  }
  std::printf("%s: loaded %d, rendered %d, %d triangles\n", prefix.c_str(), result.loaded, result.rendered,
              result.triangles);
  if (request.axisLength) {
    std::printf("axes:");
    for (int word : result.axes) std::printf(" %d", word);
    std::printf("\n");
  }
  return WriteResult(prefix, request, result) ? 0 : 1;
}

// The colour picture of each golden case as FOLDER/<name>.png; the cases' background
// picture is made in a scratch folder.
int WriteGoldenImages(const RendererFunctions& ri, const std::string& folder) {
  fs::create_directories(folder);
  const fs::path scratch = fs::temp_directory_path() / ("inkline_golden_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  int status = WriteBackgroundPicture((scratch / "tile.png").string()) ? 0 : 1;
  for (const GoldenCase& c : GoldenCases(scratch.string())) {
    if (status) break;
    const RenderRequest& r = c.request;
    RenderResult result;
    if (!ri.riInitRenderer(r.options.width, r.options.height, 32) || !RenderRequestWith(ri, r, &result) ||
        !Write(folder + "/" + c.name + ".png", result.color)) {
      std::fprintf(stderr, "inkline_render: golden image %s not made %s\n", c.name, result.error.c_str());
      status = 1;
    }
    ri.riCloseRenderer();
    std::printf("%s: rendered %d, %d triangles\n", c.name, result.rendered, result.triangles);
  }
  fs::remove_all(scratch);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string why;
  if (!ParseArguments(argc, argv, options, &why)) return Usage(why.c_str());
  if (options.plugin.empty()) options.plugin = (fs::canonical("/proc/self/exe").parent_path() / "inkline.pxr").string();
  imaging::Initialize();
  HMODULE module = LoadPlugin(options.plugin);
  g_pluginFolder = fs::path(options.plugin).parent_path().string();
  RendererFunctions ri;
  std::string missing;
  if (!BindRenderer(module, ri, &missing)) {
    std::fprintf(stderr, "inkline_render: cannot use %s (%s)\n", options.plugin.c_str(), missing.c_str());
    return 1;
  }
  int status = 0;
  if (!options.golden.empty()) {
    status = WriteGoldenImages(ri, options.golden);
  } else {
    status = RenderOne(ri, options.prefix, options.request);
  }
  FreeLibrary(module);
  return status;
}
