/*
 * Asks the user for a file and passes the choice on to the scene. RunOpenDialog shows the dialog
 * and leaves the current directory in the chosen folder, so the callers first remember that folder
 * and then go back to the program folder, on which the studio's relative paths depend. Pictures
 * are also test-read before they are returned. OpenChosenFile maps a menu type to the filter's
 * result and the matching open routine.
 */
#include <cstring>

#include "dialog_support.h"
#include "imaging/image.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "scene/file_checks.h"
#include "scene/file_routines.h"
#include "scene/open_file.h"
#include "scene/project_file.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "scene/studio_state.h"
#include "shell/image_preview.h"
#include "shell/main_frame.h"
#include "shell/open_file.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"

namespace {

// OFN_ENABLEHOOK is what makes the dialog call lpfnHook; without it neither the centring nor the
// picture preview would run.
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;

HWND MainWindow() { return g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr; }

HFONT g_openDialogFont;

// Relies on the current directory still being the one the dialog left, so call it before
// SetCurrentDirectory(g_appFolder).
void RememberFolder(char (&folder)[kFolderSize]) { GetCurrentDirectory(sizeof folder, folder); }

const char* RunOpenDialog(char (&file)[kPathSize], FileFilter filter, const char* title, const char* initialFolder,
                          DWORD filterIndex, DWORD* chosenIndex, LPOFNHOOKPROC hook = CenterOpenDialogHook) {
  // GetOpenFileName reads this buffer as the initial file name, so it must be emptied of the
  // previous choice.
  file[0] = '\0';
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = MainWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = filterIndex;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = initialFolder;
  ofn.lpstrTitle = title;
  ofn.Flags = kOpenFlags;
  ofn.lpfnHook = hook;
  if (!GetOpenFileName(&ofn)) {
    // A cancelled dialog may have moved the current directory too, and the callers return at once
    // on null, so it is restored here.
    SetCurrentDirectory(g_appFolder);
    return nullptr;
  }
  if (chosenIndex) *chosenIndex = ofn.nFilterIndex;
  if (g_pMainFrame) g_pMainFrame->RepaintAll();
  return file;
}

}  // namespace

UINT_PTR CenterOpenDialogHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      g_openDialogFont = ApplyLocaleDialogFont(dialog);
      // With OFN_EXPLORER the hook receives a child of the real dialog window, so it is the parent
      // that has to be measured and moved.
      HWND frame = GetParent(dialog);
      HWND main = MainWindow();
      if (!frame || !main) return 0;
      RECT box, over;
      GetWindowRect(frame, &box);
      GetWindowRect(main, &over);
      const int width = box.right - box.left, height = box.bottom - box.top;
      // A main window from 100 to 1100 and a dialog 600 wide give x = 100 + (1000 - 600) / 2 =
      // 300. The result is then kept on the primary screen.
      int x = over.left + ((over.right - over.left) - width) / 2;
      int y = over.top + ((over.bottom - over.top) - height) / 2;
      if (x < 0) x = 0;
      if (y < 0) y = 0;
      const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
      if (x + width > screenWidth) x = screenWidth - width;
      if (y + height > screenHeight) y = screenHeight - height;
      SetWindowPos(frame, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(dialog, &paint);
      EndPaint(dialog, &paint);
      return 1;
    }
    case WM_DESTROY:
      if (g_openDialogFont) DeleteObject(g_openDialogFont);
      g_openDialogFont = nullptr;
      return 0;
    default:
      return 0;
  }
}

// Returns a static buffer that the next call overwrites, or null on cancel or for an unreadable
// picture. The filter decides which folder is offered and remembered: pictures, models or
// projects.
const char* ChooseFile(FileFilter filter, const char* title, int) {
  static char file[kPathSize];
  const char* chosen;
  if (IsPictureFilter(filter.c_str())) {
    chosen = RunOpenDialog(file, filter, title, g_imageFolder, 1, nullptr, ImagePreviewHookProc);
    if (!chosen) return nullptr;
    RememberFolder(g_imageFolder);
    SetCurrentDirectory(g_appFolder);
    return IsImageReadable(chosen) ? chosen : nullptr;
  }
  const bool model = IsModelFilter(filter.c_str());
  DWORD index = 1;
  // Models and projects each remember the file type last picked as well as the folder, so the next
  // dialog opens with the same filter row.
  chosen = RunOpenDialog(file, filter, title, model ? g_modelFolder : g_projectFolder,
                         static_cast<DWORD>(model ? g_modelFileType : g_projectFileType), &index);
  if (!chosen) return nullptr;
  RememberFolder(model ? g_modelFolder : g_projectFolder);
  (model ? g_modelFileType : g_projectFileType) = static_cast<int>(index);
  SetCurrentDirectory(g_appFolder);
  return chosen;
}

// Starts in the program's Map folder each time, yet stores the folder finally used as the picture
// folder that ChooseFile will offer. Its buffer is separate from ChooseFile's.
const char* ChooseImageFile(const char* title, int) {
  static char file[kPathSize];
  char start[kFolderSize + 8];
  std::snprintf(start, sizeof start, "%s\\Map", g_appFolder);
  const char* chosen = RunOpenDialog(file, kPictureFilter, title, start, 1, nullptr, ImagePreviewHookProc);
  if (!chosen) return nullptr;
  RememberFolder(g_imageFolder);
  SetCurrentDirectory(g_appFolder);
  return IsImageReadable(chosen) ? chosen : nullptr;
}

int OpenChosenFile(int type, FileFilter filter, const char* title) {
  const char* path = ChooseFile(filter, title, type >= 3 && type <= 5 ? type : 0);
  if (!path) return 0;
  // The copy frees the path from ChooseFile's static buffer, which another choice made during the
  // opening would overwrite.
  char chosen[kPathSize];
  std::snprintf(chosen, sizeof chosen, "%s", path);
  switch (type) {
    case 1: return std::strstr(chosen, ".vpp") ? OpenPackedProject(chosen) : OpenFileByKind(OPEN_PROJECT, chosen, "");
    case 2: return OpenFileByKind(OPEN_MODEL, chosen, "");
    // Types 3 and 4 only store the path of the picture or mask; nothing is rendered here.
    case 3: std::memcpy(m_oImageDesc.oSceneDesc.szImagePath, chosen, sizeof chosen); return 1;
    case 4: std::memcpy(m_oImageDesc.oSceneDesc.szMaskPath, chosen, sizeof chosen); return 1;
    case 5: return OpenFileByKind(OPEN_BACKGROUND_IMAGE, chosen, "");
    default: return 0;
  }
}
