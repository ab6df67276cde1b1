// The effect page's commands on the current style, the style table and the sketch sets.
#pragma once

#include "records/style_record.h"

// First and last effect command; commands carry the value in their low 24 bits.
constexpr int kFirstStyleCommand = 0x10000484;
constexpr int kLastStyleCommand = 0x100004de;
constexpr int kBumpSwitchCommand = 0x100004ac;   // handled by the main window
constexpr int kChooseBumpCommand = 0x100004ab;
constexpr int kSketchSetCommand = 0x100004de;

constexpr char kReflectionMap[] = ".\\system\\CHRMWARP.gif";

// minimum + (maximum - minimum) * f in single precision, stored as the float's bits.
void ScaleToParameterRange(ParameterEntry* entry, float f);
// The page sync's way back: the value as a percentage of its range, truncated.
int PercentOfParameterRange(const ParameterEntry& entry);

// Writes the command's value into g_currentStyle, then copies it into the style table.
void ApplyStyleCommand(int id, int value);
// Every used entry of g_currentStyle back to the engine's default.
void ResetCurrentStyle();
// Points the sketch toon style's stroke textures at set `set` (outside 1-8: set 1).
void SetSketchTextureSet(int set);
// g_currentStyle into g_styleTable[selected entry] when the number is inside the table.
void StoreStyleInTable();
// Stores the style and marks its item as living in the table.
void StoreCurrentStyle();

// Per-item flags: 1 when the item's style lives in g_styleTable.
extern int* g_styleModified;
extern int g_styleModifiedCount;
int* AllocStyleModifiedFlags();
void FreeStyleModifiedFlags();
// 1 when entry `n` has a flag and it is set.
int IsStyleModified(int n);

// Style int 124 (entry 3's minimum, unused by a file reference): where the sketch toon
// style keeps its texture set, so that a reopened project keeps its strokes.
constexpr int kSketchSetInt = 124;
int SketchSetOf(const StyleRecord& style);
