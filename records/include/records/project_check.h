// What a scene record read from a project file must satisfy before it replaces the live
// record: its size and version words, a canvas of at most 800 x 800 with the content inside,
// counts within their tables and every path terminated inside its field. The studio's open
// and the engine's load mode both ask it, so a file one of them accepts the other accepts.
#pragma once

#include <cstring>

#include "records/image_desc.h"

inline constexpr int kMaxProjectCanvasSide = 800;

namespace project_check {

template <size_t N>
constexpr bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

inline bool Within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace project_check

// Null when `d` may be taken over; else why not, in a few words.
inline const char* CheckProjectRecord(const ImageDesc& d) {
  using project_check::Terminated;
  using project_check::Within;
  const SceneDesc& s = d.oSceneDesc;
  const AnmDesc& a = d.oAnmDesc;
  if (d.iSize != ImageDesc::kSize || d.iVersion != kRecordVersion) return "record size or version";
  if (s.iSize != SceneDesc::kSize || s.iVersion != kRecordVersion) return "scene part size or version";
  if (a.iSize != AnmDesc::kSize || a.iVersion != kRecordVersion) return "animation part size or version";
  if (!Within(s.iWidth, 1, kMaxProjectCanvasSide) || !Within(s.iHeight, 1, kMaxProjectCanvasSide))
    return "canvas sides outside 1..800";
  if (s.iRenderWidth < 1 || s.iRenderHeight < 1 || s.iOffsetX < 0 || s.iOffsetY < 0 ||
      s.iRenderWidth > s.iWidth - s.iOffsetX || s.iRenderHeight > s.iHeight - s.iOffsetY)
    return "content outside the canvas";
  const TextMeshRequest& t = d.oTextMesh;
  if (!Within(s.oStyle.parameterCount, 0, StyleRecord::kMaxEntries)) return "style parameter count";
  if (!Within(t.textLength, 0, static_cast<int32_t>(sizeof t.text) - 1)) return "text length";
  if (!Within(t.charCount, 0, TextMeshRequest::kSlotsPerArray)) return "text character count";
  if (!Within(d.oOutputDesc.iTransColorCount, 0, OutputDesc::kMaxTransparentColors))
    return "transparent colour count";
  if (!Within(d.oComposerDesc.iClipCount, 0, ComposerDesc::kMaxClips)) return "composer clip count";
  if (!Within(d.oWebPage.iImageCount, 0, _WEBPAGEDESC::kMaxImages)) return "web image count";
  const bool pathsEnded =
      Terminated(s.szModelPath) && Terminated(s.szImagePath) && Terminated(s.szMaskPath) &&
      Terminated(s.szTexturePath) && Terminated(s.szBumpPath) && Terminated(s.szOpacityMapPath) &&
      Terminated(s.szBgImagePath) && Terminated(a.szAnimPath) && Terminated(t.text) && Terminated(t.faceName) &&
      Terminated(t.modelPath) && Terminated(d.oOutputDesc.szOutputPath) && Terminated(d.oOutputDesc.szTransImagePath) &&
      Terminated(d.oComposerDesc.szOutPath) && Terminated(d.oWebPage.szOutputPath) &&
      Terminated(d.oMaterial.szTexturePath) && Terminated(d.oMaterial.szBumpPath) &&
      Terminated(d.oMaterial.szOpacityMapPath);
  if (!pathsEnded) return "a path without its end inside its field";
  return nullptr;
}
