/*
 * Defines the engine's entry points so the shell links and runs without rendering. Several calls
 * append their name to one shared list, and GenerateImage2 also copies three fields of its
 * request; the plain queries just return 0 unrecorded. Both lists last for the whole process, so a
 * test must clear them before counting.
 */
#include "engine_double.h"

#include "engine/pictor2.h"

namespace engine_double {

int g_initializeResult = 1;

// The function-local static is built on first use, so recording works even during static
// initialization.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

std::vector<Render>& Renders() {
  static std::vector<Render> renders;
  return renders;
}

}  // namespace engine_double

using engine_double::Calls;

int Pictor2Initialize(void) {
  Calls().push_back("Pictor2Initialize");
  return engine_double::g_initializeResult;
}
int Pictor2Shutdown(void) {
  Calls().push_back("Pictor2Shutdown");
  return 1;
}
int GenerateImage2(ImageDesc* desc) {
  Calls().push_back("GenerateImage2");
  engine_double::Renders().push_back(
      {desc->oSceneDesc.iRenderFlags, desc->oTextMesh.kind, desc->oSceneDesc.iMatTarget});
  return 1;
}
int GetStyleInfo2(EffectCode, ImageDesc*, int) {
  Calls().push_back("GetStyleInfo2");
  return 1;
}
int GetFrameCount2(const char*) { return 0; }
int HasAnimationTypeCntFile(const char*, int) { return 0; }
int HasFFDRoot(void) { return 0; }
int IsValidModel(const char*) { return 0; }
int SetCurrentModel(const char*) { return 0; }
int FontivaSetMaterial(void) { return 0; }
int GetFirstPrimitiveMaterial(MaterialRecord*) { return 0; }
int CleanOriginalData(void) {
  Calls().push_back("CleanOriginalData");
  return 1;
}
int PT2Drag(ImageDesc*, HWND) {
  Calls().push_back("PT2Drag");
  return 32;
}
int ReleaseDirectXRender(void) {
  Calls().push_back("ReleaseDirectXRender");
  return 1;
}
