#include "parameter_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inkline_params.h"
#include "platform/profile.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"

InklineTables g_tables;
uint32_t g_textureNameHandles[kTextureNameCount];

namespace {

constexpr int kSketchToonStyle = 17;
uint32_t g_axisHandle = 0;

// Every value is read into a 32-character buffer: only its first 31 characters count.
std::string ReadValue(const char* section, const std::string& key, const char* fallback, const char* path) {
  char text[32] = {};
  GetPrivateProfileString(section, key.c_str(), fallback, text, sizeof text, path);
  return text;
}

int ReadCount(const char* section, const char* key, const char* path) {
  return static_cast<int>(std::strtol(ReadValue(section, key, "", path).c_str(), nullptr, 10));
}

void CopyName(char* dst, size_t size, const std::string& text) { std::snprintf(dst, size, "%s", text.c_str()); }

// "r g b" with components 0..1 -> 0x00RRGGBB; a component above 1 spills into the next field,
// missing components count as 0.
int ParseColorText(const std::string& text) {
  std::string copy = text;
  float parts[3] = {0, 0, 0};
  int found = 0;
  for (char* piece = std::strtok(copy.data(), " ,\t\r\n"); piece && found < 3; piece = std::strtok(nullptr, " ,\t\r\n"))
    parts[found++] = static_cast<float>(std::atof(piece));
  auto scaled = [](float c) { return static_cast<uint32_t>(TruncToInt(c * 255.0f)); };
  return static_cast<int>(scaled(parts[0]) << 16 | scaled(parts[1]) << 8 | scaled(parts[2]));
}

enum class Owner { Common, Style };

// One of Default, Min, Max read by its type; `stored` false when the type stores nothing.
bool ParseTypedValue(int type, Owner owner, const std::string& text, int* value) {
  switch (type) {
    case PX_PARAM_INT5: *value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); return true;
    case PX_PARAM_INT6: *value = std::atoi(text.c_str()); return true;
    case PX_PARAM_INT3:
      if (owner != Owner::Common) return false;
      *value = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
      return true;
    case PX_PARAM_FLOAT: *value = BitsFromFloat(static_cast<float>(std::atof(text.c_str()))); return true;
    case PX_PARAM_COLOR: *value = ParseColorText(text); return true;
    default: return false;
  }
}

// A type-1 Default of the sketch toon style: the file name goes into the buffer of its id.
void StoreTextureDefault(PX_PARAMETERDESC& record, const std::string& text) {
  const int id = VocabularyId(record.name);
  if (id < kFirstTextureId || id >= kFirstTextureId + kTextureNameCount) return;
  const int slot = id - kFirstTextureId;
  CopyName(g_tables.textureNames[slot], sizeof g_tables.textureNames[slot], text);
  record.defaultValue = static_cast<int32_t>(g_textureNameHandles[slot]);
}

void ReadParameterRecord(PX_PARAMETERDESC& record, const char* section, int i, Owner owner, bool textDefaults,
                         const char* path) {
  const std::string prefix = "Par" + std::to_string(i);
  record.size = sizeof(PX_PARAMETERDESC);
  CopyName(record.name, sizeof record.name, ReadValue(section, prefix + "Name", "NULL", path));
  CopyName(record.description, sizeof record.description, ReadValue(section, prefix + "Des", "NULL", path));
  record.type = static_cast<int32_t>(std::strtol(ReadValue(section, prefix + "Type", "5", path).c_str(), nullptr, 10));
  const std::string defaultText = ReadValue(section, prefix + "Default", "1", path);
  if (record.type == PX_PARAM_TEXT) {
    if (textDefaults) StoreTextureDefault(record, defaultText);
    return;
  }
  ParseTypedValue(record.type, owner, defaultText, &record.defaultValue);
  const std::string minText = ReadValue(section, prefix + "Min", "", path);
  if (!minText.empty()) ParseTypedValue(record.type, owner, minText, &record.minValue);
  const std::string maxText = ReadValue(section, prefix + "Max", "", path);
  if (!maxText.empty()) ParseTypedValue(record.type, owner, maxText, &record.maxValue);
}

// The tables hold 7 records per style; a larger or negative count is cut to what they hold.
int StyleParameterCount(const char* section, const char* path) {
  int count = ReadCount(section, "ParCount", path);
  if (count < 0) return 0;
  return count > kParametersPerStyle ? kParametersPerStyle : count;
}

bool ReadStyles(const char* path) {
  const int count = ReadCount("STYLE", "StyleCount", path);
  if (count < 1 || count > kInklineStyleCount) return false;
  for (int i = 0; i < count; ++i) {
    PX_STYLEDESC& style = g_tables.styles[i];
    style.size = sizeof(PX_STYLEDESC);
    const std::string name = ReadValue("STYLE", "Style" + std::to_string(i), "NULL", path);
    CopyName(style.name, sizeof style.name, name);
    CopyName(g_tables.sectionNames[i], sizeof g_tables.sectionNames[i], name);
    style.parameterCount = StyleParameterCount(g_tables.sectionNames[i], path);
  }
  return true;
}

bool ReadVocabulary(const char* path) {
  const int count = ReadCount("PARAMETER", "ParamCount", path);
  if (count < 1 || count > kVocabularySize) return false;
  for (int k = 0; k < count; ++k) {
    VocabularyEntry& entry = g_tables.ParameterVocabulary[k];
    CopyName(entry.name, sizeof entry.name, ReadValue("PARAMETER", "Param" + std::to_string(k), "NULL", path));
    entry.id = k;
  }
  return true;
}

bool ReadCommonRecords(const char* path) {
  const int count = ReadCount("GLOBAL PARAMETER", "ParCount", path);
  if (count < 0 || count > kCommonRecordCount) return false;
  for (int i = 0; i < count; ++i)
    ReadParameterRecord(g_tables.commonParameters[i], "GLOBAL PARAMETER", i, Owner::Common, false, path);
  return true;
}

void ReadStyleRecords(const char* path) {
  for (int s = 0; s < kInklineStyleCount; ++s) {
    const char* section = g_tables.sectionNames[s];
    if (!section[0]) continue;
    const int count = StyleParameterCount(section, path);
    for (int i = 0; i < count; ++i)
      ReadParameterRecord(g_tables.parameters[s][i], section, i, Owner::Style, s == kSketchToonStyle, path);
  }
}

}  // namespace

bool LoadParameterFile(const char* path) {
  std::memset(&g_tables, 0, sizeof g_tables);
  if (!ReadStyles(path) || !ReadVocabulary(path) || !ReadCommonRecords(path)) return false;
  ReadStyleRecords(path);
  return true;
}

void RegisterParameterHandles() {
  for (int i = 0; i < kTextureNameCount; ++i) {
    if (!g_textureNameHandles[i])
      g_textureNameHandles[i] = Ptr32Register(g_tables.textureNames[i], sizeof g_tables.textureNames[i]);
  }
  if (!g_axisHandle) g_axisHandle = Ptr32Register(AxisCoordinates, sizeof AxisCoordinates);
}

void ReleaseParameterHandles() {
  for (uint32_t& handle : g_textureNameHandles) {
    if (handle) Ptr32Release(handle);
    handle = 0;
  }
  if (g_axisHandle) Ptr32Release(g_axisHandle);
  g_axisHandle = 0;
}

uint32_t AxisCoordinatesHandle() { return g_axisHandle; }

int VocabularyId(const char* name) {
  for (const VocabularyEntry& entry : g_tables.ParameterVocabulary) {
    if (entry.name[0] && std::strcmp(entry.name, name) == 0) return entry.id;
  }
  return -1;
}

const PX_PARAMETERDESC* FindStyleParameter(int style, const char* name) {
  const int count = g_tables.styles[style].parameterCount;
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(g_tables.parameters[style][i].name, name) == 0) return &g_tables.parameters[style][i];
  }
  return nullptr;
}
