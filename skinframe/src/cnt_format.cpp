#include "skinframe/cnt_format.h"

#include <cstdlib>
#include <cstring>

int CntHeaderSum(const CNT_HEADER& header) {
  const auto* bytes = reinterpret_cast<const signed char*>(&header);
  int sum = 0;
  for (int i = 0; i < CNT_CHECKED_BYTES; ++i) sum += bytes[i];
  return sum;
}

bool CntHeaderValid(const CNT_HEADER& header) {
  return memcmp(header.magic, CNT_MAGIC, 4) == 0 && CntHeaderSum(header) == static_cast<int>(header.checksum);
}

bool CntChunkValid(const CNT_CHUNK& chunk) {
  return memcmp(chunk.tag, CNT_CHUNK_TAG, 4) == 0 && chunk.size >= CNT_CHUNK_FIXED;
}

DWORD CntChildCount(const CNT_CHUNK& chunk) { return (chunk.size - CNT_CHUNK_FIXED) / sizeof(CNT_CHILD); }

void CntCleanChildName(char* name) {
  const int last = CNT_CHILD_NAME_SIZE - 1;
  if (name[last] == ' ') {
    for (int i = last; i >= 0 && name[i] == ' '; --i) name[i] = '\0';
  }
  name[last] = '\0';
}

int CntLinkedOwner(const char* name) {
  static const char kMarks[] = "$%)*@";
  const char* digits = name + 1;
  if (*digits && strchr(kMarks, *digits)) ++digits;
  int owner = 0;
  for (int i = 0; i < 2 && digits[i] >= '0' && digits[i] <= '9'; ++i) owner = owner * 10 + (digits[i] - '0');
  return owner;
}

bool CntKindIsWindowless(char kind) {
  return kind == CNT_KIND_DATA || kind == CNT_KIND_DATA2 || kind == CNT_KIND_LINKED;
}
