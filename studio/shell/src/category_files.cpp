// Which files a category deletion may take with it.
#include <strings.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"
#include "gallery/item_paths.h"
#include "gallery/user_library.h"
#include "platform/files.h"
#include "shell/gallery_commands.h"
#include "shell/shell_globals.h"

namespace {

// The page's gallery; one not read yet is read from its file for the look.
const CGallery* PageGallery(int page, std::unique_ptr<CGallery>& scratch) {
  // A loaded gallery is borrowed. One read from file belongs to scratch, so the returned pointer
  // lasts only as long as the caller's scratch does.
  if (g_pGalleries[page]) return g_pGalleries[page];
  std::string path = gallery::GalleryFilePath(g_appFolder, page);
  if (path.empty()) return nullptr;
  scratch = std::make_unique<CGallery>();
  return scratch->Read(path.c_str()) || scratch->GetPath().empty() ? scratch.get() : nullptr;
}

bool NamedElsewhere(const LibraryFileOwner& owner, const char* path) {
  for (int other = gallery::kFirstGalleryPage; other <= gallery::kLastGalleryPage; ++other) {
    std::unique_ptr<CGallery> scratch;
    const CGallery* gallery = PageGallery(other, scratch);
    if (!gallery) continue;
    int groups = 0;
    gallery->GetGroupCount(&groups);
    for (int g = 1; g <= groups; ++g) {
      // Entry 0 stands for the whole group: names inside a group that is being deleted do not keep
      // a file alive.
      if (other == owner.page && g == owner.group && owner.entry == 0) continue;
      int entries = 0;
      gallery->GetEntryCount(g, &entries);
      for (int e = 1; e <= entries; ++e) {
        // With a single entry as owner only that entry is passed over; a second entry in the same
        // group with the same file still counts.
        if (other == owner.page && g == owner.group && e == owner.entry) continue;
        char file[256];
        char icon[256];
        if (!gallery->GetEntry(g, e, nullptr, file, icon, nullptr)) continue;
        if (!strcasecmp(file, path) || !strcasecmp(icon, path)) return true;
      }
    }
  }
  return false;
}

bool FileNames(const std::string& file, const char* path) {
  HANDLE handle = CreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Bytes are appended by length, so NULs stay in the string and the search runs past them.
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(handle, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(handle);
  // Project files hold their paths in NUL-padded fields, so the whole file is searched.
  auto fold = [](std::string text) {
    // The cast to unsigned char matters because tolower is undefined for negative char values.
    for (char& c : text) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  return fold(bytes).find(fold(path)) != std::string::npos;
}

// User projects live in the project user folder; a project names a file by its relative path.
bool NamedByUserProject(const char* path, const char* except) {
  // A null exception folds to an empty string, which matches no project path, so every project is
  // then searched.
  std::string skipped = FoldedLibraryPath(except);
  WIN32_FIND_DATA found = {};
  HANDLE search = FindFirstFile(".\\Project\\Usr\\*.vpj", &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool named = false;
  do {
    std::string project = std::string(".\\Project\\Usr\\") + found.cFileName;
    // The skip test comes first, so the excepted project is not even opened, and the first project
    // naming the file ends the loop.
    named = FoldedLibraryPath(project.c_str()) != skipped && FileNames(project, path);
  } while (!named && FindNextFile(search, &found));
  FindClose(search);
  return named;
}

}  // namespace

// Paths outside the user's own are refused at once. Galleries are checked before projects, which
// saves reading whole project files when a gallery already names the path.
bool MayDeleteLibraryFile(const char* path, const LibraryFileOwner& owner) {
  if (!gallery::IsUserPath(path)) return false;
  return !NamedElsewhere(owner, path) && !NamedByUserProject(path, owner.project);
}

// Makes a key for comparing paths: ".\./A/B" becomes "a\b". Slashes are turned before the leading
// ".\" is stripped, so "./" goes too. Null gives an empty key.
std::string FoldedLibraryPath(const char* path) {
  std::string text = path ? path : "";
  for (char& c : text) c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (text.rfind(".\\", 0) == 0) text.erase(0, 2);
  return text;
}
