/*
 * Prepares the engine once for the whole test run and supplies the helpers that set up its record
 * and read its pictures. Before the engine starts, both renderer plug-ins are loaded directly,
 * asked for their styles and given a triangle to render in each; the answers go into a shared map
 * that Draws consults. A test then resets the one live record, adjusts and renders it, and takes
 * the pixels out as a copy. Because that record is shared, a picture must be copied before the
 * next render if it is still needed.
 */
#include "engine_fixture.h"

#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "platform/modules.h"
#include "platform/system.h"
#include "renderer_common/param_value.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "vq/vq_records.h"

namespace engine_test {
namespace {

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
std::map<int, PluginFacts>& AllFacts() {
  static std::map<int, PluginFacts> facts;
  return facts;
}

// F must match the export's real signature, because nothing checks it. The step through void*
// avoids compiler warnings about casting between unlike function pointer types.
template <typename F>
F Bind(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One triangle in front of the camera, lit from the camera.
int RendersTriangle(HMODULE module, int style) {
  auto setParameter = Bind<int (*)(int, const char*, int)>(module, "riSetParameter");
  auto loadScene = Bind<int (*)(PX_SCENE*)>(module, "riLoadScene");
  auto renderScene = Bind<int (*)(PX_SCENE*)>(module, "riRenderScene");
  VQ_VERTEX vertices[3] = {};
  // The triangle lies in the plane y = 0. The camera sits at y = -3 looking along +y, so the
  // normals get y = -1 to face it.
  const float corners[3][3] = {{-0.5f, 0, -0.4f}, {0.5f, 0, -0.4f}, {0, 0, 0.5f}};
  for (int i = 0; i < 3; ++i) {
    vertices[i].x = corners[i][0];
    vertices[i].y = corners[i][1];
    vertices[i].z = corners[i][2];
    vertices[i].ny = -1;
    vertices[i].diffuse = 0xFFFFFFFF;
  }
  uint32_t indices[3] = {0, 1, 2};
  VQ_PRIMITIVE primitive{};
  primitive.type = VQ_TRIANGLELIST;
  primitive.mode = VQ_MODE_LIT;
  primitive.flags = VQ_PRIM_INDEXED | VQ_PRIM_OWN_MATERIAL;
  primitive.vertices = vertices;
  primitive.vertexCount = primitive.vertexCapacity = 3;
  primitive.indices = indices;
  primitive.indexCount = primitive.indexCapacity = 3;
  for (int c = 0; c < 4; ++c) primitive.material.diffuse[c] = primitive.material.ambient[c] = 1;
  primitive.material.power = 10;
  VQ_PRIMITIVE* list[1] = {&primitive};
  int32_t image[1] = {-1};
  float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  VQ_LIGHT light{};
  light.type = VQ_LIGHT_DIRECTIONAL;
  light.color[0] = light.color[1] = light.color[2] = 1;
  light.direction[1] = -1;
  light.position[1] = -5;
  VQ_LIGHT* lights[1] = {&light};
  // The scene points at locals of this function, so it is valid only until the function returns.
  PX_SCENE scene{};
  scene.primitiveCount = scene.geometryCount = 1;
  scene.primitives = scene.geometry = list;
  scene.primitiveImage = image;
  scene.primitiveMatrices = matrix;
  scene.lightCount = 1;
  scene.lights = lights;
  scene.backgroundColor[3] = scene.ambientColor[3] = 1;
  scene.camera.eye[1] = -3;
  scene.camera.dir[1] = 1;
  scene.camera.up[2] = 1;
  scene.camera.nearZ = 0.3f;
  scene.camera.farZ = 50;
  scene.camera.fov = 0.7f;
  scene.camera.aspect = 1;
  scene.camera.viewportWidth = scene.camera.viewportHeight = 32;
  setParameter(style, "Style", style);
  setParameter(style, "Reset", style);
  setParameter(style, "ClipSize", PackSize(32, 32));
  // The render is attempted only after a load with a positive result. Success is judged by the
  // return values alone; no pixels are read back.
  return loadScene(&scene) > 0 && renderScene(&scene) ? 1 : 0;
}

// Leaves the default facts, with no styles, when the plug-in cannot be loaded. If only its start
// fails, the names and parameters are still collected but each style is marked as not drawing.
PluginFacts Probe(const char* file, int id) {
  PluginFacts facts;
  HMODULE module = LoadLibrary(file);
  if (!module) return facts;
  facts.loaded = true;
  auto init = Bind<int (*)(int, int, int)>(module, "riInitRenderer");
  auto close = Bind<void (*)()>(module, "riCloseRenderer");
  auto rendererDesc = Bind<int (*)(PX_RENDERERDESC*)>(module, "riGetRendererDesc");
  auto styleDesc = Bind<int (*)(int, PX_STYLEDESC*)>(module, "riGetStyleDesc");
  auto parameterDesc = Bind<int (*)(int, int, PX_PARAMETERDESC*)>(module, "riGetParameterDesc");
  auto setParameter = Bind<int (*)(int, const char*, int)>(module, "riSetParameter");
  const bool started = id == 2 ? init(0, 32, 32) : init(32, 32, 32);
  if (started) setParameter(0, "ImageSize", PackSize(32, 32));
  PX_RENDERERDESC desc{};
  // The caller states the record's size before the call, so that the plug-in can check it.
  desc.size = sizeof desc;
  if (rendererDesc(&desc)) facts.styleCount = desc.styleCount;
  for (int s = 0; s < facts.styleCount; ++s) {
    PX_STYLEDESC style{};
    style.size = sizeof style;
    styleDesc(s, &style);
    // The length is bounded because a name may fill its array with no terminator.
    facts.styleNames.emplace_back(style.name, strnlen(style.name, sizeof style.name));
    // A style without parameters gets an empty list too, which keeps the list index equal to the
    // style number.
    facts.parameters.emplace_back();
    for (int k = 0; k < style.parameterCount && k < 16; ++k) {
      PX_PARAMETERDESC parameter{};
      parameter.size = sizeof parameter;
      parameterDesc(s, k, &parameter);
      facts.parameters.back().push_back(parameter);
    }
    facts.draws.push_back(started && RendersTriangle(module, s));
  }
  // The renderer is closed while its code is still loaded.
  if (started) close();
  FreeLibrary(module);
  return facts;
}

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The current folder comes first because the plug-ins are loaded by bare file name.
    SetCurrentDirectory(LUMORA_APP_DIR);
    AllFacts()[1] = Probe("inkline.pxr", 1);
    AllFacts()[2] = Probe("lustre.pxr", 2);
    Pictor2Initialize();
  }
  void TearDown() override {
    FreeOutputBuffers();
    Pictor2Shutdown();
  }
};

// Registered during static initialisation, before the tests run. GoogleTest takes ownership and
// deletes the environment.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

void DebugHook(const char* text, void* context) { *static_cast<std::string*>(context) += text; }

}  // namespace

// An unknown id adds an entry with default facts, so Draws answers 0 for it.
const PluginFacts& Facts(int renderer) { return AllFacts()[renderer]; }

int Draws(EffectCode code) {
  const PluginFacts& facts = Facts(EffectRenderer(code));
  const int style = EffectStyle(code);
  return style < static_cast<int>(facts.draws.size()) && facts.draws[static_cast<size_t>(style)] ? 1 : 0;
}

// Returns the global record itself, so a second call also resets what an earlier reference sees. A
// canvas of 128 with content of 96 gives offsets of 16; an odd difference rounds down.
ImageDesc& DefaultRecord(int canvas, int content) {
  ResetImageDesc(1);
  // The live record asks for no file; a test's output request must not reach the next test.
  std::memset(&m_oImageDesc.oOutputDesc, 0, sizeof m_oImageDesc.oOutputDesc);
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  s.iWidth = s.iHeight = canvas;
  s.iRenderWidth = s.iRenderHeight = content;
  s.iOffsetX = s.iOffsetY = (canvas - content) / 2;
  return m_oImageDesc;
}

void SetText(ImageDesc& desc, const char* text, EffectCode code) {
  std::strcpy(desc.oSceneDesc.szModelPath, ".\\textanim\\textw_still.scx");
  std::memset(desc.oTextMesh.text, 0, sizeof desc.oTextMesh.text);
  // Copying one byte less than the cleared array holds keeps longer text terminated.
  std::strncpy(desc.oTextMesh.text, text, sizeof desc.oTextMesh.text - 1);
  desc.oTextMesh.textLength = static_cast<int32_t>(std::strlen(desc.oTextMesh.text));
  std::strcpy(desc.oTextMesh.faceName, "Arial");
  desc.oSceneDesc.oStyle.effectCode = code;
  GetStyleInfo2(code, &desc, 0);
  // Set again so that the record carries this code whatever the defaults call wrote.
  desc.oSceneDesc.oStyle.effectCode = code;
}

Picture Canvas(const ImageDesc& desc) {
  const SceneDesc& s = desc.oSceneDesc;
  Picture p;
  p.width = s.iWidth;
  p.height = s.iHeight;
  const uint8_t* buffer = s.pOutBuffer.get();
  p.bgra.assign(buffer, buffer + static_cast<size_t>(p.width) * p.height * 4);
  return p;
}

// Copies row by row, since canvas rows are wider than content rows whenever there is a margin.
Picture Content(const ImageDesc& desc) {
  const SceneDesc& s = desc.oSceneDesc;
  const Picture canvas = Canvas(desc);
  Picture p;
  p.width = s.iRenderWidth;
  p.height = s.iRenderHeight;
  p.bgra.resize(static_cast<size_t>(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.bgra[static_cast<size_t>(y) * p.width * 4], canvas.at(s.iOffsetX, s.iOffsetY + y), static_cast<size_t>(p.width) * 4);
  return p;
}

// Alpha is ignored, and the background must have at least as many pixels as the picture.
std::vector<bool> Coverage(const Picture& p, const Picture& background) {
  std::vector<bool> mask(static_cast<size_t>(p.width) * p.height, false);
  for (size_t i = 0; i < mask.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(p.bgra[i * 4 + c]) - int(background.bgra[i * 4 + c])) > 2) mask[i] = true;
    }
  }
  return mask;
}

size_t Count(const std::vector<bool>& mask) {
  size_t n = 0;
  for (bool b : mask) n += b;
  return n;
}

// The hook keeps the address of text_, so the object must stay where it is. The destructor clears
// the hook and does not restore an earlier one.
DebugLines::DebugLines() { PlatformSetDebugOutputHook(DebugHook, &text_); }
DebugLines::~DebugLines() { PlatformSetDebugOutputHook(nullptr, nullptr); }

// One folder serves all tests of the process, so a file left by one test is visible to the next.
testsupport::TempDir& Scratch() {
  static testsupport::TempDir dir;
  return dir;
}

}  // namespace engine_test
