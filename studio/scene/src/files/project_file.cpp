#include "scene/project_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/kernel.h"
#include "records/project_image.h"
#include "records/record_copy.h"
#include "project_paths.h"
#include "stroke_set.h"
#include "scene/file_checks.h"
#include "scene/file_routines.h"
#include "scene/path_format.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/text_ids.h"

namespace {

constexpr char kFrameBackgroundFolder[] = "System\\Frame2Bk";

using Bytes = std::vector<uint8_t>;

void BaseWithoutNumber(char* out, const char* path) {
  GetBaseName(out, path);
  if (char* hash = std::strrchr(out, '#')) *hash = '\0';
}

// Where a frame background is kept with the project.
bool FrameBackgroundTarget(const char* background, char (&out)[kPathSize]) {
  char base[kBaseNameSize];
  GetBaseName(base, background);
  return FormatPath(out, ".\\Project\\Usr\\%s%s", base, ExtensionOf(background));
}

bool IsFrameBackground(const char* path) { return std::strstr(path, kFrameBackgroundFolder) != nullptr; }

// The fix-ups of the copy a save writes; false when a rewritten path does not fit its field.
// copyFiles: a frame background is copied where the file names it.
bool FixForFile(ImageDesc& copy, int libraryMode, int modelNumber, int backgroundNumber, bool copyFiles) {
  SceneDesc& s = copy.oSceneDesc;
  if (s.oStyle.effectCode == EFFECT_SKETCH_TOON) StoreStrokeTextureSet(s.oStyle);
  if (g_customSizeMode == 1) PutCustomSizeInScene(&s);
  if (s.szBgImagePath[0] && s.iRenderWidth < 256 && s.iRenderHeight < 256) s.iBgPictureSize = 0;
  char base[kBaseNameSize];
  BaseWithoutNumber(base, s.szModelPath);
  copy.iSize = ImageDesc::kSize;
  copy.iVersion = s.iVersion = copy.oAnmDesc.iVersion = kRecordVersion;
  s.iSize = SceneDesc::kSize;
  copy.oAnmDesc.iSize = AnmDesc::kSize;
  char model[kPathSize];
  std::memcpy(model, s.szModelPath, sizeof model);
  const char* extension = ExtensionOf(model);
  if (g_modelKind & MODEL_TEXT_BIT) {
    copy.oTextMesh.kind |= 1;
    if (!FormatPath(s.szModelPath, ".\\textanim\\%s%s", base, extension)) return false;
  } else if (g_modelKind == MODEL_OBJECT && libraryMode) {
    if (!FormatPath(s.szModelPath, ".\\scenes\\usr\\%s#%d%s", base, modelNumber, extension)) return false;
  }
  if (!libraryMode) {
    if (IsFrameBackground(s.szBgImagePath)) {
      if (copyFiles) {
        if (!MoveFrameBackgroundToProject(&copy)) return false;
      } else {
        char target[kPathSize];
        if (!FrameBackgroundTarget(s.szBgImagePath, target)) return false;
        std::memcpy(s.szBgImagePath, target, sizeof target);
      }
    }
  } else if (s.szBgImagePath[0]) {
    char picture[kBaseNameSize];
    BaseWithoutNumber(picture, s.szBgImagePath);
    char background[kPathSize];
    std::memcpy(background, s.szBgImagePath, sizeof background);
    if (!FormatPath(s.szBgImagePath, ".\\project\\usr\\%s#%d%s", picture, backgroundNumber, ExtensionOf(background)))
      return false;
  }
  if (g_materialApplied && g_materialAllowed) s.iRenderFlags |= RENDER_MATERIAL;
  return true;
}

// Writes the bytes to a temporary file beside the target, reads them back and only then
// puts the file in the target's place.
bool WriteChecked(const char* path, const Bytes& image) {
  char temporary[1024];
  if (std::snprintf(temporary, sizeof temporary, "%s.~tmp", path) >= static_cast<int>(sizeof temporary)) return false;
  HANDLE file = CreateFile(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(file, image.data(), static_cast<DWORD>(image.size()), &written, nullptr) && written == image.size();
  ok = CloseHandle(file) && ok;
  if (ok) {
    Bytes back(image.size() + 1);
    DWORD read = 0;
    HANDLE again = CreateFile(temporary, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ok = again != INVALID_HANDLE_VALUE && ReadFile(again, back.data(), static_cast<DWORD>(back.size()), &read, nullptr) &&
         read == image.size() && std::memcmp(back.data(), image.data(), image.size()) == 0;
    if (again != INVALID_HANDLE_VALUE) CloseHandle(again);
  }
  ok = ok && MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFile(temporary);
  return ok;
}

// The bytes a save of d would write, without what differs from run to run: pointer slots,
// the engine's axis points, frame, output size and the mesh slots it fills.
Bytes ComparableImage(const ImageDesc& d) {
  RecordCopy copy(d);
  Bytes image(kProjectFileSize);
  if (!FixForFile(copy.get(), 0, 0, 0, false)) return image;
  ProjectImageFromRecord(copy.get(), image.data());
  auto blank = [&image](size_t recordOffset, size_t size) {
    std::memset(image.data() + ProjectImageOffset(recordOffset), 0, size);
  };
  blank(offsetof(ImageDesc, oSceneDesc) + offsetof(SceneDesc, pOutBuffer), 8);
  blank(offsetof(ImageDesc, oSceneDesc) + offsetof(SceneDesc, aiAxisPoints), sizeof(SceneDesc::aiAxisPoints));
  blank(offsetof(ImageDesc, oAnmDesc) + offsetof(AnmDesc, iEngineFrame), 4);
  const size_t slots = offsetof(ImageDesc, oTextMesh) + offsetof(TextMeshRequest, shadedSlots);
  blank(slots, kProjectGapBegin - slots);
  const size_t output = offsetof(ImageDesc, oOutputDesc);
  blank(output + offsetof(OutputDesc, iOutputBytes), 4);
  blank(output + offsetof(OutputDesc, pInRange), 4);
  blank(output + offsetof(OutputDesc, pCachedFrames), 4);
  blank(offsetof(ImageDesc, oComposerDesc) + offsetof(ComposerDesc, pszClipFile), sizeof(ComposerDesc::pszClipFile));
  blank(offsetof(ImageDesc, oWebPage) + offsetof(_WEBPAGEDESC, pszImageName), sizeof(_WEBPAGEDESC::pszImageName));
  return image;
}

// The file paths a project names and a pack carries.
std::vector<char*> ResourcePaths(ImageDesc* d) {
  SceneDesc& s = d->oSceneDesc;
  std::vector<char*> paths;
  if (!std::strstr(s.szModelPath, ".\\textanim\\text")) paths.push_back(s.szModelPath);
  for (char* path : {s.szBgImagePath, s.szImagePath, s.szMaskPath, s.szTexturePath, s.szBumpPath,
                     s.szOpacityMapPath, d->oOutputDesc.szTransImagePath})
    paths.push_back(path);
  return paths;
}

}  // namespace

std::vector<char*> ProjectResourcePaths(ImageDesc* d) { return ResourcePaths(d); }

int WriteProjectFile(const char* path, int libraryMode, int modelNumber, int backgroundNumber) {
  RecordCopy copy(m_oImageDesc);
  if (!FixForFile(copy.get(), libraryMode, modelNumber, backgroundNumber, true))
    return ShowSceneMessage(resources::IDS_PROJECT_NOT_CREATED);
  Bytes image(kProjectFileSize);
  ProjectImageFromRecord(copy.get(), image.data());
  if (!WriteChecked(path, image)) return ShowSceneMessage(resources::IDS_PROJECT_NOT_CREATED);
  g_savedDesc = m_oImageDesc;
  if (g_customSizeMode == 1) PutCustomSizeInScene(&g_savedDesc.oSceneDesc);
  return 1;
}

int IsProjectModified() { return ComparableImage(m_oImageDesc) != ComparableImage(g_savedDesc) ? 1 : 0; }

int MoveFrameBackgroundToProject(ImageDesc* d) {
  char* background = d->oSceneDesc.szBgImagePath;
  if (!IsFrameBackground(background)) return 0;
  char target[kPathSize];
  if (!FrameBackgroundTarget(background, target) || !CopyFile(background, target, FALSE)) return 0;
  std::memcpy(background, target, sizeof target);
  return 1;
}

int RewritePathsToFolder(ImageDesc* d, const char* folder) {
  RecordCopy rewritten(*d);
  for (char* path : ResourcePaths(&rewritten.get())) {
    if (!path[0]) continue;
    char joined[kPathSize];
    if (!FormatPath(joined, "%s%s", folder, FileNameOf(path))) return 0;
    std::memcpy(path, joined, sizeof joined);
  }
  std::memcpy(static_cast<void*>(d), &rewritten.get(), sizeof(ImageDesc));
  return 1;
}
