// .scx files through the platform's file layer.
#include "file_bytes.h"
#include "scx_format.h"

namespace engine {

// A failed read leaves `model` as it was, while a failed parse leaves it empty, because ReadScx
// resets it and writes its own message.
bool ReadScxFile(const char* path, Model& model, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    error = "cannot read the file";
    return false;
  }
  return ReadScx(bytes.data(), bytes.size(), model, error);
}

bool WriteScxFile(const char* path, const Model& model) {
  const std::vector<uint8_t> bytes = WriteScx(model);
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace engine
