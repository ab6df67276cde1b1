/*
 * Loads whole files into memory and replaces files by writing a sibling first and moving it over
 * the target, so a failed write leaves the old file in place. WriteFileReplacing gets its working
 * name from TemporarySibling, while FileStamp mixes write time and size into one number by which
 * callers notice a change.
 */
#include "file_bytes.h"

#include <cstdio>
#include <string>

#include "platform/files.h"

namespace engine {

bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes, size_t limit) {
  bytes.clear();
  FILE* file = FOpenPath(path, "rb");
  if (!file) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && static_cast<unsigned long>(size) <= limit && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

std::string TemporarySibling(const char* path) {
  const std::string full(path);
  const size_t slash = full.find_last_of("\\/");
  const size_t dot = full.find_last_of('.');
  // A dot counts only after the last slash: "a.b\c" has no extension and gives "a.b\c~writing",
  // while "a\c.png" gives "a\c~writing.png".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? full.substr(0, dot) : full;
  const std::string extension = hasExtension ? full.substr(dot) : "";
  return stem + "~writing" + extension;
}

bool WriteFileReplacing(const char* path, const void* data, size_t size) {
  const std::string temporary = TemporarySibling(path);
  FILE* file = FOpenPath(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  // fclose stands first so that the file is closed even after a short write; its own failure, such
  // as a failed flush, also fails the write.
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = MoveFileEx(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) DeleteFile(temporary.c_str());
  return ok;
}

uint64_t FileStamp(const char* path) {
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(path, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  FindClose(find);
  const uint64_t time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
  return time ^ (static_cast<uint64_t>(data.nFileSizeLow) << 1) ^ 1;
}

}  // namespace engine
