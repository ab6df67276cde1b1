// User library items of the Project and Object pages: a project file with copies of the files
// it names, and an exported scene of the current model, each with a rendered thumbnail.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/pictor2.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "library_item.h"
#include "platform/files.h"
#include "publish/web_project_file.h"
#include "publish/web_project_mode.h"
#include "scene/file_routines.h"
#include "scene/material_routines.h"
#include "scene/project_file.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"

namespace library {
namespace {

constexpr int kThumbnailSide = 50;
constexpr char kThumbnailBackground[] = "$$PBk$$.bmp";

template <size_t N>
void SetPath(char (&field)[N], const std::string& path) {
  std::snprintf(field, N, "%s", path.c_str());
}

// The paths a project item rewrites, kept to be put back when the item fails.
struct ScenePaths {
  char model[128], image[128], mask[128], texture[128], bump[128], background[128], partTexture[128];

  static ScenePaths Of(const ImageDesc& d) {
    const SceneDesc& s = d.oSceneDesc;
    ScenePaths p{};
    std::memcpy(p.model, s.szModelPath, sizeof p.model);
    std::memcpy(p.image, s.szImagePath, sizeof p.image);
    std::memcpy(p.mask, s.szMaskPath, sizeof p.mask);
    std::memcpy(p.texture, s.szTexturePath, sizeof p.texture);
    std::memcpy(p.bump, s.szBumpPath, sizeof p.bump);
    std::memcpy(p.background, s.szBgImagePath, sizeof p.background);
    std::memcpy(p.partTexture, d.oMaterial.szTexturePath, sizeof p.partTexture);
    return p;
  }
  void PutInto(ImageDesc& d) const {
    SceneDesc& s = d.oSceneDesc;
    const bool modelChanged = std::memcmp(s.szModelPath, model, sizeof model) != 0;
    std::memcpy(s.szModelPath, model, sizeof model);
    std::memcpy(s.szImagePath, image, sizeof image);
    std::memcpy(s.szMaskPath, mask, sizeof mask);
    std::memcpy(s.szTexturePath, texture, sizeof texture);
    std::memcpy(s.szBumpPath, bump, sizeof bump);
    std::memcpy(s.szBgImagePath, background, sizeof background);
    std::memcpy(d.oMaterial.szTexturePath, partTexture, sizeof partTexture);
    if (modelChanged) SetCurrentModel(s.szModelPath);
  }
};

// The background picture fitted into 50 x 50 in the work folder, for the thumbnail; empty when
// the picture cannot be read.
std::string ThumbnailBackground(const char* picture) {
  imaging::Image* image = imaging::ReadImage(picture);
  if (!image) return "";
  const int w = imaging::Columns(image), h = imaging::Rows(image), longer = std::max(w, h);
  imaging::Image* small = imaging::ScaleImage(image, std::max(1, w * kThumbnailSide / longer),
                                              std::max(1, h * kThumbnailSide / longer));
  imaging::DestroyImages(image);
  const std::string path = std::string(g_tempFolder) + kThumbnailBackground;
  const bool written = small && imaging::WriteImage(small, path.c_str());
  imaging::DestroyImages(small);
  return written ? path : "";
}

// Copies the file the field names into the library folder as "<base>#<n><ext>", n free there,
// and makes the field name the copy; false when it cannot be made.
template <size_t N>
bool CopyNumbered(char (&field)[N], const char* folder, const char* fallback, NewItem* item, int* number) {
  const std::string source = field;
  const std::string base = LibraryBase(source.c_str(), fallback);
  const char* extension = ExtensionOf(source.c_str());
  char pattern[512], target[512];
  std::snprintf(pattern, sizeof pattern, ".\\%s\\%s#*%s", folder, base.c_str(), extension);
  *number = NextLibraryNumber(pattern);
  std::snprintf(target, sizeof target, ".\\%s\\%s#%d%s", folder, base.c_str(), *number, extension);
  if (std::strlen(target) >= N || !CopyNew(source.c_str(), target, item)) return false;
  SetPath(field, target);
  return true;
}

bool IsCopiedModel(const char* path) {
  const char* extension = ExtensionOf(path);
  return !strcasecmp(extension, ".scx") || !strcasecmp(extension, ".3ds");
}

// An object model is copied into the scene library under a number free there, so that no
// other item's model is taken for this project's; false when it cannot be.
bool CopyModel(NewItem* item, int* number) {
  SceneDesc& live = m_oImageDesc.oSceneDesc;
  if (!IsCopiedModel(live.szModelPath) || !CopyNumbered(live.szModelPath, "scenes\\usr", "object", item, number))
    return false;
  SetCurrentModel(live.szModelPath);
  // The material goes on the renamed model again; a model without one is left bare.
  if (g_materialApplied) ApplyMaterial(1, 0, 0);
  return true;
}

void RenderProjectThumbnail(const NewItem& item, const std::string& background) {
  const SceneDesc& live = m_oImageDesc.oSceneDesc;
  auto copy = ThumbnailCopy();
  SceneDesc& s = copy->oSceneDesc;
  if (!background.empty()) SetPath(s.szBgImagePath, background);
  const int width = std::max(1, live.iWidth), height = std::max(1, live.iHeight);
  s.iOffsetX = live.iOffsetX * kThumbnailSide / width;
  s.iRenderWidth = live.iRenderWidth * kThumbnailSide / width;
  s.iOffsetY = live.iOffsetY * kThumbnailSide / height;
  s.iRenderHeight = live.iRenderHeight * kThumbnailSide / height;
  s.fCamPanX = live.fCamPanX * kThumbnailSide / width;
  s.fCamPanY = live.fCamPanY * kThumbnailSide / width;
  s.iRenderFlags &= ~RENDER_NORMAL;
  OutputDesc& out = copy->oOutputDesc;
  out.iOutputKind = OUTPUT_GIF;
  out.iGifColors = 256;
  SetPath(out.szOutputPath, Full(item.icon));
  GenerateImage2(copy.get());
}

// While the web-project mode is on, the project item starts a web project of its own.
void StartWebProject(const NewItem& item, const std::string& fullBase, const std::string& base) {
  if (!IsWebProjectMode()) return;
  StartLibraryWebProject(item.position == -1 ? base.c_str() : fullBase.c_str(), item.number, item.position,
                         Full(item.icon).c_str());
  VpaGifChunk gif = {};
  gif.head.tag = kGifChunkTag;
  if (g_webProject.GetChunk(&gif)) {
    SetPath(gif.itemName, item.name);
    g_webProject.SetChunk(&gif);
  }
}

}  // namespace

bool AddProject(NewItem* item) {
  SceneDesc& live = m_oImageDesc.oSceneDesc;
  const ScenePaths before = ScenePaths::Of(m_oImageDesc);
  item->restore = [before] { before.PutInto(m_oImageDesc); };
  char fullBase[kBaseNameSize];
  GetBaseName(fullBase, live.szModelPath);
  const std::string base = LibraryBase(live.szModelPath, "project");
  NameItem(item, base, "project\\usr\\%s#%d%s", ".vpj", "system\\project\\usr\\%s#%d%s", ".gif");
  std::string thumbnailBackground;
  int backgroundNumber = 0;
  if (live.szBgImagePath[0]) {
    thumbnailBackground = ThumbnailBackground(live.szBgImagePath);
    if (!CopyNumbered(live.szBgImagePath, "project\\usr", "background", item, &backgroundNumber)) return false;
  }
  RenderProjectThumbnail(*item, thumbnailBackground);
  int modelNumber = 0;
  if (live.szModelPath[0] && GetModelKind(live.szModelPath) == MODEL_OBJECT) {
    if (!CopyModel(item, &modelNumber)) return false;
  } else if (g_modelKind & MODEL_TEXT_BIT) {
    ApplyMaterial(FontivaSetMaterial(), 0, 0);
  }
  for (char* path : {m_oImageDesc.oMaterial.szTexturePath, live.szTexturePath, live.szBumpPath, live.szImagePath,
                     live.szMaskPath}) {
    bool created = false;
    if (CopyToProjectLibrary(item->number, path, 128, &created) && created) item->made.emplace_back(path);
  }
  if (!WriteProjectFile(Full(item->file).c_str(), 1, modelNumber, backgroundNumber)) return false;
  StartWebProject(*item, fullBase, base);
  return true;
}

bool AddObject(NewItem* item) {
  NameItem(item, LibraryBase(m_oImageDesc.oSceneDesc.szModelPath, "object"), "scenes\\usr\\%s#%d%s", ".scx",
           "system\\object\\usr\\%s#%d%s", ".gif");
  auto copy = ThumbnailCopy();
  ResetCamera(copy.get(), 0);
  copy->oSceneDesc.iBgPlacement = 1;
  RenderThumbnail(copy.get(), {nullptr, "%s\\system\\ThumbObjBk.bmp", 1.7f}, 0, item->icon);
  OutputDesc& out = copy->oOutputDesc;
  out.iOutputFlags = OUTPUT_SCENE_FILE;
  SetPath(out.szOutputPath, Full(item->file));
  GenerateImage2(copy.get());
  SetFileAttributes(Full(item->file).c_str(), FILE_ATTRIBUTE_NORMAL);
  // The exported scene must load as a model, or the item could not be used.
  return IsValidModel(Full(item->file).c_str()) != 0;
}

}  // namespace library
