// Loads lustre.pxr through the platform's LoadLibrary from a temporary current folder that
// holds the parameter file under test, binds the ten renderer functions, and builds scenes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/system.h"
#include "renderer_common/param_value.h"
#include "renderer_common/px_records.h"
#include "testsupport/temp_dir.h"

namespace lustre_test {

// Entry points of the loaded plugin, filled in by PluginHost::Bind. They point into the module, so
// they must not be called once the host that bound them is gone.
struct Lustre {
  int (*riInitRenderer)(int, int, int);
  void (*riCloseRenderer)();
  int (*riGetRendererDesc)(PX_RENDERERDESC*);
  int (*riGetStyleDesc)(int, PX_STYLEDESC*);
  int (*riGetParameterDesc)(int, int, PX_PARAMETERDESC*);
  int (*riLoadScene)(PX_SCENE*);
  int (*riRenderScene)(PX_SCENE*);
  int (*riSetParameter)(int, const char*, int);
  int (*riGetParameter)(int, const char*);
  int (*riGetBuffer)(int, void*);
};

// Binary mode keeps line endings as they are on disk, which matters because ShippedWith searches
// for exact text that can include a newline. If the file cannot be opened the result is an empty
// string, and a later search in it then fails.
inline std::string ShippedParameterFile() {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/assets/renderer_params/Lustre_par.ini", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shipped file with one line replaced (or removed when `to` is empty).
inline std::string ShippedWith(const std::string& from, const std::string& to) {
  // Only the first match is changed, so a key that recurs in several sections is edited in the
  // earliest one. Including the newline in `from`, as in "[GOLD]\n", removes the whole line
  // instead of leaving a blank one. A text that is not found fails the test but still returns the
  // unmodified file.
  std::string text = ShippedParameterFile();
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Collects platform debug output for as long as it lives. The hook holds `this`, and the
// destructor clears the hook instead of putting an earlier one back, so keep one capture alive at
// a time.
class DebugCapture {
 public:
  DebugCapture() { PlatformSetDebugOutputHook(&DebugCapture::Collect, this); }
  ~DebugCapture() { PlatformSetDebugOutputHook(nullptr, nullptr); }
  bool has(const std::string& piece) const { return text_.find(piece) != std::string::npos; }
  const std::string& text() const { return text_; }

 private:
  // The hook takes a plain function and a context pointer, hence a static member that casts back.
  // Pieces are appended, so has() also finds a message that arrived in several parts.
  static void Collect(const char* piece, void* self) { static_cast<DebugCapture*>(self)->text_ += piece; }
  std::string text_;
};

// Changes the process-wide current folder and puts the previous one back on destruction. Nested
// instances must therefore end in reverse order of their creation.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& folder) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectory(sizeof previous, previous);
    previous_ = previous;
    SetCurrentDirectory(folder.c_str());
  }
  ~ScopedCurrentFolder() { SetCurrentDirectory(previous_.c_str()); }

 private:
  std::string previous_;
};

// Owns the temporary folder, the current-folder switch and the loaded module. The parameter file
// must be in place before LoadLibrary, because the module reads it while loading and a bad file
// makes the load fail. A null `ini` writes no file at all.
class PluginHost {
 public:
  explicit PluginHost(const char* ini) : folder_(dir_.str()) {
    imaging::Initialize();
    if (ini) dir_.write("Lustre_par.ini", ini);
    // Null after a refused load, so callers check module() before they bind or call anything.
    module_ = LoadLibrary(LUSTRE_MODULE_PATH);
  }
  ~PluginHost() {
    // The destructor body runs before the members are destroyed, so the module is unloaded while
    // its folder is still the current one.
    if (module_) FreeLibrary(module_);
  }
  HMODULE module() const { return module_; }
  const testsupport::TempDir& dir() const { return dir_; }

  // The function type comes from the slot and nothing checks it against the export, so a field in
  // Lustre must match the plugin's real signature. A missing export is reported by name and leaves
  // the slot null.
  template <typename F>
  void Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    EXPECT_NE(reinterpret_cast<void*>(slot), nullptr) << name;
  }
  // Needs a loaded module. Several missing exports are reported in one run, because the checks
  // inside do not stop the test.
  Lustre Bind() {
    Lustre ri{};
    Bind(ri.riInitRenderer, "riInitRenderer");
    Bind(ri.riCloseRenderer, "riCloseRenderer");
    Bind(ri.riGetRendererDesc, "riGetRendererDesc");
    Bind(ri.riGetStyleDesc, "riGetStyleDesc");
    Bind(ri.riGetParameterDesc, "riGetParameterDesc");
    Bind(ri.riLoadScene, "riLoadScene");
    Bind(ri.riRenderScene, "riRenderScene");
    Bind(ri.riSetParameter, "riSetParameter");
    Bind(ri.riGetParameter, "riGetParameter");
    Bind(ri.riGetBuffer, "riGetBuffer");
    return ri;
  }

 private:
  // Declaration order matters: folder_ is built from dir_.str(), so dir_ must come first. On
  // destruction the old current folder is restored before dir_ goes away.
  testsupport::TempDir dir_;
  ScopedCurrentFolder folder_;
  HMODULE module_ = nullptr;
};

// riSetParameter and riGetParameter carry values as int, so float parameters are wrapped with Bits
// on the way in and unwrapped with Float on the way out.
inline int Bits(float value) { return BitsFromFloat(value); }
inline float Float(int bits) { return FloatFromBits(bits); }

// Ambient and diffuse share the given colour and specular is white. Alpha goes into diffuse[3]
// alone; the fourth ambient and specular components stay zero.
inline VQ_MATERIAL Material(float r, float g, float b, float power = 10.0f, float alpha = 1.0f) {
  VQ_MATERIAL m{};
  const float c[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) {
    m.ambient[i] = c[i];
    m.diffuse[i] = c[i];
    m.specular[i] = 1.0f;
  }
  m.diffuse[3] = alpha;
  m.power = power;
  return m;
}

// The engine's side of a scene: primitives, matrices, images, lights and a camera looking
// from -z along +z at the origin.
class SceneBuilder {
 public:
  // With the eye at z = -10 and the planes at 1 and 100, geometry between z = -9 and z = 90 lies
  // within the depth range.
  SceneBuilder() {
    scene_ = {};
    VQ_CAMERA& c = scene_.camera;
    c.eye[2] = -10.0f;
    c.dir[2] = 1.0f;
    c.up[1] = 1.0f;
    c.nearZ = 1.0f;
    c.farZ = 100.0f;
    c.fov = 0.6f;
    c.aspect = 1.0f;
    scene_.ambientColor[0] = scene_.ambientColor[1] = scene_.ambientColor[2] = 1.0f;
  }

  // An indexed UV sphere with outward unit normals and u, v from longitude and latitude.
  int AddSphere(float radius, const float centre[3], const VQ_MATERIAL& material, int rings = 40, int segments = 80,
                int flags = 0) {
    // Each mesh gets its own heap-allocated vector, because the primitive keeps raw pointers into
    // it. When the stores grow they move the unique_ptrs and not the vertices, so earlier
    // primitives stay valid.
    auto& vertices = vertexStore_.emplace_back(std::make_unique<std::vector<VQ_VERTEX>>());
    auto& indices = indexStore_.emplace_back(std::make_unique<std::vector<uint32_t>>());
    for (int i = 0; i <= rings; ++i) {
      const double theta = M_PI * i / rings;
      // The last column repeats the first position so that u can reach 1 at the seam instead of
      // jumping back to 0. The default 40 rings and 80 segments give 41 * 81 = 3321 vertices and
      // 40 * 80 * 6 = 19200 indices.
      for (int j = 0; j <= segments; ++j) {
        const double phi = 2 * M_PI * j / segments;
        const double n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        VQ_VERTEX v{};
        v.x = static_cast<float>(centre[0] + radius * n[0]);
        v.y = static_cast<float>(centre[1] + radius * n[1]);
        v.z = static_cast<float>(centre[2] + radius * n[2]);
        v.nx = static_cast<float>(n[0]);
        v.ny = static_cast<float>(n[1]);
        v.nz = static_cast<float>(n[2]);
        v.u = static_cast<float>(j) / segments;
        v.v = static_cast<float>(i) / rings;
        vertices->push_back(v);
      }
    }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i) {
      for (int j = 0; j < segments; ++j) {
        // Corners a and b lie on ring i, c and d on the next one. With 80 segments, i = 1 and j =
        // 2 give 83, 84, 164 and 165. In the first and last ring one triangle of each cell has no
        // area, since a pole row is a single point.
        const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
        for (uint32_t k : {a, b, c, b, d, c}) indices->push_back(k);
      }
    }
    return AddPrimitive(*vertices, *indices, material, flags);
  }

  // A square in the plane z = depth facing the camera, side `size`, centred at (x, y).
  int AddQuad(float x, float y, float depth, float size, const VQ_MATERIAL& material, int flags = 0) {
    auto& vertices = vertexStore_.emplace_back(std::make_unique<std::vector<VQ_VERTEX>>());
    auto& indices = indexStore_.emplace_back(std::make_unique<std::vector<uint32_t>>());
    const float h = size / 2;
    const float corners[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
    for (int k = 0; k < 4; ++k) {
      VQ_VERTEX v{};
      v.x = x + corners[k][0];
      v.y = y + corners[k][1];
      v.z = depth;
      // The normal points along -z, towards the builder's camera.
      v.nz = -1.0f;
      v.u = corners[k][0] > 0 ? 1.0f : 0.0f;
      // v runs downwards, so the upper edge of the square has v = 0 and the lower edge v = 1.
      v.v = corners[k][1] > 0 ? 0.0f : 1.0f;
      vertices->push_back(v);
    }
    // Same winding as the sphere: the cross product of a triangle's first and second edges points
    // along the vertex normals. FlipWinding relies on the meshes agreeing.
    for (uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u}) indices->push_back(k);
    return AddPrimitive(*vertices, *indices, material, flags);
  }

  // `primitive` is an index returned by AddSphere or AddQuad. The image is not owned and must
  // outlive the use of the scene. A second call for the same primitive redirects it to the newer
  // image.
  void SetImage(int primitive, PX_IMAGE* image) {
    images_.push_back(image);
    imageOf_[primitive] = static_cast<int32_t>(images_.size() - 1);
  }

  // Takes effect at the next Build, which collects the light pointers and the count.
  void AddLight(float x, float y, float z, float r = 1, float g = 1, float b = 1) {
    auto light = std::make_unique<VQ_LIGHT>();
    *light = {};
    light->position[0] = x;
    light->position[1] = y;
    light->position[2] = z;
    light->color[0] = r;
    light->color[1] = g;
    light->color[2] = b;
    lights_.push_back(std::move(light));
  }

  // Reverses the meshes added so far by swapping the last two indices of each triangle in place. A
  // scene already built sees the change, and a second call undoes it.
  void FlipWinding() {
    for (auto& indices : indexStore_)
      for (size_t i = 0; i + 2 < indices->size(); i += 3) std::swap((*indices)[i + 1], (*indices)[i + 2]);
  }

  // Call after the last Add or SetImage. The returned scene points into this builder's vectors, so
  // it is usable while the builder lives and until something more is added. A repeated call
  // rebuilds the pointer lists from scratch.
  PX_SCENE& Build(int width, int height, float red = 0.2f, float green = 0.3f, float blue = 0.4f) {
    pointers_.clear();
    for (auto& p : primitives_) pointers_.push_back(p.get());
    lightPointers_.clear();
    for (auto& l : lights_) lightPointers_.push_back(l.get());
    matrices_.assign(primitives_.size() * 16, 0.0f);
    // Writes identity matrices: the diagonal of a 4x4 block sits at offsets 0, 5, 10 and 15, so
    // the second primitive gets ones at 16, 21, 26 and 31.
    for (size_t j = 0; j < primitives_.size(); ++j)
      for (int d = 0; d < 4; ++d) matrices_[j * 16 + d * 5] = 1.0f;
    scene_.primitiveCount = static_cast<int>(pointers_.size());
    scene_.primitives = pointers_.data();
    scene_.primitiveImage = imageOf_.data();
    scene_.primitiveMatrices = matrices_.data();
    scene_.geometryCount = scene_.primitiveCount;
    scene_.geometry = pointers_.data();
    scene_.imageCount = static_cast<int>(images_.size());
    scene_.images = images_.data();
    scene_.lightCount = static_cast<int>(lightPointers_.size());
    scene_.lights = lightPointers_.data();
    scene_.backgroundColor[0] = red;
    scene_.backgroundColor[1] = green;
    scene_.backgroundColor[2] = blue;
    scene_.camera.viewportWidth = width;
    scene_.camera.viewportHeight = height;
    return scene_;
  }

  PX_SCENE& scene() { return scene_; }
  VQ_PRIMITIVE& primitive(int k) { return *primitives_[k]; }

 private:
  // The vectors must be complete on entry, because their data pointers and sizes are taken here.
  // imageOf_ grows in step with primitives_, and -1 stands for no image.
  int AddPrimitive(std::vector<VQ_VERTEX>& vertices, std::vector<uint32_t>& indices, const VQ_MATERIAL& material,
                   int flags) {
    auto p = std::make_unique<VQ_PRIMITIVE>();
    *p = {};
    p->type = VQ_TRIANGLELIST;
    p->mode = VQ_MODE_LIT;
    p->flags = VQ_PRIM_INDEXED | VQ_PRIM_OWN_MATERIAL | flags;
    p->vertices = vertices.data();
    p->vertexCount = p->vertexCapacity = static_cast<int>(vertices.size());
    p->indices = indices.data();
    p->indexCount = p->indexCapacity = static_cast<int>(indices.size());
    p->material = material;
    primitives_.push_back(std::move(p));
    imageOf_.push_back(-1);
    return static_cast<int>(primitives_.size() - 1);
  }

  PX_SCENE scene_;
  std::vector<std::unique_ptr<std::vector<VQ_VERTEX>>> vertexStore_;
  std::vector<std::unique_ptr<std::vector<uint32_t>>> indexStore_;
  std::vector<std::unique_ptr<VQ_PRIMITIVE>> primitives_;
  std::vector<VQ_PRIMITIVE*> pointers_;
  std::vector<int32_t> imageOf_;
  std::vector<PX_IMAGE*> images_;
  std::vector<float> matrices_;
  std::vector<std::unique_ptr<VQ_LIGHT>> lights_;
  std::vector<VQ_LIGHT*> lightPointers_;
};

// A started renderer of the shipped parameter file at width x height, style `style`.
class LustreTest : public ::testing::Test {
 protected:
  // Call TearDown before a second Start in one test: the new host is built before the old one is
  // destroyed, and the old one would then switch the current folder away. A failed ASSERT here
  // leaves Start but not the calling test.
  void Start(int width, int height, int style, const std::string& ini = ShippedParameterFile()) {
    ini_ = ini;
    host_ = std::make_unique<PluginHost>(ini_.c_str());
    ASSERT_NE(host_->module(), nullptr);
    ri_ = host_->Bind();
    ASSERT_EQ(ri_.riInitRenderer(0, width, 32), 1);
    ASSERT_EQ(ri_.riSetParameter(style, "ImageSize", PackSize(width, height)), 1);
    ri_.riSetParameter(style, "Style", style);
    width_ = width;
    height_ = height;
    style_ = style;
  }
  // The renderer is closed while its module is still loaded. The host_ check lets a test call this
  // itself before the framework calls it again.
  void TearDown() override {
    if (host_ && host_->module()) ri_.riCloseRenderer();
    host_.reset();
  }
  int Set(const char* name, int value) { return ri_.riSetParameter(style_, name, value); }
  int Get(const char* name) { return ri_.riGetParameter(style_, name); }

  // riGetBuffer is not told the buffer's length, so width and height must fit what `flags` asks
  // for. The non-zero fill keeps pixels that were left unwritten from passing as black.
  std::vector<uint32_t> Read(int flags, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xDEADBEEF);
    EXPECT_EQ(ri_.riGetBuffer(flags, out.data()), 1) << flags;
    return out;
  }
  std::vector<uint32_t> Colour() { return Read(PX_BUFFER_COLOR, width_, height_); }
  // The mask has one byte per pixel, so it cannot go through Read, which allocates 32-bit pixels.
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> out(static_cast<size_t>(width_) * height_);
    EXPECT_EQ(ri_.riGetBuffer(PX_BUFFER_MASK, out.data()), 1);
    return out;
  }

  std::string ini_;
  std::unique_ptr<PluginHost> host_;
  Lustre ri_{};
  int width_ = 0, height_ = 0, style_ = 0;
};

}  // namespace lustre_test
