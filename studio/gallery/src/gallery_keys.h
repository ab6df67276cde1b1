// Section and key names of the gallery index file, shared by its reader and writer.
#pragma once

#include <string>

namespace gallery {

inline constexpr const char* kGallerySection = "gallery";
inline constexpr const char* kKeyName = "name";
inline constexpr const char* kKeyDesc = "desc";
inline constexpr const char* kKeyGroupCount = "group_count";

// Per-group keys in the gallery section, in file order: "group%03d_" + suffix.
enum GroupField { kGroupName, kGroupDesc, kGroupEntryCount, kGroupKind, kGroupFieldCount };
inline constexpr const char* kGroupFieldSuffix[kGroupFieldCount] = {"name", "desc", "entry_count", "kind"};

// Per-entry keys in a group's section, in file order: "entry%03d_" + suffix.
enum EntryField { kEntryDesc, kEntryFile, kEntryIcon, kEntryUserData, kEntryFieldCount };
inline constexpr const char* kEntryFieldSuffix[kEntryFieldCount] = {"desc", "file", "icon", "user_data"};

// Numbers have at least three digits ("group007"); from 1000 on they simply grow.
std::string GroupSection(int group);
std::string GroupKey(int group, GroupField field);
std::string EntryKey(int entry, EntryField field);

}  // namespace gallery
