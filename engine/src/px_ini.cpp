/*
 * Reads the settings on top of the defaults: ReadEngineSettings resets the structure first, then
 * passes each current value as the fallback. The numeric helpers clamp what they parse but return
 * the fallback unclamped.
 */
#include "px_ini.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "platform/files.h"
#include "platform/profile.h"

namespace engine {
namespace {

constexpr int kMaxRenderers = 8;

// A missing key and an empty value both come back as an empty string. Text beyond 255 characters
// is cut.
std::string ReadString(const char* section, const char* key, const char* path) {
  char value[256] = {};
  GetPrivateProfileString(section, key, "", value, sizeof value, path);
  return value;
}

float ReadFloat(const char* section, const char* key, float fallback, float low, float high, const char* path) {
  const std::string text = ReadString(section, key, path);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // Text without a leading number, infinity and NaN take the fallback; trailing text is ignored,
  // so "0.5x" reads as 0.5.
  if (end == text.c_str() || !std::isfinite(value)) return fallback;
  return std::clamp(value, low, high);
}

int ReadInt(const char* section, const char* key, int fallback, int low, int high, const char* path) {
  const std::string text = ReadString(section, key, path);
  if (text.empty()) return fallback;
  char* end = nullptr;
  // Base 0 accepts 0x for hexadecimal and reads a leading 0 as octal, so 010 is 8.
  const long value = std::strtol(text.c_str(), &end, 0);
  if (end == text.c_str()) return fallback;
  return static_cast<int>(std::clamp<long>(value, low, high));
}

}  // namespace

bool ReadEngineSettings(const char* path, EngineSettings& settings) {
  settings = EngineSettings{};
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return false;
  // The fallback of -1 marks a missing key, which keeps the default renderers. A Count of 0
  // empties the list, and 12 is cut to 8.
  const int count = ReadInt("Renderer", "Count", -1, 0, kMaxRenderers, path);
  if (count >= 0) {
    settings.renderers.clear();
    for (int i = 1; i <= count; ++i) {
      const std::string index = std::to_string(i);
      RendererEntry entry;
      entry.file = ReadString("Renderer", ("Renderer" + index).c_str(), path);
      entry.id = ReadInt("Renderer", ("Id" + index).c_str(), i, 1, 0x7fff, path);
      // An entry without a file name is skipped, but later ones keep their own number as default
      // id.
      if (!entry.file.empty()) settings.renderers.push_back(entry);
    }
  }
  settings.ambient = ReadFloat("Engine", "Ambient", settings.ambient, 0.0f, 1.0f, path);
  settings.textureSize = ReadInt("Engine", "TextureSize", settings.textureSize, 1, 4096, path);
  const std::string drag = ReadString("Engine", "DragStyle", path);
  settings.dragSameStyle = strcasecmp(drag.c_str(), "same") == 0;
  if (!settings.dragSameStyle) settings.dragStyle = ReadInt("Engine", "DragStyle", settings.dragStyle, 0, 0x7fffffff, path);
  settings.maxSuperSampledSide = ReadInt("Engine", "MaxSuperSampledSide", settings.maxSuperSampledSide, 64, 16384, path);
  settings.glowOpacity = ReadFloat("Engine", "GlowOpacity", settings.glowOpacity, 0.0f, 1.0f, path);
  return true;
}

}  // namespace engine
