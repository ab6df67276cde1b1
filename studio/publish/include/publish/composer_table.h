// The composer's clip table in the live scene (its ComposerDesc), with the studio's path
// slots behind pszClipFile and the per-clip "delay read from the file" flags.
#pragma once

#include "records/image_desc.h"

constexpr int kComposerPathSize = 256;

// What the composer page shows of a clip or of the transition after it.
struct ComposerClipInfo {
  const char* name;  // the clip path after its last backslash
  int frames;
  int range;  // first frame | last frame << 16
  int transKind;
  int dissolveLen;
  int clipDelay;
  int transDelay;
};

// ReadComposerClip's `what` bits.
enum : int { kClipFields = 0x1, kTransitionFields = 0x10 };

// The table the operations work on: m_oImageDesc.oComposerDesc.
ComposerDesc& ComposerTable();
// The path text of a position (its slot), "" past the table.
const char* ComposerClipPath(int index);
// Whether the clip delay at a position was read from the clip's file.
extern int g_clipDelayFromFile[ComposerDesc::kMaxClips];

// Exchanges the clips at two positions: path, frame count, range, clip delay and its
// from-file flag; the transitions stay between their positions.
void SwapComposerClips(int a, int b);
// Removes a clip; the later clips and their transitions (kind, length and delay) move down
// one position. Returns the new count.
int RemoveComposerClip(int index);
void ReadComposerClip(ComposerClipInfo* info, int index, int what);
// Appends the clip of `path`: a cut after it, range 1..its frame count (the composer's
// probe), its file's delay or 10, a transition delay of 100. 0 when the table is full.
int AddComposerClip(const char* path);
