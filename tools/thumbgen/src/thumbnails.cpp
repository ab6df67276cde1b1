/*
 * Turns library items into small gallery icons. The engine-drawn icons start from FreshScene, fill
 * in the scene description and end in Render, which has the engine write the file and throws if it
 * did not. Items that hold settings instead of a model are first read by Load, and the thumbnail
 * settings are applied afterwards so that they win. Background pictures bypass the engine and are
 * only scaled.
 */
#include "thumbnails.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <cstdio>

#include "engine/pictor2.h"
#include "imaging/image.h"
#include "item_files.h"
#include "platform/files.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"

namespace thumbgen {
namespace {

constexpr int kIconSide = 50;
constexpr int kTextIconWidth = 104;

// Refuses text that would leave no room for the closing zero. Clearing the whole buffer removes
// any longer earlier text.
void SetPath(char* to, size_t size, const std::string& path) {
  if (path.size() >= size) throw std::runtime_error(path + ": the path is too long");
  std::memset(to, 0, size);
  std::memcpy(to, path.data(), path.size());
}

// Makes the rendered area fill the canvas, replacing any offset or size the scene had.
void SetCanvas(SceneDesc& s, int width, int height) {
  s.iWidth = s.iRenderWidth = width;
  s.iHeight = s.iRenderHeight = height;
  s.iOffsetX = s.iOffsetY = 0;
}

void SetText(ImageDesc& d, const std::string& model, const std::string& text) {
  SetPath(d.oSceneDesc.szModelPath, sizeof d.oSceneDesc.szModelPath, ".\\" + model);
  SetPath(d.oTextMesh.text, sizeof d.oTextMesh.text, text);
  d.oTextMesh.textLength = static_cast<int32_t>(text.size());
}

// Asks for a GIF of 256 colours at the icon path: one frame (flags 1) or every output frame
// rendered anew (0x20), looping.
void Render(ImageDesc& d, const std::string& icon, int outputFlags) {
  OutputDesc& o = d.oOutputDesc;
  SetPath(o.szOutputPath, sizeof o.szOutputPath, icon);
  o.iOutputKind = OUTPUT_GIF;
  o.iGifColors = 256;
  o.iGifOptions = GIF_LOOP;
  o.iTransparencyMode = 0;
  o.iOutputFlags = outputFlags;
  std::memset(o.aiCrop, 0, sizeof o.aiCrop);
  // Success needs both the engine's result and an icon file on disk.
  if (!GenerateImage2(&d) || !FileExists(icon)) throw std::runtime_error(icon + ": the engine did not render it");
  o.iOutputFlags = 0;
}

// The engine's load mode: the file's records into the scene.
void Load(ImageDesc& d, const std::string& file) {
  SceneDesc& s = d.oSceneDesc;
  SetPath(s.szModelPath, sizeof s.szModelPath, ".\\" + file);
  const int flags = s.iRenderFlags;
  s.iRenderFlags = RENDER_LOAD;
  // The result is kept until the flags are back, so they are restored on failure too.
  const int loaded = GenerateImage2(&d);
  d.oSceneDesc.iRenderFlags = flags;
  if (!loaded) throw std::runtime_error(file + ": the engine cannot load it");
}

// The library thumbnail settings shared by objects, materials and lights.
void LibrarySettings(ImageDesc& d, const char* model, const char* background, float distance) {
  SceneDesc& s = d.oSceneDesc;
  SetPath(s.szModelPath, sizeof s.szModelPath, model);
  SetStyle(d, EFFECT_PHONG);
  SetPath(s.szBgImagePath, sizeof s.szBgImagePath, background);
  s.iAntiAlias = 2;
  s.iShadowMode = 0;
  s.iGlowOn = 0;
  s.fCamDistance = distance;
  SetCanvas(s, kIconSide, kIconSide);
}

}  // namespace

void RenderObjectIcon(const std::string& file, const std::string& icon) {
  ImageDesc& d = FreshScene();
  ResetCamera(&d, 0);
  // The temporary path string lives until the call ends, which is enough because SetPath copies
  // it.
  LibrarySettings(d, (".\\" + file).c_str(), ".\\system\\ThumbObjBk.bmp", 1.7f);
  d.oSceneDesc.iBgPlacement = 1;
  d.oSceneDesc.iRenderFlags = 0;
  Render(d, icon, 1);
}

void RenderMaterialIcon(const std::string& file, const std::string& icon) {
  ImageDesc& d = FreshScene();
  // Load leaves the material file in the model path; LibrarySettings then puts the sphere there,
  // so this order matters.
  Load(d, file);
  d.oMaterial.iTarget = 3;
  ResetCamera(&d, 1);
  LibrarySettings(d, ".\\system\\sphere.scx", ".\\system\\ThumbMatBk.bmp", 1.6f);
  d.oSceneDesc.iBgPlacement = 1;
  d.oSceneDesc.iRenderFlags = RENDER_MATERIAL_THUMBNAIL | RENDER_MATERIAL;
  Render(d, icon, 1);
}

void RenderLightIcon(const std::string& file, const std::string& icon) {
  ImageDesc& d = FreshScene();
  Load(d, file);
  ResetCamera(&d, 1);
  LibrarySettings(d, ".\\system\\light.scx", ".\\system\\ThumbObjBk.bmp", 1.7f);
  SceneDesc& s = d.oSceneDesc;
  s.iRenderFlags = RENDER_LIBRARY_THUMBNAIL | RENDER_LIGHTS_CHANGED;
  // Asks for the material step only when the loaded target has to be changed.
  if (s.iMatTarget != 3) {
    s.iRenderFlags |= RENDER_MATERIAL;
    s.iMatTarget = 3;
  }
  Render(d, icon, 1);
}

void RenderProjectIcon(const std::string& file, const std::string& icon) {
  ImageDesc& d = FreshScene();
  Load(d, file);
  SceneDesc& s = d.oSceneDesc;
  // A project file's style holds no file references; the studio points them at its buffers.
  SetStyle(d, s.oStyle.effectCode);
  // Scales the project's own canvas to the icon: 400 x 300 gives 0.125 across and about 0.167
  // down. Must be computed before the width and height are overwritten below.
  const float scaleX = float(kIconSide) / s.iWidth, scaleY = float(kIconSide) / s.iHeight;
  s.fCamPanX *= scaleX;
  s.fCamPanY *= scaleX;
  s.iOffsetX = static_cast<int>(s.iOffsetX * scaleX);
  s.iOffsetY = static_cast<int>(s.iOffsetY * scaleY);
  // Truncation could shrink a small render area to 0, so at least one pixel is kept.
  s.iRenderWidth = std::max(1, static_cast<int>(s.iRenderWidth * scaleX));
  s.iRenderHeight = std::max(1, static_cast<int>(s.iRenderHeight * scaleY));
  s.iWidth = s.iHeight = kIconSide;
  s.iRenderFlags &= ~RENDER_NORMAL;
  d.oAnmDesc.iCurrentFrame = 0;
  Render(d, icon, 1);
}

void RenderEffectIcon(const std::string& file, const std::string& icon) {
  StyleRecord style{};
  FILE* f = FOpenPath(file.c_str(), "rb");
  // A file shorter than the record is accepted if it holds more than the first four bytes; the
  // fields it lacks stay zero from the initialiser.
  const bool read = f && std::fread(&style, 1, sizeof style, f) > sizeof(int32_t);
  if (f) std::fclose(f);
  if (!read) throw std::runtime_error(file + ": not a style file");
  ImageDesc& d = FreshScene();
  SetText(d, "textanim\\textw_still.scx", "Aa");
  // An unknown code stops here, before anything is rendered.
  if (!SetStyle(d, style.effectCode)) throw std::runtime_error(file + ": the engine knows no such style");
  // inkline's styles draw ink as if on paper: a light ground shows them; lustre's keep the
  // studio's dark one.
  if (style.effectCode >> 16 == 1) {
    const float paper[3] = {0.86f, 0.86f, 0.83f};
    std::copy(paper, paper + 3, d.oSceneDesc.fBgColor);
  }
  d.oSceneDesc.fCamDistance = 1.9f;
  d.oSceneDesc.iAntiAlias = 2;
  SetCanvas(d.oSceneDesc, kIconSide, kIconSide);
  Render(d, icon, 1);
}

void RenderAnimationIcon(const std::string& file, const std::string& icon, const std::string& sample) {
  ImageDesc& d = FreshScene();
  SetText(d, "textanim\\textw_still.scx", sample);
  SetPath(d.oAnmDesc.szAnimPath, sizeof d.oAnmDesc.szAnimPath, ".\\" + file);
  // Applies the scene's own style code again through SetStyle.
  SetStyle(d, d.oSceneDesc.oStyle.effectCode);
  SceneDesc& s = d.oSceneDesc;
  s.iAntiAlias = 1;
  SetCanvas(s, kIconSide, kIconSide);
  s.iShadowMode = 0;
  // Keeps a third of the template's frames, so 30 become 10. Fewer than 3 round down to 0, which
  // is an error here.
  d.oAnmDesc.iFrameCount = GetFrameCount2(d.oAnmDesc.szAnimPath) / 3;
  if (d.oAnmDesc.iFrameCount < 1) throw std::runtime_error(file + ": no frames");
  s.iRenderFlags = 0;
  s.fCamPanX = s.fCamPanY = 0;
  Render(d, icon, 0x20);
}

void RenderTextIcon(const std::string& file, const std::string& icon, const std::string& sample) {
  ImageDesc& d = FreshScene();
  SetText(d, file, sample);
  SceneDesc& s = d.oSceneDesc;
  s.iAntiAlias = 1;
  SetCanvas(s, kTextIconWidth, kIconSide);
  s.iShadowMode = 0;
  const int frames = GetFrameCount2(s.szModelPath) / 3;
  // Unlike an animation, a text template with fewer than 3 frames is still valid: the count is
  // raised to 1 and a single still frame is rendered below.
  d.oAnmDesc.iFrameCount = std::max(frames, 1);
  s.iRenderFlags = 0;
  Render(d, icon, frames > 0 ? 0x20 : 1);
}

void RenderFrameIcon(const std::string& model, const std::string& picture, const std::string& icon) {
  ImageDesc& d = FreshScene();
  SceneDesc& s = d.oSceneDesc;
  // The model is the frame itself, and the picture is handed over as the scene's image.
  SetPath(s.szModelPath, sizeof s.szModelPath, ".\\" + model);
  SetPath(s.szImagePath, sizeof s.szImagePath, ".\\" + picture);
  s.iAntiAlias = 2;
  s.fCamDistance = 1.6f;
  SetCanvas(s, kIconSide, kIconSide);
  Render(d, icon, 1);
}

void WriteBackgroundIcon(const std::string& file, const std::string& icon) {
  // The smart pointers release both images on each way out, including the throws.
  std::unique_ptr<imaging::Image, void (*)(imaging::Image*)> image(imaging::ReadImage(file.c_str()), imaging::DestroyImages);
  if (!image) throw std::runtime_error(file + ": cannot be read: " + imaging::LastError());
  const int w = imaging::Columns(image.get()), h = imaging::Rows(image.get()), longer = std::max(w, h);
  // Integer scaling by the longer side: 800 x 600 becomes 50 x 37. A very thin picture such as
  // 1000 x 10 would round to 0 high, so each side is at least 1.
  std::unique_ptr<imaging::Image, void (*)(imaging::Image*)> scaled(
      imaging::ScaleImage(image.get(), std::max(1, w * kIconSide / longer), std::max(1, h * kIconSide / longer)),
      imaging::DestroyImages);
  if (!scaled || !imaging::WriteImage(scaled.get(), icon.c_str()))
    throw std::runtime_error(icon + ": cannot be written: " + imaging::LastError());
}

}  // namespace thumbgen
