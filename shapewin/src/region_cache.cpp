// The .rgn cache file beside a bitmap: the bitmap's last-write time and the region's data, so
// that a region is scanned again only when its bitmap has changed.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shapewin/shapewin.h"

namespace {

struct PathDeleter {
  void operator()(char* path) const { free(path); }
};
using PathBuffer = std::unique_ptr<char, PathDeleter>;

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid()) return true;
    BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

std::string CachePath(const char* bitmapPath) {
  std::string path = bitmapPath;
  const char* dot =
      reinterpret_cast<const char*>(_mbsrchr(reinterpret_cast<const unsigned char*>(bitmapPath), '.'));
  if (dot) path.resize(dot - bitmapPath);
  return path + ".rgn";
}

void ShowFileError(const char* path) {
  DWORD error = GetLastError();
  char reason[512] = "";
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reason, sizeof(reason), nullptr);
  std::string text = std::string(path) + "\n" + reason;
  MessageBox(nullptr, text.c_str(), "File I/O error", MB_ICONERROR | MB_OK);
}

// The bitmap file's last-write time; false (after the error box) when it cannot be opened.
bool BitmapTime(const char* path, FILETIME& time) {
  FileHandle file(CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr));
  if (!file.valid()) {
    ShowFileError(path);
    return false;
  }
  return GetFileTime(file.get(), nullptr, nullptr, &time);
}

bool ReadWhole(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

bool WriteWhole(HANDLE file, const void* buffer, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, buffer, size, &written, nullptr) && written == size;
}

// The stored region; a data size beyond what the file holds is refused before allocating.
HRGN ReadStoredRegion(FileHandle& cache, const RGN_HEADER& header) {
  DWORD fileSize = GetFileSize(cache.get(), nullptr);
  if (fileSize == INVALID_FILE_SIZE || header.dataSize == 0 || header.dataSize > fileSize - sizeof(RGN_HEADER))
    return nullptr;
  std::vector<BYTE> data(header.dataSize, 0);
  if (!ReadWhole(cache.get(), data.data(), header.dataSize)) return nullptr;
  cache.Close();
  return ExtCreateRegion(nullptr, header.dataSize, reinterpret_cast<const RGNDATA*>(data.data()));
}

}  // namespace

HRGN LoadCurRgn(const char* dir, const char* name, HWND hwnd, HBITMAP bmp, COLORREF key, int width) {
  PathBuffer bitmapPath(BuildImagePath(dir, name));
  if (!bitmapPath) return nullptr;
  std::string cachePath = CachePath(bitmapPath.get());
  FileHandle cache(CreateFile(cachePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!cache.valid()) return nullptr;
  RGN_HEADER header{};
  if (!ReadWhole(cache.get(), &header, sizeof(header))) return nullptr;
  FILETIME time{};
  if (!BitmapTime(bitmapPath.get(), time)) return nullptr;
  bool changed = time.dwLowDateTime != header.timeLow || time.dwHighDateTime != header.timeHigh;
  if (changed && bmp) {
    HRGN region = CreateRgnW(hwnd, bmp, key, width);
    cache.Close();
    // The fresh region is good whether or not the cache could be rewritten.
    if (region) SaveCurRgn(nullptr, bitmapPath.get(), region);
    return region;
  }
  return ReadStoredRegion(cache, header);
}

int SaveCurRgn(const char* dir, const char* name, HRGN region) {
  PathBuffer bitmapPath(BuildImagePath(dir, name));
  if (!bitmapPath || !region) return 0;
  FILETIME time{};
  if (!BitmapTime(bitmapPath.get(), time)) return 0;
  std::string cachePath = CachePath(bitmapPath.get());
  DWORD size = GetRegionData(region, 0, nullptr);
  if (size == 0) return 0;
  std::vector<BYTE> data(size, 0);
  if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == 0) return 0;
  FileHandle cache(CreateFile(cachePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!cache.valid()) return 0;
  RGN_HEADER header{time.dwLowDateTime, time.dwHighDateTime, size};
  if (!WriteWhole(cache.get(), &header, sizeof(header)) || !WriteWhole(cache.get(), data.data(), size)) return 0;
  return cache.Close() ? 1 : 0;
}
