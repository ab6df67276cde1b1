// LoadString with the Windows buffer rules.
#include <cstring>

#include "platform/codepage.h"
#include "resource_directory.h"

using namespace platform::resources;

namespace {

// The longest prefix of at most `room` bytes that does not end inside a double-byte character.
int CutLength(const char* text, int length, int room) {
  if (length <= room) return length;
  int cut = 0;
  while (cut < room) {
    int step = IsDBCSLeadByte(static_cast<BYTE>(text[cut])) && cut + 1 < length ? 2 : 1;
    if (cut + step > room) break;
    cut += step;
  }
  return cut;
}

}  // namespace

extern "C" int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const LUMORA_RESOURCE_ENTRY* entry = id <= 0xFFFF ? FindEntry(instance, 6, static_cast<WORD>(id)) : nullptr;
  if (!entry) {
    if (id > 0xFFFF) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (size > 0) buffer[0] = '\0';
    return 0;
  }
  const char* text = static_cast<const char*>(entry->data);
  int length = static_cast<int>(entry->size);
  if (size == 0) {
    // The stored text is NUL-terminated and read-only; hand out the pointer itself.
    std::memcpy(buffer, &text, sizeof text);
    return length;
  }
  int copied = CutLength(text, length, size - 1);
  std::memcpy(buffer, text, static_cast<size_t>(copied));
  buffer[copied] = '\0';
  return copied;
}
