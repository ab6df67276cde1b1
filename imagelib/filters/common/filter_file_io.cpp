#include "filter_file_io.h"

#include <cstdio>

#include "platform/files.h"

namespace vxfilter {

bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes) {
  FILE* file = path ? FOpenPath(path, "rb") : nullptr;
  if (!file) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteFileBytes(const char* path, std::string_view bytes) {
  FILE* file = path ? FOpenPath(path, "wb") : nullptr;
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace vxfilter
