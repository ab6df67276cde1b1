#include "in_range_table.h"

#include "platform/ptr32.h"
#include "platform/system.h"
#include "scene/output.h"

namespace {

int32_t* g_table;
int g_frames;
uint32_t g_handle;

}  // namespace

void FreeOutputScratch() {
  if (g_handle) Ptr32Release(g_handle);
  if (g_table) HeapFree(GetProcessHeap(), 0, g_table);
  g_table = nullptr;
  g_handle = 0;
  g_frames = 0;
}

int32_t* NewInRangeTable(int frames) {
  FreeOutputScratch();
  if (frames <= 0) return nullptr;
  const size_t bytes = static_cast<size_t>(frames) * sizeof(int32_t);
  g_table = static_cast<int32_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
  if (!g_table) return nullptr;
  g_handle = Ptr32Register(g_table, bytes);
  g_frames = frames;
  return g_table;
}

int32_t* InRangeTable() { return g_table; }
int InRangeFrames() { return g_frames; }
uint32_t InRangeHandle() { return g_handle; }
