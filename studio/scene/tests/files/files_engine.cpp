#include "files_engine.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "records/project_check.h"
#include "records/project_image.h"

namespace files_engine {

std::map<std::string, int>& FrameCounts() {
  static std::map<std::string, int> counts;
  return counts;
}

std::vector<int>& Renders() {
  static std::vector<int> renders;
  return renders;
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace files_engine

namespace {

std::string ReadAll(const char* path) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  std::string bytes;
  char chunk[65536];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got) bytes.append(chunk, got);
  CloseHandle(file);
  return bytes;
}

bool EndsWith(const char* path, const char* extension) {
  size_t n = std::strlen(path), e = std::strlen(extension);
  return n >= e && strcasecmp(path + n - e, extension) == 0;
}

int Load(ImageDesc* desc) {
  const char* path = desc->oSceneDesc.szModelPath;
  std::string bytes = ReadAll(path);
  if (EndsWith(path, ".vpj")) {
    return LoadProjectImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), *desc,
                            [](const ImageDesc& record) { return CheckProjectRecord(record) == nullptr; });
  }
  if (EndsWith(path, ".mtl") && bytes.size() == sizeof(MaterialRecord)) {
    MaterialRecord m;
    std::memcpy(&m, bytes.data(), sizeof m);
    std::memcpy(desc->oSceneDesc.fMatColor, m.fColor, sizeof m.fColor);
    desc->oSceneDesc.fSpecular = m.fSpecular;
    return 1;
  }
  if (EndsWith(path, ".lit") && bytes.size() == sizeof(LightRecord)) {
    LightRecord l;
    std::memcpy(&l, bytes.data(), sizeof l);
    desc->oSceneDesc.iLightFlags = l.iLightFlags;
    std::memcpy(desc->oSceneDesc.fLightAngle1, l.fLightAngle1, sizeof l.fLightAngle1);
    return 1;
  }
  return 0;
}

}  // namespace

int Pictor2Initialize(void) { return 1; }
int Pictor2Shutdown(void) { return 1; }
int GenerateImage2(ImageDesc* desc) {
  files_engine::Renders().push_back(desc->oSceneDesc.iRenderFlags);
  if (desc->oSceneDesc.iRenderFlags & RENDER_LOAD) return Load(desc);
  return 1;
}
int GetStyleInfo2(EffectCode code, ImageDesc* desc, int) {
  desc->oSceneDesc.oStyle.effectCode = code;
  desc->oSceneDesc.oStyle.parameterCount = 8;
  return 1;
}
int GetFrameCount2(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  std::string name = slash ? slash + 1 : path;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto found = files_engine::FrameCounts().find(name);
  return found == files_engine::FrameCounts().end() ? 0 : found->second;
}
int HasAnimationTypeCntFile(const char*, int) { return 0; }
int HasFFDRoot(void) { return 0; }
int IsValidModel(const char* path) {
  return (EndsWith(path, ".scx") || EndsWith(path, ".3ds")) && ReadAll(path).rfind("LSCX", 0) == 0;
}
int SetCurrentModel(const char*) { return 0; }
int FontivaSetMaterial(void) { return 0; }
int GetFirstPrimitiveMaterial(MaterialRecord*) { return 0; }
int CleanOriginalData(void) {
  files_engine::Calls().push_back("CleanOriginalData");
  return 1;
}
int PT2Drag(ImageDesc*, HWND) { return 32; }
int ReleaseDirectXRender(void) { return 1; }
