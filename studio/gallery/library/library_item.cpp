// Names, copies and thumbnail renders shared by the makers of user library items.
#include "library_item.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "scene/file_routines.h"
#include "scene/scene_globals.h"
#include "shell/shell_globals.h"

namespace library {
namespace {

constexpr int kThumbnailSide = 50;
constexpr int kGifColours = 256;

std::string Format(const char* format, const std::string& base, int number, const char* extension) {
  char text[512];
  std::snprintf(text, sizeof text, format, base.c_str(), number, extension);
  return text;
}

// The search pattern of a name format: its number as "*".
std::string Pattern(const char* format, const std::string& base, const char* extension) {
  std::string pattern = format;
  pattern.replace(pattern.find("%d"), 2, "*");
  char text[512];
  std::snprintf(text, sizeof text, pattern.c_str(), base.c_str(), extension);
  return std::string(".\\") + text;
}

}  // namespace

std::string Full(const std::string& relative) { return std::string(g_appFolder) + "\\" + relative; }

std::string LibraryBase(const char* path, const char* fallback) {
  char base[kBaseNameSize];
  GetBaseName(base, path ? path : "");
  if (char* hash = std::strrchr(base, '#')) *hash = '\0';
  return base[0] ? base : fallback;
}

void NameItem(NewItem* item, std::string base, const char* fileFormat, const char* fileExtension,
              const char* iconFormat, const char* iconExtension) {
  for (;;) {
    item->number = std::max(NextLibraryNumber(Pattern(fileFormat, base, fileExtension).c_str()),
                            NextLibraryNumber(Pattern(iconFormat, base, iconExtension).c_str()));
    item->file = Format(fileFormat, base, item->number, fileExtension);
    item->icon = Format(iconFormat, base, item->number, iconExtension);
    if (item->file.size() <= kDragTextLength || base.size() <= 1) return;
    base.resize(base.size() - std::min(base.size() - 1, item->file.size() - kDragTextLength));
  }
}

bool CopyNew(const char* source, const char* target, NewItem* item) {
  if (!CopyFile(source, target, TRUE)) return false;
  item->made.emplace_back(target);
  SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
  return true;
}

std::unique_ptr<ImageDesc> ThumbnailCopy() {
  auto copy = std::make_unique<ImageDesc>(m_oImageDesc);
  SceneDesc& s = copy->oSceneDesc;
  s.iWidth = s.iHeight = kThumbnailSide;
  s.iOffsetX = s.iOffsetY = 0;
  s.iRenderWidth = s.iRenderHeight = kThumbnailSide;
  std::fill(std::begin(copy->oOutputDesc.aiCrop), std::end(copy->oOutputDesc.aiCrop), 0);
  copy->oOutputDesc.iOutputFlags = OUTPUT_RENDER;
  copy->oAnmDesc.iCurrentFrame = 0;
  return copy;
}

void RenderThumbnail(ImageDesc* copy, const ThumbnailLook& look, int flags, const std::string& icon) {
  SceneDesc& s = copy->oSceneDesc;
  if (look.model) std::snprintf(s.szModelPath, sizeof s.szModelPath, look.model, g_appFolder);
  s.oStyle.effectCode = EFFECT_PHONG;
  std::snprintf(s.szBgImagePath, sizeof s.szBgImagePath, look.background, g_appFolder);
  s.iAntiAlias = 2;
  s.iShadowMode = 0;
  s.iGlowOn = 0;
  s.fCamDistance = look.distance;
  s.iRenderFlags = flags;
  OutputDesc& out = copy->oOutputDesc;
  out.iOutputKind = OUTPUT_GIF;
  out.iGifColors = kGifColours;
  std::snprintf(out.szOutputPath, sizeof out.szOutputPath, "%s", Full(icon).c_str());
  GenerateImage2(copy);
}

}  // namespace library
