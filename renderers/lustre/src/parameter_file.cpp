/*
 * Reads the style sections and the common defaults of an INI file into one staging record, and
 * copies that record over the live tables only when every style section has passed its checks.
 * LoadParameterFile clears the staging record, runs a StyleReader for each style, then
 * ReadDefaults and TakeFileTables, so a refused file leaves the live state as it was. Text
 * parameters travel as 32-bit handles of fixed buffers. RegisterLustreHandles has to run before a
 * load, because the descriptors copy the handle values as they stand at that moment.
 */
#include "parameter_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lustre_state.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/ptr32.h"
#include "renderer_common/param_value.h"
#include "vq/vq_debug.h"

namespace {

// Decides which keys ReadSlot reads after name, description and type. The two float kinds take
// Default, Min and Max and differ only in how many characters of Default count (7 or 63). Switch
// and Reflection take an integer Default, Text takes a string, and None takes nothing more.
enum class SlotKind { None, Float, FloatWideDefault, Switch, Reflection, Text };

using K = SlotKind;
// Which slot is read how, per style.
const SlotKind kLayout[kLustreStyleCount][kLustreSlotCount] = {
    {K::Float, K::Float, K::Float, K::Float, K::Switch, K::None, K::None, K::None},                         // PHONG
    {K::Float, K::Float, K::Float, K::Float, K::Reflection, K::Float, K::Float, K::Text},                   // GOLD
    {K::Float, K::Float, K::Float, K::Float, K::Reflection, K::Float, K::Float, K::Text},                   // SILVER
    {K::Float, K::Float, K::Float, K::Float, K::Reflection, K::Float, K::Float, K::Text},                   // COPPER
    {K::Float, K::Float, K::Float, K::Float, K::Float, K::None, K::None, K::None},                          // MARBLE
    {K::Float, K::Float, K::Float, K::Float, K::Float, K::None, K::None, K::None},                          // WOOD
    {K::Float, K::Float, K::Float, K::Float, K::Float, K::FloatWideDefault, K::Text, K::Switch},            // BUMP
    {K::Float, K::Float, K::Float, K::Float, K::None, K::None, K::None, K::None},                           // CLAY
};

// Room for the 63 characters that a text default may have, plus the terminator.
constexpr int kTextSize = 64;

// Everything the file sets, read completely before any of it is taken.
struct FileTables {
  PX_PARAMETERDESC descs[kLustreStyleCount][kLustreSlotCount];
  float values[kLustreStyleCount][kLustreSlotCount];
  // Kept apart from values because the reflection switch is a plain integer. Only Reflection slots
  // write it, so the other styles keep the 0 from the memset.
  int reflectionOn[kLustreStyleCount];
  char bumpMapName[kMapNameSize];
  // Shared by the three metal styles: each of their Text slots writes here, so the one read last
  // decides.
  char chromeMapName[kMapNameSize];
  char textDefaults[kLustreStyleCount][kLustreSlotCount][kTextSize];
  int shadowMode;
  float softTransparency, softBlur, xOffset, yOffset, planeZ;
  int glowMode, glowWidth, glowColor;
  int antiAlias;
  int bkImagePlace;
};

FileTables g_file;
// The live text buffers behind g_textHandles. TakeFileTables overwrites their contents in place,
// so a handle given out earlier stays valid and shows the new text after a reload.
char g_textDefaults[kLustreStyleCount][kLustreSlotCount][kTextSize];
uint32_t g_textHandles[kLustreStyleCount][kLustreSlotCount];
uint32_t g_bumpNameHandle, g_chromeNameHandle, g_axisHandle;

// Returns at most `chars` characters of the value; the buffer has one more for the terminator, and
// a longer value is cut. With 7 characters, "0.1234567" comes back as "0.12345".
std::string Read(const char* section, const std::string& key, const char* fallback, int chars, const char* path) {
  std::string text(static_cast<size_t>(chars) + 1, '\0');
  GetPrivateProfileString(section, key.c_str(), fallback, text.data(), static_cast<DWORD>(chars + 1), path);
  // Drops the unused zero bytes, so that the string's length is that of the text.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A missing key yields the word "Default", which atof turns into 0, as it does with other text
// that is not a number.
float ReadNumber(const char* section, const std::string& key, int chars, const char* path) {
  return static_cast<float>(std::atof(Read(section, key, "Default", chars, path).c_str()));
}

void Copy(char* dst, size_t size, const std::string& text) { std::snprintf(dst, size, "%s", text.c_str()); }

// Reads one style's section into g_file. The first fault ends the reading with a message, and
// slots already written stay in g_file, which is harmless because nothing is taken from it after a
// failure.
class StyleReader {
 public:
  StyleReader(int style, const char* path) : style_(style), section_(StyleName(style)), path_(path) {}

  bool Read() {
    // Four bytes are enough: the call returns 0 for a missing or empty section, and a non-zero
    // count even when the contents do not fit.
    char probe[4];
    if (GetPrivateProfileSection(section_, probe, sizeof probe, path_) == 0) return Fail("the section is missing");
    const int count = StyleParameterCount(style_);
    for (int i = 0; i < count; ++i) {
      if (!ReadSlot(i)) return false;
    }
    // Names must differ within a style because FindStyleSlot returns the first match, so a second
    // slot of the same name could not be reached by name.
    for (int i = 0; i < count; ++i)
      for (int j = 0; j < i; ++j)
        if (std::strcmp(g_file.descs[style_][i].name, g_file.descs[style_][j].name) == 0)
          return Fail("two parameters are named \"" + std::string(g_file.descs[style_][i].name) + "\"");
    return true;
  }

 private:
  std::string Key(int slot, const char* what) const { return "Par" + std::to_string(slot) + what; }

  bool Fail(const std::string& why) const {
    vqDebugPrintf("LUSTRE_Par.ini [%s]: %s", section_, why.c_str());
    return false;
  }

  bool ReadSlot(int slot) {
    PX_PARAMETERDESC& desc = g_file.descs[style_][slot];
    const SlotKind kind = kLayout[style_][slot];
    desc.size = sizeof(PX_PARAMETERDESC);
    Copy(desc.name, sizeof desc.name, lustreRead(Key(slot, "Name"), "", 31));
    if (!desc.name[0]) return Fail("parameter " + std::to_string(slot) + " has no name");
    Copy(desc.description, sizeof desc.description, lustreRead(Key(slot, "Desc"), "Default", 63));
    // Used only when the Type key is missing.
    const int typeDefault = kind == K::Switch || kind == K::Reflection ? PX_PARAM_INT6 : 0;
    desc.type = static_cast<int32_t>(GetPrivateProfileInt(section_, Key(slot, "Type").c_str(), typeDefault, path_));
    switch (kind) {
      case K::Float:
      case K::FloatWideDefault: return ReadFloat(slot, desc, kind == K::FloatWideDefault ? 63 : 7);
      case K::Switch:
      case K::Reflection: {
        const int value = static_cast<int>(GetPrivateProfileInt(section_, Key(slot, "Default").c_str(), 0, path_));
        desc.defaultValue = value;
        if (kind == K::Reflection) g_file.reflectionOn[style_] = value;
        else g_file.values[style_][slot] = FloatFromBits(value);
        return true;
      }
      case K::Text: {
        // A missing Default gives the literal text "NULL", which is then stored like any other
        // name.
        const std::string text = lustreRead(Key(slot, "Default"), "NULL", 63);
        Copy(g_file.textDefaults[style_][slot], kTextSize, text);
        // Replaces the name that LoadParameterFile took from the [BitMap] section, so the style
        // sections have to be read after it.
        char* target = style_ == BUMP ? g_file.bumpMapName : g_file.chromeMapName;
        Copy(target, kMapNameSize, text);
        // The descriptor carries the handle, not the text. After the handles are released and
        // registered again, a new load is needed to bring the descriptors up to date.
        desc.defaultValue = static_cast<int32_t>(g_textHandles[style_][slot]);
        return true;
      }
      case K::None: return true;
    }
    return true;
  }

  // Descriptor fields are integers, so the three numbers are stored as float bit patterns: 0.5
  // becomes 0x3F000000. The value itself goes into the table as a float.
  bool ReadFloat(int slot, PX_PARAMETERDESC& desc, int defaultChars) {
    const float value = ReadNumber(section_, Key(slot, "Default"), defaultChars, path_);
    const float minimum = ReadNumber(section_, Key(slot, "Min"), 7, path_);
    const float maximum = ReadNumber(section_, Key(slot, "Max"), 7, path_);
    // Written as a negated "less than" so that a NaN limit is refused too. Leaving out both Min
    // and Max also fails, since both then read as 0.
    if (!(minimum < maximum)) return Fail("parameter \"" + std::string(desc.name) + "\" has Min >= Max");
    desc.defaultValue = BitsFromFloat(value);
    desc.minValue = BitsFromFloat(minimum);
    desc.maxValue = BitsFromFloat(maximum);
    g_file.values[style_][slot] = value;
    return true;
  }

  // The :: is needed because the member Read() hides the function of the same name outside the
  // class.
  std::string lustreRead(const std::string& key, const char* fallback, int chars) const {
    return ::Read(section_, key, fallback, chars, path_);
  }

  int style_;
  const char* section_;
  const char* path_;
};

// "r g b" with components 0..1; a component that cannot be read counts as 0.
int GlowColorWord(const std::string& text) {
  float rgb[3] = {0, 0, 0};
  std::sscanf(text.c_str(), "%f %f %f", &rgb[0], &rgb[1], &rgb[2]);
  // Scales to 0..255 and keeps the result within its own byte. "1 0.5 0" gives 255, 127 and 0, so
  // the word is 0xFFFF7F00; an empty text gives opaque black, 0xFF000000.
  auto channel = [](float c) { return static_cast<uint32_t>(TruncToInt(c * 255.0f)) & 0xFF; };
  return static_cast<int>(0xFF000000u | channel(rgb[0]) << 16 | channel(rgb[1]) << 8 | channel(rgb[2]));
}

// Nothing here can refuse the file: missing keys fall back to fixed values, which then pass
// through the same conversions.
void ReadDefaults(const char* path) {
  g_file.shadowMode = static_cast<int>(GetPrivateProfileInt("SHADOW", "DefaultShadowMode", 0, path));
  // The file states opacity and the state holds transparency: 0.7 becomes 0.3, and a missing key
  // gives 1.
  g_file.softTransparency = 1.0f - ReadNumber("SHADOW", "DefaultShadowOpacity", 7, path);
  g_file.softBlur = ReadNumber("SHADOW", "DefaultShadowBlur", 7, path) * 15.0f;
  // 0.5 in the file means no offset, and the range 0..1 maps to -25..25: 0.75 gives 12.5.
  g_file.xOffset = (ReadNumber("SHADOW", "DefaultShadowXOffset", 7, path) - 0.5f) * 50.0f;
  g_file.yOffset = (ReadNumber("SHADOW", "DefaultShadowYOffset", 7, path) - 0.5f) * 50.0f;
  g_file.planeZ = static_cast<float>(std::atof(Read("SHADOW", "DefaultShadowZPlane", "0.0", 7, path).c_str()));
  g_file.glowMode = static_cast<int>(GetPrivateProfileInt("GLOW", "DefaultGlowMode", 0, path));
  g_file.glowWidth = static_cast<int>(GetPrivateProfileInt("GLOW", "DefaultGlowWidth", 0, path));
  g_file.glowColor = GlowColorWord(Read("GLOW", "DefaultGlowColor", "", 15, path));
  g_file.antiAlias = static_cast<int>(GetPrivateProfileInt("ANTI_ALIASING", "DefaultAntiAliasMode", 0, path));
  g_file.bkImagePlace = static_cast<int>(GetPrivateProfileInt("BACKGROUND_IMG_PLACE", "DefaultImgPlace", 0, path));
}

// The commit step, which has no way to fail. The block copies take their sizes from the live
// tables, so the arrays in FileTables must keep the same element types and dimensions.
void TakeFileTables() {
  std::memcpy(g_parameterDescs, g_file.descs, sizeof g_parameterDescs);
  std::memcpy(g_styleValues, g_file.values, sizeof g_styleValues);
  std::memcpy(g_reflectionOn, g_file.reflectionOn, sizeof g_reflectionOn);
  std::memcpy(g_textDefaults, g_file.textDefaults, sizeof g_textDefaults);
  std::memcpy(g_bumpMapName, g_file.bumpMapName, sizeof g_bumpMapName);
  std::memcpy(g_chromeMapName, g_file.chromeMapName, sizeof g_chromeMapName);
  // The slots below a style's count carry their size even where the file gives nothing.
  for (int s = 0; s < kLustreStyleCount; ++s)
    for (int i = 0; i < StyleParameterCount(s); ++i) g_parameterDescs[s][i].size = sizeof(PX_PARAMETERDESC);
  LustreState& st = g_lustre;
  st.shadowMode = g_file.shadowMode;
  st.softTransparency = g_file.softTransparency;
  st.softBlur = g_file.softBlur;
  // The glow has no blur key of its own here; it starts from the shadow's blur.
  st.glowBlur = g_file.softBlur;
  st.xOffset = g_file.xOffset;
  st.yOffset = g_file.yOffset;
  st.shadowPlaneZ = g_file.planeZ;
  st.glowMode = g_file.glowMode;
  st.glowWidth = g_file.glowWidth;
  st.glowColor = g_file.glowColor;
  st.antiAlias = g_file.antiAlias;
  st.bkImagePlace = g_file.bkImagePlace;
}

}  // namespace

bool LoadParameterFile(const char* path) {
  // Checked first because the profile calls do not report a missing file; they only return their
  // fallbacks.
  if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
    vqDebugPrintf("LUSTRE_Par.ini: cannot read %s", path);
    return false;
  }
  // Clears what an earlier, possibly refused, load left behind, so that slots and fields not read
  // this time are 0.
  std::memset(&g_file, 0, sizeof g_file);
  Copy(g_file.bumpMapName, kMapNameSize, Read("BitMap", "BumpMap", "tex1.bmp", 31, path));
  Copy(g_file.chromeMapName, kMapNameSize, Read("BitMap", "ChromeMap", "tex1.bmp", 31, path));
  for (int s = 0; s < kLustreStyleCount; ++s) {
    if (!StyleReader(s, path).Read()) return false;
  }
  ReadDefaults(path);
  TakeFileTables();
  return true;
}

// May be called repeatedly: a handle that exists is kept, so values already given out remain
// valid. All slots get a handle, though only Text slots put theirs into a descriptor.
void RegisterLustreHandles() {
  for (int s = 0; s < kLustreStyleCount; ++s)
    for (int i = 0; i < kLustreSlotCount; ++i)
      if (!g_textHandles[s][i]) g_textHandles[s][i] = Ptr32Register(g_textDefaults[s][i], kTextSize);
  if (!g_bumpNameHandle) g_bumpNameHandle = Ptr32Register(g_bumpMapName, sizeof g_bumpMapName);
  if (!g_chromeNameHandle) g_chromeNameHandle = Ptr32Register(g_chromeMapName, sizeof g_chromeMapName);
  if (!g_axisHandle) g_axisHandle = Ptr32Register(AxisCoordinates, sizeof AxisCoordinates);
}

// Zeroing each handle makes a second call do nothing and lets RegisterLustreHandles create new
// ones.
void ReleaseLustreHandles() {
  auto release = [](uint32_t& handle) {
    if (handle) Ptr32Release(handle);
    handle = 0;
  };
  for (auto& row : g_textHandles)
    for (uint32_t& handle : row) release(handle);
  release(g_bumpNameHandle);
  release(g_chromeNameHandle);
  release(g_axisHandle);
}

uint32_t MapNameHandle(int style) { return style == BUMP ? g_bumpNameHandle : g_chromeNameHandle; }
uint32_t AxisCoordinatesHandle() { return g_axisHandle; }
