/*
 * Gets and sets a style's own parameters by name. FindStyleSlot turns the name into a slot through
 * the loaded descriptors, and the function tables, indexed by style and slot, supply the function
 * that does the work. Values cross as int: a float as its bit pattern, a map name as a handle, the
 * reflection switch as a plain integer. Names come from the parameter file but the tables fix what
 * a slot does, so both must keep the same slot order.
 */
#include "style_slots.h"

#include <cstring>

#include "lustre_state.h"
#include "map_image.h"
#include "parameter_file.h"
#include "platform/ptr32.h"
#include "platform/system.h"
#include "renderer_common/param_value.h"
#include "vq/vq_debug.h"

namespace {

int SetReflectionSwitch(int style, int value) {
  g_reflectionOn[style] = value;
  return 1;
}

// The name is a Ptr32 handle of a NUL-terminated text; it must fit the 128-character buffers.
bool ResolveName(int value, char* out) {
  const auto handle = static_cast<uint32_t>(value);
  const auto* text = static_cast<const char*>(handle ? Ptr32Get(handle) : nullptr);
  if (!text) {
    vqDebugPrintf("LUSTRE: map name %#x is not a valid name", static_cast<unsigned>(handle));
    return false;
  }
  // The search for the terminator stops at the registered size or at 128, whichever is smaller, so
  // it does not read past the registered buffer.
  const size_t limit = Ptr32Size(handle);
  const size_t length = strnlen(text, limit < kMapNameSize ? limit : kMapNameSize);
  // Reaching the registered size means the text has no terminator; reaching 128 means it has no
  // room for one. 127 characters are still accepted, and `out` is written only on success.
  if (length >= kMapNameSize || length == limit) {
    vqDebugPrintf("LUSTRE: map name longer than %d characters refused", kMapNameSize - 1);
    return false;
  }
  std::memcpy(out, text, length + 1);
  return true;
}

void LoadInto(MapImage& image, const char* name) {
  // The old pixels go first, because the assignment below overwrites the only pointer to them in
  // the record.
  FreeMapImage(image);
  image.pixels = LoadMapImage(name, &image.width, &image.height, &image.bits);
}

int SetMapName(int style, int value) {
  char name[kMapNameSize];
  if (!ResolveName(value, name)) return 0;
  if (style == BUMP) {
    std::memcpy(g_bumpMapName, name, sizeof name);
    if (!name[0]) return 0;  // the relief is off; the old image stays
    LoadInto(g_bumpImage, g_bumpMapName);
    return 1;
  }
  // With reflection off, a metal style ignores the name and still reports success. The switch
  // therefore has to be set to 1 before the name for the name to take effect.
  if (g_reflectionOn[style] != 1) return 1;
  std::memcpy(g_chromeMapName, name, sizeof name);
  LoadInto(g_chromeImage, g_chromeMapName);
  return 1;
}

int SlotOf(int style, int value, int slot) {
  g_styleValues[style][slot] = FloatFromBits(value);
  return 1;
}
// A StyleSetter is not told its slot, so the slot is fixed at compile time and each table entry is
// a function of its own.
template <int Slot>
int SetSlot(int style, int value) {
  return SlotOf(style, value, Slot);
}
// PHONG's slot 4 and BUMP's slot 7 share this entry.
int SetSwitchSlot(int style, int value) { return SlotOf(style, value, style == BUMP ? 7 : 4); }

template <int Slot>
int GetSlot(int style) {
  return BitsFromFloat(g_styleValues[style][Slot]);
}
int GetSwitchSlot(int style) { return TruncToInt(g_styleValues[style][style == BUMP ? 7 : 4]); }
int GetReflectionSwitch(int style) { return g_reflectionOn[style]; }
int GetMapName(int style) { return static_cast<int>(MapNameHandle(style)); }

#define FLOATS4 SetSlot<0>, SetSlot<1>, SetSlot<2>, SetSlot<3>
// The rows follow the style order and slot layout of kLayout in parameter_file.cpp, so a change in
// one table needs the same change in the other. A null entry marks a slot the style does not have.
const StyleSetter kSetters[kLustreStyleCount][kLustreSlotCount] = {
    {FLOATS4, SetSwitchSlot, nullptr, nullptr, nullptr},
    {FLOATS4, SetReflectionSwitch, SetSlot<5>, SetSlot<6>, SetMapName},
    {FLOATS4, SetReflectionSwitch, SetSlot<5>, SetSlot<6>, SetMapName},
    {FLOATS4, SetReflectionSwitch, SetSlot<5>, SetSlot<6>, SetMapName},
    {FLOATS4, SetSlot<4>, nullptr, nullptr, nullptr},
    {FLOATS4, SetSlot<4>, nullptr, nullptr, nullptr},
    {FLOATS4, SetSlot<4>, SetSlot<5>, SetMapName, SetSwitchSlot},
    {FLOATS4, nullptr, nullptr, nullptr, nullptr},
};
#undef FLOATS4
#define FLOATS4 GetSlot<0>, GetSlot<1>, GetSlot<2>, GetSlot<3>
const StyleGetter kGetters[kLustreStyleCount][kLustreSlotCount] = {
    {FLOATS4, GetSwitchSlot, nullptr, nullptr, nullptr},
    {FLOATS4, GetReflectionSwitch, GetSlot<5>, GetSlot<6>, GetMapName},
    {FLOATS4, GetReflectionSwitch, GetSlot<5>, GetSlot<6>, GetMapName},
    {FLOATS4, GetReflectionSwitch, GetSlot<5>, GetSlot<6>, GetMapName},
    {FLOATS4, GetSlot<4>, nullptr, nullptr, nullptr},
    {FLOATS4, GetSlot<4>, nullptr, nullptr, nullptr},
    {FLOATS4, GetSlot<4>, GetSlot<5>, GetMapName, GetSwitchSlot},
    {FLOATS4, nullptr, nullptr, nullptr, nullptr},
};
#undef FLOATS4

bool InRange(int style, int slot) {
  return style >= 0 && style < kLustreStyleCount && slot >= 0 && slot < kLustreSlotCount;
}

}  // namespace

StyleSetter StyleParamSetter(int style, int slot) { return InRange(style, slot) ? kSetters[style][slot] : nullptr; }
StyleGetter StyleParamGetter(int style, int slot) { return InRange(style, slot) ? kGetters[style][slot] : nullptr; }

int FindStyleSlot(int style, const char* name) {
  if (style < 0 || style >= kLustreStyleCount || !name) return -1;
  for (int i = 0; i < StyleParameterCount(style); ++i) {
    if (std::strcmp(g_parameterDescs[style][i].name, name) == 0) return i;
  }
  return -1;
}

// FindStyleSlot has already checked the style, so the table can be indexed directly. An unknown
// name and an empty table entry both give 0.
int SetStyleParameter(int style, const char* name, int value) {
  const int slot = FindStyleSlot(style, name);
  const StyleSetter setter = slot < 0 ? nullptr : kSetters[style][slot];
  return setter ? setter(style, value) : 0;
}

// 0 is also a legal value, so a caller cannot tell it from an unknown name.
int GetStyleParameter(int style, const char* name) {
  const int slot = FindStyleSlot(style, name);
  const StyleGetter getter = slot < 0 ? nullptr : kGetters[style][slot];
  return getter ? getter(style) : 0;
}

// The pixels must come from the process heap. Clearing the record afterwards makes a second call
// harmless.
void FreeMapImage(MapImage& image) {
  if (image.pixels) HeapFree(GetProcessHeap(), 0, image.pixels);
  image = {};
}
