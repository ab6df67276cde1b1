#include "scene/save_output.h"

#include <cstring>

#include "dialog_support.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "scene/busy_cursor.h"
#include "scene/open_file.h"
#include "scene/output.h"
#include "scene/path_format.h"
#include "scene/project_file.h"
#include "scene/studio_state.h"
#include "shell/main_frame.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"

int g_exportFrameChoice = 1;

namespace {

// The writer of each save kind; a kind without a row only shows the dialog.
struct SaveKindRow {
  int kind;
  int (*write)(const char* path, DWORD filterIndex);
};
const SaveKindRow kSaveKinds[] = {
    {SAVE_PROJECT, SaveProjectAs},        {SAVE_PACKED_PROJECT, SavePackedProjectAs},
    {SAVE_MODEL, SaveSceneModel},         {SAVE_IMAGE, SaveStillImage},
    {SAVE_COMPOSED, SaveComposedAnimation}, {SAVE_FRAMES, SaveFrames},
    {SAVE_WEB_PAGE, SaveWebPage},
};

enum FolderKind { IMAGES, MODELS, PROJECTS };

FolderKind FolderOf(const char* filter) {
  if (IsPictureFilter(filter)) return IMAGES;
  if (IsModelFilter(filter)) return MODELS;
  return PROJECTS;
}

char* LastFolder(FolderKind kind) {
  return kind == IMAGES ? g_imageFolder : kind == MODELS ? g_modelFolder : g_projectFolder;
}

// The path with `extension` appended when its name has no "." at all; false when it would
// not fit the path buffer.
bool WithExtension(const char* path, const char* extension, char (&out)[kPathSize]) {
  return std::strchr(path, '.') ? FormatPath(out, "%s", path) : FormatPath(out, "%s%s", path, extension);
}

}  // namespace

int SaveProjectAs(const char* path, DWORD filterIndex) {
  char target[kPathSize];
  if (filterIndex == 1) return WithExtension(path, ".vpj", target) && WriteProjectFile(target, 0, 0, 0);
  if (filterIndex == 2) return SavePackedProjectAs(path, filterIndex);
  return 0;
}

int SavePackedProjectAs(const char* path, DWORD) {
  char target[kPathSize];
  return WithExtension(path, ".vpp", target) && PackProject(target);
}

int SaveOutputAs(int saveKind, HWND owner, const char* defaultExtension, FileFilter filter, const char* title) {
  char file[kPathSize] = "";
  const FolderKind folder = FolderOf(filter.c_str());
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = saveKind == SAVE_IMAGE     ? static_cast<DWORD>(g_imageFileType)
                     : saveKind == SAVE_PROJECT ? static_cast<DWORD>(g_projectFileType)
                                                : 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = defaultExtension;
  ofn.lpfnHook = CenterOpenDialogHook;
  ofn.lpstrInitialDir = LastFolder(folder);
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY;
  if (SaveDialogAsksOverwrite(saveKind, filter.c_str())) ofn.Flags |= OFN_OVERWRITEPROMPT;
  if (!GetSaveFileName(&ofn)) return 0;
  if (g_pMainFrame) g_pMainFrame->RepaintAll();
  if (saveKind == SAVE_IMAGE) g_imageFileType = static_cast<int>(ofn.nFilterIndex);
  if (saveKind == SAVE_PROJECT) g_projectFileType = static_cast<int>(ofn.nFilterIndex);
  if (saveKind == SAVE_PACKED_PROJECT) g_projectFileType = 2;
  BusyCursor busy;
  GetCurrentDirectory(kFolderSize, LastFolder(folder));
  SetCurrentDirectory(g_appFolder);
  for (const SaveKindRow& row : kSaveKinds) {
    if (row.kind != saveKind) continue;
    row.write(file, ofn.nFilterIndex);
    InvalidateDisplay();
    break;
  }
  return 1;
}
