/*
 * Packs the current scene and its resource files into one .vpp cabinet, and unpacks such a cabinet
 * into a project folder. Packing gathers the files in PackTemp, has cabarc.exe build vpp.vpp from
 * them, then copies that to the target. Unpacking extracts into UnPackTemp, checks and renames
 * there, and replaces the project's folder last, so a cabinet refused earlier leaves the existing
 * folder untouched. The paths are relative, so both directions depend on the current directory.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "cabinet_tool.h"
#include "platform/files.h"
#include "platform/kernel.h"
#include "project_paths.h"
#include "records/record_copy.h"
#include "scene/busy_cursor.h"
#include "scene/file_checks.h"
#include "scene/file_routines.h"
#include "scene/project_file.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

constexpr char kTool[] = "cabarc.exe";
constexpr char kCabinet[] = "vpp.vpp";
constexpr char kPackFolder[] = ".\\system\\PackTemp\\";
constexpr char kUnpackFolder[] = ".\\system\\UnPackTemp\\";
constexpr char kUnpackCabinet[] = ".\\system\\UnPackTemp\\vpp.vpp";

std::string FullPath(const std::string& path) {
  char full[4096];
  // A too small buffer makes GetFullPathName return the needed size, so a length outside 1 to 4095
  // falls back to the path as given.
  DWORD length = GetFullPathName(path.c_str(), sizeof full, full, nullptr);
  return length && length < sizeof full ? std::string(full) : path;
}

bool SameBytes(const std::string& a, const std::string& b) {
  auto read = [](const std::string& path, std::string& out) {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A file that can't be opened makes SameBytes return false, so CopyResources treats the pair
    // as different.
    if (file == INVALID_HANDLE_VALUE) return false;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got) out.append(chunk, got);
    CloseHandle(file);
    return true;
  };
  std::string x, y;
  return read(a, x) && read(b, y) && x == y;
}

void DeleteNormal(const char* path) {
  // DeleteFile refuses read-only files, so the attributes are reset first. Both results are
  // ignored, which makes a missing file harmless.
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFile(path);
}

// Copies the files the scene names into the pack folder under their own names. A file that
// cannot be copied, or two different files of one name, end the pack after a message.
bool CopyResources() {
  RecordCopy scene(m_oImageDesc);
  std::vector<std::string> sources;
  for (const char* path : ProjectResourcePaths(&scene.get())) {
    if (!path[0]) continue;
    std::string target = std::string(kPackFolder) + FileNameOf(path);
    bool copied = false;
    for (const std::string& source : sources) {
      // Windows file names ignore case, so Wood.BMP and wood.bmp would land on the same target.
      if (strcasecmp(FileNameOf(source.c_str()), FileNameOf(path))) continue;
      // Full paths are compared as plain text; two spellings of one path that still differ go on
      // to the byte comparison.
      if (FullPath(source) != FullPath(path) && !SameBytes(source, path)) {
        ShowSceneMessageNumber(resources::IDS_PACK_COPY_FAILED, ERROR_FILE_EXISTS);
        return false;
      }
      copied = true;
    }
    if (copied) continue;
    if (!CopyFile(path, target.c_str(), FALSE)) {
      ShowSceneMessageNumber(resources::IDS_PACK_COPY_FAILED, static_cast<long>(GetLastError()));
      return false;
    }
    sources.push_back(path);
  }
  return true;
}

// Every entry of the unpack folder is a plain file; the project file among them, or "".
std::string CheckUnpacked() {
  WIN32_FIND_DATA found;
  HANDLE find = FindFirstFile(".\\system\\UnPackTemp\\*.*", &found);
  if (find == INVALID_HANDLE_VALUE) return "";
  std::string project;
  bool flat = true;
  do {
    if (!std::strcmp(found.cFileName, ".") || !std::strcmp(found.cFileName, "..")) continue;
    // One subfolder is enough to return "", which the caller handles like a cabinet without a
    // project.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) flat = false;
    size_t length = std::strlen(found.cFileName);
    // The first .vpj found wins; a length above 4 rules out a file named just ".vpj".
    if (project.empty() && length > 4 && !strcasecmp(found.cFileName + length - 4, ".vpj")) project = found.cFileName;
  } while (FindNextFile(find, &found));
  FindClose(find);
  return flat ? project : "";
}

}  // namespace

int PackProject(const char* targetPath) {
  if (!FileExists(kTool)) return ShowSceneMessage(resources::IDS_ARCHIVER_MISSING);
  BusyCursor busy;
  // The cabinet is built from *.*, so leftovers of an earlier pack would be packed too.
  EmptyFolder(kPackFolder);
  // With the old cabinet gone, the FileExists test after the tool run can't be satisfied by a
  // previous result.
  DeleteNormal(kCabinet);
  char base[kBaseNameSize];
  GetBaseName(base, targetPath);
  const std::string local = std::string(base) + ".vpp";
  const std::string project = std::string(kPackFolder) + base + ".vpj";
  if (!WriteProjectFile(project.c_str(), 0, 0, 0)) return 0;
  if (!CopyResources()) return 0;
  if (!RunCabinetTool({"n", kCabinet, ".\\system\\PackTemp\\*.*"}) || !FileExists(kCabinet))
    return ShowSceneMessage(resources::IDS_NO_CABINET);
  if (!CopyFile(kCabinet, local.c_str(), FALSE))
    return ShowSceneMessageNumber(resources::IDS_PACK_COPY_FAILED, static_cast<long>(GetLastError()));
  const size_t folder = static_cast<size_t>(FileNameOf(targetPath) - targetPath);
  if (!folder) return 1;  // the target is the local file
  const std::string target = std::string(targetPath, folder) + local;
  // Copying the file onto itself would fail and report an error for a finished pack.
  if (FullPath(target) == FullPath(local)) return 1;
  if (!CopyFile(local.c_str(), target.c_str(), FALSE))
    return ShowSceneMessageNumber(resources::IDS_PACK_COPY_FAILED, static_cast<long>(GetLastError()));
  DeleteNormal(local.c_str());
  return 1;
}

int UnpackProject(const char* packedPath) {
  if (!FileExists(kTool)) return ShowSceneMessage(resources::IDS_ARCHIVER_MISSING);
  BusyCursor busy;
  SetCurrentDirectory(g_appFolder);
  char base[kBaseNameSize];
  GetBaseName(base, packedPath);
  const std::string home = std::string(".\\Project\\Custom\\") + base + "\\";
  // An empty base would make home the shared Custom folder, which EmptyFolder would then clear.
  // The 4 covers ".vpp" or ".vpj", and >= leaves room for the terminator.
  if (!base[0] || home.size() + std::strlen(base) + 4 >= static_cast<size_t>(kPathSize))
    return ShowSceneMessage(resources::IDS_NO_PROJECT_UNPACKED);
  EmptyFolder(kUnpackFolder);
  if (!CopyFile(packedPath, kUnpackCabinet, FALSE) ||
      !RunCabinetTool({"-o", "x", kUnpackCabinet, kUnpackFolder}))
    return ShowSceneMessage(resources::IDS_NO_PROJECT_UNPACKED);
  // Must go before the folder is scanned, or the cabinet itself would be copied into the project
  // folder.
  DeleteFile(kUnpackCabinet);
  const std::string found = CheckUnpacked();
  if (found.empty()) return ShowSceneMessage(resources::IDS_NO_PROJECT_UNPACKED);
  const std::string project = std::string(base) + ".vpj";
  // The project takes the name of the packed file: old.vpj unpacked from demo.vpp becomes
  // demo.vpj.
  if (strcasecmp(found.c_str(), project.c_str()) &&
      !MoveFileEx((kUnpackFolder + found).c_str(), (kUnpackFolder + project).c_str(), MOVEFILE_REPLACE_EXISTING))
    return ShowSceneMessage(resources::IDS_NO_PROJECT_UNPACKED);
  // Only this project's own folder is replaced: other unpacked projects may be open.
  CreateDirectory(".\\Project\\Custom", nullptr);
  CreateDirectory(home.c_str(), nullptr);
  EmptyFolder(home.c_str());
  WIN32_FIND_DATA entry;
  HANDLE find = FindFirstFile(".\\system\\UnPackTemp\\*.*", &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      const std::string from = kUnpackFolder + std::string(entry.cFileName);
      // Matters when the names differ just in case and no rename took place: Demo.VPJ is then
      // copied as demo.vpj.
      const std::string name = strcasecmp(entry.cFileName, found.c_str()) ? entry.cFileName : project;
      CopyFile(from.c_str(), (home + name).c_str(), FALSE);
      DeleteFile(from.c_str());
    } while (FindNextFile(find, &entry));
    FindClose(find);
  }
  CopyFile(packedPath, (home + base + ".vpp").c_str(), FALSE);
  return 1;
}
