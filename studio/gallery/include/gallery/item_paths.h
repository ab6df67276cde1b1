// Where gallery item files may be copied to and deleted from: relative paths below the
// program folder, user items in a "usr" folder.
#pragma once

#include <string>

namespace gallery {

// A relative path with no ".." part, no leading separator and no drive.
bool IsSafeRelativePath(const char* path);
// A safe relative path with a folder named "usr" (any case).
bool IsUserPath(const char* path);
// Where Copy puts a ready-made item's file: "\usr" before the first backslash
// ("scenes\a.scx" -> "scenes\usr\a.scx"); empty when the path has no backslash.
std::string UserFileTarget(const std::string& file);
// Where Copy puts its thumbnail: "usr\" after the second backslash
// ("system\object\a.gif" -> "system\object\usr\a.gif"); empty with fewer than two.
std::string UserIconTarget(const std::string& icon);

}  // namespace gallery
