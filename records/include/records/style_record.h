// One effect style: the effect code, the engine's descriptors and up to 16 parameter
// entries. Same bytes in the scene record, in project files and in style files.
#pragma once

#include <cstdint>

#include "records/record_layout.h"

// (renderer << 16) | style number; renderer 1 is inkline, 2 is lustre.
using EffectCode = int32_t;

constexpr int EffectRenderer(EffectCode code) { return code >> 16; }
constexpr int EffectStyle(EffectCode code) { return code & 0xffff; }

enum : EffectCode {
  EFFECT_QUICK_PREVIEW = 0x1000f,
  EFFECT_SKETCH_TOON = 0x10011,
  EFFECT_PHONG = 0x20000,
  EFFECT_GOLD = 0x20001,
  EFFECT_SILVER = 0x20002,
  EFFECT_COPPER = 0x20003,
  EFFECT_BUMP = 0x20006,  // the realistic style, the default of a new scene
};

// Ranged values are float bit patterns, colours 0x00RRGGBB, file references Ptr32 handles
// of studio path buffers.
struct ParameterEntry {
  int32_t descriptor[25];
  int32_t value;
  int32_t defaultValue;
  int32_t minimum;
  int32_t maximum;
};
RECORD_SIZE(ParameterEntry, 116);
RECORD_OFFSET(ParameterEntry, value, 100);

struct StyleRecord {
  static constexpr int kMaxEntries = 16;

  EffectCode effectCode;
  int32_t engine[8];
  int32_t parameterCount;
  ParameterEntry entries[kMaxEntries];
};
RECORD_SIZE(StyleRecord, 1896);
RECORD_OFFSET(StyleRecord, parameterCount, 36);
RECORD_OFFSET(StyleRecord, entries, 40);

// Entries whose value and default are file references, by effect code. A record read from
// a file carries stale references in them; loaders re-point them.
struct StyleFileReferences {
  EffectCode code;
  int firstEntry;
  int lastEntry;
};
inline constexpr StyleFileReferences kStyleFileReferences[] = {
    {EFFECT_SKETCH_TOON, 3, 6},  // stroke textures
    {EFFECT_GOLD, 7, 7},         // reflection map
    {EFFECT_SILVER, 7, 7},
    {EFFECT_COPPER, 7, 7},
    {EFFECT_BUMP, 6, 6},  // bump image
};

constexpr bool IsStyleFileReference(EffectCode code, int entry) {
  for (const StyleFileReferences& refs : kStyleFileReferences) {
    if (refs.code == code && entry >= refs.firstEntry && entry <= refs.lastEntry) return true;
  }
  return false;
}
