#include "gallery_keys.h"

#include <cstdio>

namespace gallery {
namespace {

std::string Numbered(const char* prefix, int number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%03d", prefix, number);
  return buffer;
}

}  // namespace

std::string GroupSection(int group) { return Numbered("group", group); }

std::string GroupKey(int group, GroupField field) {
  return Numbered("group", group) + "_" + kGroupFieldSuffix[field];
}

std::string EntryKey(int entry, EntryField field) {
  return Numbered("entry", entry) + "_" + kEntryFieldSuffix[field];
}

}  // namespace gallery
