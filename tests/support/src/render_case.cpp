/*
 * Turns a render request into plug-in calls and gathers what comes back. A scene is built and
 * bound, the parameters are set, the scene is loaded and rendered, and then the buffers are read,
 * with extra full-size reads under anti-aliasing. The golden cases at the end are requests for
 * this same path, differing in style, scene, background or anti-aliasing.
 */
#include "test_scenes/render_case.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ptr32.h"
#include "renderer_common/param_value.h"

namespace testscenes {

namespace {

constexpr int kTextureBlendModulate = 2;
// Combined with a buffer flag for the reads at the super-sampled size. It uses the top bit, hence
// the unsigned type and the casts to int at the calls.
constexpr uint32_t kRaw = 0x80000000u;

// With scale 0.6 the face's plane lies at y = -0.6 - 0.9 = -1.5, in front of the cube's own face
// at y = -1. The new primitive is not bound here; RenderSceneWith binds before it renders.
void AddTranslucentFace(Scene& scene) {
  const float offset[3] = {0.9f, -0.9f, 0.85f};
  Mesh face = CubeFaceMesh(0.6f, offset);
  Mesh welded = face;
  const int i = scene.AddPrimitive(std::move(face), std::move(welded), ObjectMaterial(0.2f, 0.4f, 1.0f, 128.0f / 255.0f), -1);
  scene.primitive(i).flags |= 0x1000;
}

// Colours come back opaque (the filtered colour has alpha 0); depths as they are.
Picture ReadBuffer(const RendererFunctions& ri, uint32_t flags, int width, int height, bool colour = true) {
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
  // A failed read gives an empty 0 x 0 picture, which callers can tell from a black one.
  if (!ri.riGetBuffer(static_cast<int>(flags), picture.pixels.data())) picture = {};
  if (colour) {
    for (uint32_t& p : picture.pixels) p |= 0xFF000000u;
  }
  return picture;
}

// Reset goes first and the request's own settings last, so a setting that repeats a name used here
// is sent after the standard value.
void SetParameters(const RendererFunctions& ri, const RenderRequest& r, int width, int height) {
  const int s = r.style;
  ri.riSetParameter(s, "Reset", 0);
  ri.riSetParameter(s, "Style", s);
  ri.riSetParameter(s, "ImageFormat", 32);
  ri.riSetParameter(s, "AntiAlias", r.antiAlias);
  // Each side falls back by itself: a clip width of 80 with height 0 on a 96 x 96 image gives 80 x
  // 96.
  const int cw = r.clipWidth ? r.clipWidth : width, ch = r.clipHeight ? r.clipHeight : height;
  ri.riSetParameter(s, "ClipSize", PackSize(cw, ch));
  ri.riSetParameter(s, "ShadowMode", 0);
  ri.riSetParameter(s, "GlowMode", 0);
  ri.riSetParameter(s, "TextureBlend", kTextureBlendModulate);
  ri.riSetParameter(s, "BkImagePlace", r.place);
  ri.riSetParameter(s, "BkTileMXN", r.tiles);
  ri.riSetParameter(s, "Show3DAxis", r.axisLength ? 1 : 0);
  for (const auto& [name, value] : r.settings) ri.riSetParameter(s, name.c_str(), value);
}

}  // namespace

std::unique_ptr<Scene> BuildScene(const RenderRequest& request, std::string* error) {
  std::unique_ptr<Scene> scene = request.kind == RenderRequest::kText
                                     ? MakeTextScene(request.text, request.options, error)
                                     : MakeCubeScene(request.options);
  if (scene && request.translucentFace) AddTranslucentFace(*scene);
  return scene;
}

bool RenderRequestWith(const RendererFunctions& ri, const RenderRequest& request, RenderResult* result) {
  std::unique_ptr<Scene> scene = BuildScene(request, &result->error);
  return scene && RenderSceneWith(ri, request, *scene, result);
}

bool RenderSceneWith(const RendererFunctions& ri, const RenderRequest& request, Scene& scene, RenderResult* result) {
  const int width = request.options.width, height = request.options.height;
  // Needed even for a freshly built scene, since a translucent face may have been added after its
  // last binding.
  scene.Bind(request.options);
  PX_SCENE& record = scene.record();
  // A path too long for the record's field is cut to fit and still ends in a null.
  std::snprintf(record.backgroundFile, sizeof record.backgroundFile, "%s", request.backgroundFile.c_str());
  result->triangles = scene.triangleCount();
  SetParameters(ri, request, width, height);

  uint32_t axisHandle = 0;
  // The lengths sit at words 0, 2 and 4. The array is local and reaches the plug-in as a 32-bit
  // handle, so it has to stay registered through load, render and the reading of the coordinates.
  int axes[8] = {request.axisLength, 0, request.axisLength, 0, request.axisLength, 0, 0, 0};
  if (request.axisLength) {
    axisHandle = Ptr32Register(axes, sizeof axes);
    ri.riSetParameter(request.style, "GetAxisCoord", static_cast<int>(axisHandle));
  }
  result->loaded = ri.riLoadScene(&record);
  // Runs whatever the load returned, and this function still returns true; callers must check
  // `loaded` and `rendered` themselves.
  result->rendered = ri.riRenderScene(&record);
  if (request.axisLength) {
    const auto* words = static_cast<const int*>(Ptr32Get(static_cast<uint32_t>(ri.riGetParameter(request.style, "GetAxisCoord"))));
    // Copied before the handle is released. If the returned handle resolves to nothing, the
    // result's axes keep their earlier values.
    if (words) std::memcpy(result->axes, words, sizeof result->axes);
    Ptr32Release(axisHandle);
  }

  result->color = ReadBuffer(ri, 0x1, width, height);
  result->background = ReadBuffer(ri, 0x10, width, height);
  result->depth = ReadBuffer(ri, 0x2, width, height, false);
  const bool antiAliased = request.antiAlias != 0;
  if (!antiAliased) {
    result->mask.assign(static_cast<size_t>(width) * height, 0);
    if (!ri.riGetBuffer(0x8, result->mask.data())) result->mask.clear();
    return true;
  }
  // With anti-aliasing the mask is read into 32-bit pixels, four times the bytes of the plain
  // mask, and the low byte of each is kept. The bytes are appended, so pass a fresh result.
  std::vector<uint32_t> maskPixels(static_cast<size_t>(width) * height, 0);
  if (ri.riGetBuffer(0x8, maskPixels.data())) {
    for (uint32_t p : maskPixels) result->mask.push_back(static_cast<uint8_t>(p));
  }
  // Samples along each side of a pixel: mode 1 at 96 x 96 reads 192 x 192 raw pixels, and mode 2
  // reads 384 x 384.
  const int f = request.antiAlias == 1 ? 2 : request.antiAlias == 2 ? 4 : 1;
  result->rawColor = ReadBuffer(ri, kRaw | 0x1, width * f, height * f);
  result->rawMask.assign(static_cast<size_t>(width) * f * height * f, 0);
  if (!ri.riGetBuffer(static_cast<int>(kRaw | 0x8), result->rawMask.data())) result->rawMask.clear();
  return true;
}

// The pixels depend on x and y alone, so each call makes the same picture; red, for one, climbs by
// 18 a column from 40 to 238.
bool WriteBackgroundPicture(const std::string& path) {
  Picture picture{12, 10, {}};
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(0xFF000000u | (40 + 18 * x) << 16 | (200 - 12 * y) << 8 | (90 + 9 * (x + y)));
  return WritePicture(path, picture);
}

std::vector<GoldenCase> GoldenCases(const std::string& folder) {
  auto make = [](RenderRequest::Kind kind, int style) {
    RenderRequest r;
    r.kind = kind;
    r.style = style;
    // The cube keeps the default eye of SceneOptions.
    if (kind == RenderRequest::kText) std::copy(kTextEye, kTextEye + 3, r.options.eye);
    return r;
  };
  std::vector<GoldenCase> cases;
  for (int style : {14, 15, 18}) {
    cases.push_back({nullptr, make(RenderRequest::kCube, style)});
    cases.push_back({nullptr, make(RenderRequest::kText, style)});
  }
  // Must follow the order of the pushes above, cube then text for each style. The cases keep bare
  // pointers, so the names have to outlive this call.
  static const char* const kNames[] = {"inkline_cube_14", "inkline_text_14", "inkline_cube_15",
                                       "inkline_text_15", "inkline_cube_18", "inkline_text_18"};
  // Runs while the list holds just these six cases; the later ones bring their own names.
  for (size_t i = 0; i < cases.size(); ++i) cases[i].name = kNames[i];
  RenderRequest translucent = make(RenderRequest::kCube, 15);
  translucent.translucentFace = true;
  cases.push_back({"inkline_cube_15_translucent", translucent});
  RenderRequest tiled = make(RenderRequest::kCube, 15);
  tiled.backgroundFile = folder + "/tile.png";
  tiled.place = 2;
  // Packs 3 into the high half and 4 into the low half, 0x30004.
  tiled.tiles = 3 << 16 | 4;
  tiled.clipWidth = 80;
  tiled.clipHeight = 72;
  cases.push_back({"inkline_cube_15_tiled", tiled});
  RenderRequest smooth = make(RenderRequest::kCube, 15);
  // Mode 1 also fills the raw colour and mask, at twice the width and height.
  smooth.antiAlias = 1;
  cases.push_back({"inkline_cube_15_aa1", smooth});
  return cases;
}

}  // namespace testscenes
