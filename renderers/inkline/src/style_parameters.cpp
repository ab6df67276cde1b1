#include <array>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "inkline_params.h"
#include "mesh_topology.h"
#include "parameter_file.h"
#include "parameters.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"
#include "scene_textures.h"

namespace {

constexpr double kPi = 3.1415926535;

// Styles whose strokes are always straight: their waviness is held at 0.
bool ForcesStraightStrokes(int style) {
  switch (style) {
    case 1: case 5: case 8: case 11: case 12: case 13: return true;
    default: return false;
  }
}

struct StyleRule {
  int (*set)(int id, int value);
  int (*get)(int id);
};

int* IntField(int id) {
  switch (id) {
    case 6: return &g_params.param6;
    case 9: return &g_params.param9;
    case 10: return &g_params.param10;
    case 11: return &g_params.param11;
    case 13: return &g_params.param13;
    case 26: return &g_params.param26;
    case 28: return &g_params.param28;
    default: return nullptr;
  }
}

float* ColorField(int id) {
  switch (id) {
    case 2: return g_params.param2Color;
    case 4: case 7: return g_params.param4Color;
    case 5: return g_params.param5Color;
    default: return nullptr;
  }
}

int SetColor(int id, int value) {
  ColorFromValue(value, ColorField(id));
  return 1;
}
int GetColor(int id) { return ColorToValue(ColorField(id)); }

int SetInt(int id, int value) {
  *IntField(id) = value;
  return 1;
}
int GetInt(int id) { return *IntField(id); }

int SetWaviness(int, int value) {
  g_params.param3 = ForcesStraightStrokes(g_params.style) ? 0 : value;
  return 1;
}
int GetWaviness(int) { return g_params.param3; }

int SetAngle(int, int value) {
  const double degrees = std::fmod(std::trunc(static_cast<double>(FloatFromBits(value))), 360.0);
  g_params.param8Angle = std::isfinite(degrees) ? static_cast<float>(degrees) : 0.0f;
  return 1;
}
int GetAngle(int) { return TruncToInt(g_params.param8Angle); }

int SetStrokeWidth(int, int value) {
  g_params.param12 = static_cast<unsigned>(value) > 8 ? 8 : value;
  return 1;
}
int GetStrokeWidth(int) { return g_params.param12; }

int SetLevel(int, int value) {
  const unsigned level = static_cast<unsigned>(value);
  g_params.param14 = level < 2 ? 2 : level > 8 ? 8 : static_cast<int>(level);
  return 1;
}
int GetLevel(int) { return g_params.param14; }

int SetCreaseAngle(int, int value) {
  g_params.param15CreaseAngle = 20.0f + 160.0f * FloatFromBits(value);
  RemarkCreaseEdges(static_cast<double>(g_params.param15CreaseAngle) * kPi / 180.0);
  return 1;
}
int GetCreaseAngle(int) { return BitsFromFloat((g_params.param15CreaseAngle - 20.0f) / 160.0f); }

// The value is a Ptr32 handle of a file name; the name is read no further than its block.
int SetTextureName(int id, int value) {
  const auto handle = static_cast<uint32_t>(value);
  const auto* source = static_cast<const char*>(Ptr32Get(handle));
  const size_t limit = Ptr32Size(handle);
  if (!source || limit == 0) return 1;
  char* buffer = g_tables.textureNames[id - kFirstTextureId];
  const size_t length = strnlen(source, limit);
  if (length >= MAX_PATH) return 1;  // no file name of this system is that long
  char name[MAX_PATH];
  std::memcpy(name, source, length);
  name[length] = '\0';
  if (strcasecmp(name, buffer) != 0) ReleaseSceneTextures();
  std::memcpy(buffer, name, length + 1);
  return 1;
}
int GetTextureName(int id) {
  return id == kFirstTextureId ? static_cast<int>(g_textureNameHandles[0]) : 1;
}

int NoSet(int, int) { return 0; }
int NoGet(int) { return 0; }

// The rule of each vocabulary id; ids without an entry change nothing.
const std::array<StyleRule, kVocabularySize> kRules = [] {
  std::array<StyleRule, kVocabularySize> rules;
  rules.fill({NoSet, NoGet});
  for (int id : {2, 4, 5, 7}) rules[id] = {SetColor, GetColor};
  for (int id : {6, 9, 10, 11, 13, 26, 28}) rules[id] = {SetInt, GetInt};
  for (int id = kFirstTextureId; id < kFirstTextureId + kTextureNameCount; ++id) rules[id] = {SetTextureName, GetTextureName};
  rules[3] = {SetWaviness, GetWaviness};
  rules[8] = {SetAngle, GetAngle};
  rules[12] = {SetStrokeWidth, GetStrokeWidth};
  rules[14] = {SetLevel, GetLevel};
  rules[15] = {SetCreaseAngle, GetCreaseAngle};
  return rules;
}();

int StyleParameterId(int style, const char* name) {
  if (style < 0 || style >= kInklineStyleCount || !FindStyleParameter(style, name)) return -1;
  return VocabularyId(name);
}

}  // namespace

int SetStyleParameter(int style, const char* name, int value) {
  const int id = StyleParameterId(style, name);
  return id < 0 ? 0 : kRules[id].set(id, value);
}

int GetStyleParameter(int style, const char* name) {
  const int id = StyleParameterId(style, name);
  return id < 0 ? 0 : kRules[id].get(id);
}
