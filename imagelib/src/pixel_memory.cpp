#include "imagelib/pixel_memory.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "imagelib/glib_records.h"
#include "platform/files.h"

namespace glib {
namespace {

// Every block has its kind in the byte 4 bytes before the pixels.
constexpr uint8_t kHeapBlock = 0;
constexpr uint8_t kMappedBlock = 1;
constexpr size_t kHeapHeader = 4;

// A mapped block starts with the file's path and its two handles.
struct MappedHeader {
  char path[MAX_PATH];
  HANDLE mapping;
  HANDLE file;
  uint8_t reserved[4];
  uint8_t kind;
  uint8_t reserved2[3];
};
static_assert(sizeof(MappedHeader) == 288 && offsetof(MappedHeader, kind) == 284, "mapped block header");

uint8_t KindOf(const RGB32* pixels) { return reinterpret_cast<const uint8_t*>(pixels)[-4]; }

RGB32* AllocHeap(uint64_t bytes) {
  auto* block = static_cast<uint8_t*>(::operator new(static_cast<size_t>(bytes), std::nothrow));
  if (!block) return nullptr;
  std::memset(block, 0, static_cast<size_t>(bytes));
  block[0] = kHeapBlock;
  return reinterpret_cast<RGB32*>(block + kHeapHeader);
}

void DeleteIfWritable(const char* path) {
  DWORD attributes = GetFileAttributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY)) DeleteFile(path);
}

RGB32* AllocMapped(uint64_t bytes) {
  MappedHeader header{};
  char folder[MAX_PATH];
  DWORD length = GetTempPath(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) return nullptr;
  if (GetTempFileName(folder, "mem", 0, header.path) == 0) return nullptr;
  DeleteIfWritable(header.path);
  header.file = CreateFile(header.path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (header.file == INVALID_HANDLE_VALUE) {
    DeleteIfWritable(header.path);
    return nullptr;
  }
  header.mapping = CreateFileMapping(header.file, nullptr, PAGE_READWRITE, static_cast<DWORD>(bytes >> 32),
                                     static_cast<DWORD>(bytes), nullptr);
  void* view = header.mapping ? MapViewOfFile(header.mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr;
  if (!view) {
    if (header.mapping) CloseHandle(header.mapping);
    CloseHandle(header.file);
    DeleteIfWritable(header.path);
    return nullptr;
  }
  header.kind = kMappedBlock;
  std::memcpy(view, &header, sizeof header);
  return reinterpret_cast<RGB32*>(static_cast<uint8_t*>(view) + sizeof header);
}

}  // namespace

RGB32* AllocPixels(int pixelCount, unsigned threshold) {
  if (pixelCount < 0) return nullptr;
  uint64_t pixelBytes = static_cast<uint64_t>(pixelCount) * 4;
  if (pixelBytes + sizeof(MappedHeader) > 0xFFFFFFFFull) return nullptr;
  uint64_t heapBytes = pixelBytes + kHeapHeader;
  if (heapBytes < threshold) return AllocHeap(heapBytes);
  if (RGB32* pixels = AllocMapped(pixelBytes + sizeof(MappedHeader))) return pixels;
  return AllocHeap(heapBytes);
}

RGB32* AllocExchangePixels(int pixelCount) { return AllocPixels(pixelCount, kMappedPixelThreshold); }

void FreePixels(RGB32* pixels) {
  if (!pixels) return;
  if (KindOf(pixels) == kHeapBlock) {
    ::operator delete(reinterpret_cast<uint8_t*>(pixels) - kHeapHeader);
    return;
  }
  void* view = reinterpret_cast<uint8_t*>(pixels) - sizeof(MappedHeader);
  MappedHeader header;
  std::memcpy(&header, view, sizeof header);
  UnmapViewOfFile(view);
  CloseHandle(header.mapping);
  CloseHandle(header.file);
  DeleteIfWritable(header.path);
}

const char* MappedPixelPath(const RGB32* pixels) {
  if (!pixels || KindOf(pixels) != kMappedBlock) return nullptr;
  return reinterpret_cast<const MappedHeader*>(reinterpret_cast<const uint8_t*>(pixels) - sizeof(MappedHeader))->path;
}

}  // namespace glib
