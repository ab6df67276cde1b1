/*
 * Keeps one flag per gallery entry telling whether its style was changed and stored in the table.
 */
#include "effects/style_commands.h"
#include "effects/style_host.h"
#include "platform/system.h"
#include "scene/scene_globals.h"

int* g_styleModified = nullptr;
int g_styleModifiedCount = 0;

int* AllocStyleModifiedFlags() {
  // Frees the earlier array, so repeated calls do not leak and the flags start at zero.
  FreeStyleModifiedFlags();
  const int count = GetGalleryItemCount(5) + 1;
  g_styleModified = static_cast<int*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(int) * count));
  // A failed allocation leaves the count at 0, which makes IsStyleModified return 0 without
  // touching the null pointer.
  g_styleModifiedCount = g_styleModified ? count : 0;
  return g_styleModified;
}

void FreeStyleModifiedFlags() {
  if (g_styleModified) HeapFree(GetProcessHeap(), 0, g_styleModified);
  g_styleModified = nullptr;
  g_styleModifiedCount = 0;
}

int IsStyleModified(int n) { return n >= 0 && n < g_styleModifiedCount && g_styleModified[n]; }

void StoreCurrentStyle() {
  StoreStyleInTable();
  const int n = SelectedEffectEntry();
  // An entry past the table or the flags keeps loading from its file.
  if (n >= 0 && n < kStyleTableSize && n < g_styleModifiedCount) g_styleModified[n] = 1;
}
