/*
 * Turns manifest recipes into the binary item files that are loaded back as raw records. Materials
 * and lights are filled in field by field from the recipe. Styles and projects start from
 * FreshScene, which resets the one live scene record, and are shaped by engine calls before being
 * saved. Whatever changes from run to run, such as handles, is zeroed so that equal recipes give
 * equal files. Recipe faults go through Keys::Fail, which names the manifest line.
 */
#include "item_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/pictor2.h"
#include "platform/files.h"
#include "records/light_record.h"
#include "records/material_record.h"
#include "records/project_image.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/scene_transfer.h"

namespace thumbgen {
namespace {

void CopyText(char* to, size_t size, const std::string& text, const Keys& keys, const char* what) {
  // One byte is kept for the closing zero: a field of 8 bytes takes 7 characters.
  if (text.size() >= size) keys.Fail(std::string(what) + " is longer than " + std::to_string(size - 1) + " characters");
  // Clears the whole field, not just the end of the text, since all its bytes go into the file.
  std::memset(to, 0, size);
  std::memcpy(to, text.data(), text.size());
}

// Two 16-bit halves in one integer, x low and y high: {1, 1} gives 1 | 65536 = 0x10001. Fractions
// are cut off by the cast.
int32_t Pack(const std::vector<double>& xy) { return static_cast<int32_t>(xy[0]) | (static_cast<int32_t>(xy[1]) << 16); }

// A raw record file of exactly sizeof(Record) bytes.
template <typename Record>
Record ReadRecordFile(const std::string& path, const Keys& keys, const char* what) {
  Record record{};
  FILE* f = FOpenPath(path.c_str(), "rb");
  const bool read = f && std::fread(&record, 1, sizeof record, f) == sizeof record;
  // Closed before the check, because Fail throws and would leave the file open.
  if (f) std::fclose(f);
  if (!read) keys.Fail(path + ": not a " + what + " file");
  return record;
}

// "textanim\textw_still.scx" gives "textw_still". Without a dot, rfind returns npos and substr
// keeps the whole name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.substr(0, base.rfind('.'));
}

std::string Extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? "" : path.substr(dot);
}

// File references are handles of this run; every loader points them at its own buffers, and
// zero keeps the written bytes the same from build to build.
void ClearFileReferences(StyleRecord& style) {
  // The table names, per effect code, a range of entries with both ends included. A style whose
  // code is not in it stays as it is.
  for (const StyleFileReferences& refs : kStyleFileReferences) {
    if (refs.code != style.effectCode) continue;
    for (int e = refs.firstEntry; e <= refs.lastEntry; ++e) style.entries[e].value = style.entries[e].defaultValue = 0;
  }
}

}  // namespace

bool FileExists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFileBytes(const std::string& path, const void* bytes, size_t size) {
  FILE* f = FOpenPath(path.c_str(), "wb");
  const bool written = f && std::fwrite(bytes, 1, size, f) == size;
  // The result of fclose counts too: buffered bytes may reach the disk only here, so a full disk
  // can show up this late.
  const bool closed = f && std::fclose(f) == 0;
  if (!written || !closed) throw std::runtime_error(path + ": cannot be written");
}

// Each call resets and returns the same global record, so a reference from an earlier call sees
// the new scene. Finish with one item, or copy out what is needed, before calling again.
ImageDesc& FreshScene() {
  ResetImageDesc(1);
  ImageDesc& d = m_oImageDesc;
  OutputDesc& o = d.oOutputDesc;
  o.iOutputFlags = 0;
  o.szOutputPath[0] = '\0';
  std::memset(o.aiCrop, 0, sizeof o.aiCrop);
  return d;
}

bool SetStyle(ImageDesc& d, EffectCode code) {
  StyleRecord& style = d.oSceneDesc.oStyle;
  style.effectCode = code;
  if (!GetStyleInfo2(code, &d, 0)) return false;
  // Set again after the engine call, so the record carries the requested code whatever the call
  // left in this field.
  style.effectCode = code;
  // Bounded by kMaxEntries as well as by the engine's count, so a larger count cannot run past the
  // entries array.
  for (int k = 0; k < style.parameterCount && k < StyleRecord::kMaxEntries; ++k) style.entries[k].value = style.entries[k].defaultValue;
  return true;
}

void WriteMaterialItem(const Item& item) {
  const Keys& k = item.recipe;
  MaterialRecord m{};
  m.iSize = MaterialRecord::kSize;
  m.iVersion = kRecordVersion;
  const auto colour = k.Numbers("color", 3, {1, 1, 1});
  for (int i = 0; i < 3; ++i) m.fColor[i] = static_cast<float>(colour[i]);
  m.fSpecular = static_cast<float>(k.Number("specular", 80));
  m.fGloss = static_cast<float>(k.Number("gloss", 30));
  m.iMapCoord = static_cast<int32_t>(k.Integer("mapcoord", 0));
  m.iMapRepeat = Pack(k.Numbers("repeat", 2, {1, 1}));
  m.iMapScale = Pack(k.Numbers("scale", 2, {1, 1}));
  m.iMapOffset = Pack(k.Numbers("offset", 2, {0, 0}));
  CopyText(m.szTexturePath, sizeof m.szTexturePath, k.Text("texture"), k, "texture");
  CopyText(m.szBumpPath, sizeof m.szBumpPath, k.Text("bump"), k, "bump");
  m.iOpacityMode = static_cast<int32_t>(k.Integer("opacitymode", 1));
  m.fOpacity = static_cast<float>(k.Number("opacity", 100));
  m.iTarget = static_cast<int32_t>(k.Integer("part", 3));
  // Checked after the defaults are in and before anything is written, so a bad recipe leaves no
  // file. Gloss starts at 1, unlike the other two.
  if (m.fSpecular < 0 || m.fSpecular > 100 || m.fGloss < 1 || m.fGloss > 100 || m.fOpacity < 0 || m.fOpacity > 100)
    k.Fail("specular and opacity are 0..100, gloss 1..100");
  // An empty path means no picture and is accepted; a named one must already exist, so maps have
  // to be made before materials.
  for (const char* path : {m.szTexturePath, m.szBumpPath})
    if (path[0] && !FileExists(path)) k.Fail(std::string(path) + " does not exist");
  WriteFileBytes(item.file, &m, sizeof m);
}

void WriteLightItem(const Item& item) {
  const Keys& k = item.recipe;
  LightRecord l{};
  l.iSize = LightRecord::kSize;
  l.iVersion = kRecordVersion;
  l.iLightFlags = static_cast<int32_t>(k.Integer("flags", 0x10007));
  for (int i = 0; i < 4; ++i) {
    // r, g, b (0..1), distance, angle 1, angle 2
    const auto v = k.Numbers("light" + std::to_string(i), 6, {0.5, 0.5, 0.5, 300, 90.0 * i, 150});
    for (int c = 0; c < 3; ++c) l.fLightColor[i][c] = static_cast<float>(v[c]);
    l.fLightParam[i] = static_cast<float>(v[3]);
    l.fLightAngle1[i] = static_cast<float>(v[4]);
    l.fLightAngle2[i] = static_cast<float>(v[5]);
  }
  WriteFileBytes(item.file, &l, sizeof l);
}

void WriteStyleItem(const Item& item) {
  const auto code = static_cast<EffectCode>(item.recipe.Integer("code", -1));
  ImageDesc& d = FreshScene();
  if (!SetStyle(d, code)) item.recipe.Fail("the engine knows no style " + item.recipe.Text("code"));
  // A copy, so that clearing the references does not touch the live scene.
  StyleRecord style = d.oSceneDesc.oStyle;
  ClearFileReferences(style);
  WriteFileBytes(item.file, &style, sizeof style);
}

// Builds the scene in the live record step by step, then saves it. The order counts: the style,
// material and light go in before the camera, and the size and version stamps come last. Each
// optional part is skipped when its key is missing, which leaves the value from FreshScene.
void WriteProjectItem(const Item& item) {
  const Keys& k = item.recipe;
  ImageDesc& d = FreshScene();
  SceneDesc& s = d.oSceneDesc;
  const bool text = k.Has("text");
  // With text= the model is a template and any model= is ignored; without it, model= must be
  // given.
  const std::string model = text ? k.Text("template", "textanim\\textw_still.scx") : k.Text("model");
  if (model.empty()) k.Fail("a project needs text= or model=");
  if (!FileExists(model)) k.Fail(model + " does not exist");
  CopyText(s.szModelPath, sizeof s.szModelPath, ".\\" + model, k, "model");
  if (text) {
    CopyText(d.oTextMesh.text, sizeof d.oTextMesh.text, k.Text("text"), k, "text");
    d.oTextMesh.textLength = static_cast<int32_t>(std::strlen(d.oTextMesh.text));
  }
  if (k.Has("effect") && !SetStyle(d, static_cast<EffectCode>(k.Integer("effect", 0)))) k.Fail("unknown effect");
  if (k.Has("material")) {
    // The material and light files are read back from disk, so their pages must be made before the
    // project page.
    const auto m = ReadRecordFile<MaterialRecord>(k.Text("material"), k, "material");
    SetSceneMaterial(&d, &m, 1);
    d.oMaterial = m;
    s.iRenderFlags |= RENDER_MATERIAL;  // a material is applied
  }
  if (k.Has("light")) {
    const auto l = ReadRecordFile<LightRecord>(k.Text("light"), k, "light");
    SetSceneLight(&d, &l);
  }
  if (k.Has("background")) {
    if (!FileExists(k.Text("background"))) k.Fail(k.Text("background") + " does not exist");
    CopyText(s.szBgImagePath, sizeof s.szBgImagePath, ".\\" + k.Text("background"), k, "background");
    s.iBgPlacement = static_cast<int32_t>(k.Integer("placement", s.iBgPlacement));
    // A background is shown at its own size only when the content is 256 or more a side.
    if (s.iRenderWidth < 256 && s.iRenderHeight < 256) s.iBgPictureSize = 0;
  }
  if (k.Has("animation")) {
    if (!FileExists(k.Text("animation"))) k.Fail(k.Text("animation") + " does not exist");
    CopyText(d.oAnmDesc.szAnimPath, sizeof d.oAnmDesc.szAnimPath, ".\\" + k.Text("animation"), k, "animation");
    d.oAnmDesc.iFrameCount = GetFrameCount2(d.oAnmDesc.szAnimPath) / 3;
  }
  // The fallback is what the scene holds by now, so a recipe without camera= keeps the view set up
  // so far. With the key, all three numbers are required.
  const auto camera = k.Numbers("camera", 3, {s.fCamDistance, s.fCamElevation, s.fCamAzimuth});
  s.fCamDistance = static_cast<float>(camera[0]);
  s.fCamElevation = static_cast<float>(camera[1]);
  s.fCamAzimuth = static_cast<float>(camera[2]);

  // What the project writer does to its copy before writing.
  d.iSize = ImageDesc::kSize;
  d.iVersion = kRecordVersion;
  s.iSize = SceneDesc::kSize;
  s.iVersion = kRecordVersion;
  d.oAnmDesc.iSize = AnmDesc::kSize;
  d.oAnmDesc.iVersion = kRecordVersion;
  if (text) {
    // A text model is rebuilt by the first render after loading.
    d.oTextMesh.kind |= 1;
    // Whatever folder the template came from, the saved path points into textanim: "x\foo.scx"
    // becomes ".\textanim\foo.scx". Done only now, as the existence check needed the real path.
    CopyText(s.szModelPath, sizeof s.szModelPath, ".\\textanim\\" + BaseName(model) + Extension(model), k, "model");
  }
  ClearFileReferences(s.oStyle);
  auto bytes = std::make_unique<uint8_t[]>(kProjectFileSize);
  ProjectImageFromRecord(d, bytes.get());
  // The output buffer handles mean nothing in a file; zero keeps the bytes the same every build.
  std::memset(bytes.get() + offsetof(ImageDesc, oSceneDesc) + offsetof(SceneDesc, pOutBuffer), 0, 4);
  std::memset(bytes.get() + offsetof(ImageDesc, oSceneDesc) + offsetof(SceneDesc, pOutBuffer2), 0, 4);
  WriteFileBytes(item.file, bytes.get(), kProjectFileSize);
}

}  // namespace thumbgen
