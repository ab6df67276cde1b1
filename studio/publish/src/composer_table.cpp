/*
 * Keeps the composer's clip list as parallel arrays: most in the scene's ComposerDesc, the path
 * buffers and file delays here. One 0-based position means the same clip in all of them, so
 * adding, swapping and removing must treat the arrays together. Positions below iClipCount are in
 * use.
 */
#include "publish/composer_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "composer/tessel.h"
#include "scene/image_routines.h"
#include "scene/scene_globals.h"

int g_clipDelayFromFile[ComposerDesc::kMaxClips];

namespace {

// Paths are copied between these fixed buffers when clips move, so each handle in pszClipFile can
// go on pointing at its own position.
char g_clipPathSlots[ComposerDesc::kMaxClips][kComposerPathSize];

// Tests the capacity, not the number of clips, so an unused position passes.
bool InTable(int index) { return index >= 0 && index < ComposerDesc::kMaxClips; }

// Points a position at its own slot; the handle stays while the slot holds a clip.
void BindSlot(ComposerDesc& desc, int index) {
  if (desc.pszClipFile[index].get() != g_clipPathSlots[index])
    desc.pszClipFile[index].set(g_clipPathSlots[index], kComposerPathSize);
}

}  // namespace

ComposerDesc& ComposerTable() { return m_oImageDesc.oComposerDesc; }

const char* ComposerClipPath(int index) { return InTable(index) ? g_clipPathSlots[index] : ""; }

// Transition kind, dissolve length and transition delay stay behind: they belong to the place
// between two positions, not to the clip.
void SwapComposerClips(int a, int b) {
  ComposerDesc& desc = ComposerTable();
  if (!InTable(a) || !InTable(b)) return;
  std::swap(g_clipPathSlots[a], g_clipPathSlots[b]);
  std::swap(desc.iClipFrames[a], desc.iClipFrames[b]);
  std::swap(desc.iClipRange[a], desc.iClipRange[b]);
  std::swap(desc.iClipDelay[a], desc.iClipDelay[b]);
  std::swap(g_clipDelayFromFile[a], g_clipDelayFromFile[b]);
}

// Closes the gap and returns the new count. Removing index 1 of 4 moves 2 to 1 and 3 to 2, then
// clears 3. A bad index changes nothing.
int RemoveComposerClip(int index) {
  ComposerDesc& desc = ComposerTable();
  const int count = std::clamp(desc.iClipCount, 0, ComposerDesc::kMaxClips);
  if (index < 0 || index >= count) return count;
  for (int i = index; i + 1 < count; ++i) {
    std::memcpy(g_clipPathSlots[i], g_clipPathSlots[i + 1], kComposerPathSize);
    desc.iClipFrames[i] = desc.iClipFrames[i + 1];
    desc.iClipRange[i] = desc.iClipRange[i + 1];
    desc.iTransKind[i] = desc.iTransKind[i + 1];
    desc.iDissolveLen[i] = desc.iDissolveLen[i + 1];
    desc.iClipDelay[i] = desc.iClipDelay[i + 1];
    desc.iTransDelay[i] = desc.iTransDelay[i + 1];
    g_clipDelayFromFile[i] = g_clipDelayFromFile[i + 1];
  }
  const int last = count - 1;
  std::memset(g_clipPathSlots[last], 0, kComposerPathSize);
  desc.pszClipFile[last].reset();
  desc.iClipFrames[last] = desc.iClipRange[last] = desc.iTransKind[last] = desc.iDissolveLen[last] = 0;
  desc.iClipDelay[last] = desc.iTransDelay[last] = 0;
  g_clipDelayFromFile[last] = 0;
  desc.iClipCount = last;
  return last;
}

// The name points into the path slot, so it changes when clips move. If both field flags are set,
// only the clip fields are filled.
void ReadComposerClip(ComposerClipInfo* info, int index, int what) {
  if (!info || !InTable(index)) return;
  const ComposerDesc& desc = ComposerTable();
  const char* path = g_clipPathSlots[index];
  const char* slash = std::strrchr(path, '\\');
  // Either separator may come last: "a\b/cat.gif" gives "cat.gif".
  if (const char* other = std::strrchr(path, '/'); other && (!slash || other > slash)) slash = other;
  info->name = slash ? slash + 1 : path;
  info->frames = desc.iClipFrames[index];
  info->range = desc.iClipRange[index];
  if (what & kClipFields) {
    info->clipDelay = desc.iClipDelay[index];
  } else if (what & kTransitionFields) {
    info->transKind = desc.iTransKind[index];
    info->dissolveLen = desc.iDissolveLen[index];
    info->transDelay = desc.iTransDelay[index];
  }
}

// Returns 0, with the table unchanged, when it is full or the path is null.
int AddComposerClip(const char* path) {
  ComposerDesc& desc = ComposerTable();
  const int n = std::max(desc.iClipCount, 0) + 1;
  if (n > ComposerDesc::kMaxClips || !path) return 0;
  const int at = n - 1;
  std::snprintf(g_clipPathSlots[at], kComposerPathSize, "%s", path);
  BindSlot(desc, at);
  desc.iClipCount = n;
  desc.iTransKind[at] = 2;
  desc.iClipFrames[at] = 0;
  desc.iFlags |= COMPOSER_PROBE;
  // The probe fills in the frame count, zeroed just before. With 12 frames the range below becomes
  // 0x000C0001, the whole clip.
  IPComposer(&desc);
  desc.iFlags &= ~COMPOSER_PROBE;
  desc.iClipRange[at] = desc.iClipFrames[at] << 16 | 1;
  desc.iDissolveLen[at] = 0;
  const int delay = GetImageDelay(path);
  // A delay of -1 is replaced by 10 ticks, which is 100 ms a frame.
  desc.iClipDelay[at] = delay == -1 ? 10 : delay;
  desc.iTransDelay[at] = 100;
  return 1;
}
