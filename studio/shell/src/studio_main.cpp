/*
 * Runs the studio from process start to exit code. StudioMain loads the resources, settles the
 * program folder and ini path, and hands the command line to an instance that is already running
 * if there is one. Otherwise it checks screen and files, opens the main window, opens the file
 * named on the command line and pumps messages until quit. Most steps rely on globals filled by
 * earlier ones, so their order is significant.
 */
#include "shell/studio_main.h"

#include <cstdio>
#include <cstring>

#include "effects/effect_page_link.h"
#include "panels/page_objects.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/modules.h"
#include "platform/ole.h"
#include "platform/profile.h"
#include "scene/scene_globals.h"
#include "shell/bitmap_dialogs.h"
#include "shell/hand_over.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/open_file.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "shell/startup_checks.h"
#include "shell/text_ids.h"
#include "shell/ui_fonts.h"
#include "skinframe/content_error.h"

namespace {

constexpr DWORD kMainStyle = 0x808A0000;

// A start that cannot go on: text 5224 with a detail behind it, as the missing-file box.
void ShowStartFailure(const char* detail) {
  char text[512];
  std::snprintf(text, sizeof text, "%s%s", GetResString(resources::IDS_REQUIRED_FILE_MISSING), detail);
  MessageBox(nullptr, text, g_shellCaption, MB_OK);
}

// The program folder, cut at the last separator; false when paths built on it would not fit.
bool TakeProgramFolder(HINSTANCE instance, char* folder) {
  char path[4096];
  DWORD length = GetModuleFileName(instance, path, sizeof path);
  // GetModuleFileName returns 0 on failure and the buffer size when the path was cut, so both are
  // refused.
  if (length == 0 || length >= sizeof path) return false;
  char* cut = std::strrchr(path, '\\');
  // Whichever separator comes last wins, so paths with mixed slashes are cut correctly.
  if (char* slash = std::strrchr(path, '/'); slash && (!cut || slash > cut)) cut = slash;
  if (cut) *cut = '\0';
  // Paths the studio builds on the folder must fit their 128-character buffers whole.
  if (std::strlen(path) + std::strlen("\\system\\Light-Logo.scx") >= kFolderSize) return false;
  std::strcpy(folder, path);
  return true;
}

// Gives the running studio the command line; true when one was found.
bool HandOver(const char* commandLine) {
  // The match is by class and title, so g_windowTitle must be read from the ini file before this,
  // and CreateMainWindow must give its window the same title.
  HWND running = FindWindow(CNT_CLASS_WINDOW, g_windowTitle);
  if (!running) return false;
  static char block[kHandOverSize];
  // The whole block is sent whatever the line's length, so the bytes behind the text are zeroed
  // first.
  std::memset(block, 0, sizeof block);
  // A cut line would name another file: a line that does not fit is refused, not sent.
  if (std::strlen(commandLine) < kHandOverSize) {
    std::strcpy(block, commandLine);
    COPYDATASTRUCT data = {0, static_cast<DWORD>(kHandOverSize), block};
    // SendMessage returns only after the receiver has handled the data, so the block stays valid
    // while it is being read.
    SendMessage(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  } else {
    ShowResMessage(nullptr, resources::IDS_UNKNOWN_FILE_KIND, resources::IDS_CAPTION_SHELL, MB_OK);
  }
  SetFocus(running);
  SetWindowPos(running, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
  return true;
}

bool ScreenAllowsStart() {
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // Without a display context the depth is 0, which ScreenPasses refuses.
  g_displayBits = display ? GetDeviceCaps(display, BITSPIXEL) : 0;
  if (display) DeleteDC(display);
  return ScreenPasses(width, height, g_displayBits);
}

// The key texts have to be loaded before BuildProductKeys, which formats the registry paths from
// them.
void LoadKeptTexts() {
  LoadResString(resources::IDS_KEY_COMPANY, g_companyText, sizeof g_companyText);
  LoadResString(resources::IDS_KEY_PRODUCT, g_productText, sizeof g_productText);
  LoadResString(resources::IDS_WEB_CAPTION_DEFAULT, g_webCaptionText, sizeof g_webCaptionText);
  LoadResString(resources::IDS_KEY_VERSION, g_versionText, sizeof g_versionText);
  BuildProductKeys();
}

// The main window from its skin; null after a message when the skin cannot be loaded.
HWND CreateMainWindow(CMainFrame* frame) {
  try {
    HWND window = frame->Create(nullptr, 50, 50, kMainStyle, "CntData", "Effect2.cnt", "CntData", ".bmp",
                                CNT_REGION_NONE);
    if (window) SetWindowText(window, g_windowTitle);
    return window;
  } catch (const CContentError& error) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "Effect2.cnt(%d) !", error.Code());
    ShowStartFailure(detail);
    return nullptr;
  }
}

// Centres the window by halving the leftover space: an 800-wide window on a 1024-wide screen
// starts at x = 112.
void PlaceMainWindow(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  int x = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2;
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  InvalidateRect(window, nullptr, TRUE);
}

// The skin's FC_MPP child is disabled and serves as a placeholder: its rectangle gives the
// position of the player bar.
void CreatePlayerBar(CMainFrame* frame) {
  frame->EnableChild(frame->Child(FC_MPP), 0);
  if (!g_pPlayerBar) g_pPlayerBar = new CFramePlayerBar;
  RECT mpp = {};
  frame->GetChildRect(frame->Child(FC_MPP), &mpp);
  g_pPlayerBar->CreatePanel(frame->GetHWND(), mpp.left, mpp.top, "CntData", "Mpp.cnt");
}

// GetMessage returns 0 for WM_QUIT and -1 on an error, and both end the loop. A translated
// accelerator is skipped because its command has already been sent.
int RunMessageLoop(HWND window, HACCEL accelerators) {
  MSG msg = {};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (accelerators && TranslateAccelerator(window, accelerators, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

// Also serves the failed start in OpenMainWindow, where no temporary folder exists yet and
// DeleteTempFolder returns at once. The caller's frame pointer is invalid afterwards.
void CloseMainWindow(CMainFrame* frame) {
  DestroyGlobalDialogs();
  DeleteTempFolder();
  if (g_hUiFont) DeleteObject(g_hUiFont);
  g_hUiFont = nullptr;
  frame->Close();
  delete frame;
  g_pMainFrame = nullptr;
}

// Returns null when the skin cannot give a window, after undoing the frame, the font and the OLE
// start. On success OLE stays initialised until CMainFrame::Shutdown.
CMainFrame* OpenMainWindow(int show) {
  g_hUiFont = MakeFont(kUiFontHeight, 0);

  CMainFrame* frame = new CMainFrame();
  g_pMainFrame = frame;
  ConstructPageObjects();
  ConstructEffectPage();
  g_materialAllowed = 1;
  OleInitialize(nullptr);
  HWND window = CreateMainWindow(frame);
  if (!window) {
    CloseMainWindow(frame);
    OleUninitialize();
    return nullptr;
  }
  // The wait cursor covers the slow set-up, and the previous one returns before the window is
  // shown.
  HCURSOR previous = SetCursor(g_hWaitCursor);
  g_hPanelFont = MakeFont(kPanelFontHeight, kPanelFontWidth);
  frame->ReadPanelStates();
  frame->Init();
  PlaceMainWindow(window);
  SetClassLongPtr(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(LoadResIcon(ICON_PROGRAM)));
  SetWindowText(window, g_windowTitle);
  CreatePlayerBar(frame);
  frame->ShowStartPanel();
  SetCursor(previous);
  frame->ShowOperationPanel(1, 1);
  ShowWindow(window, show);
  SetFocus(window);
  return frame;
}

int StudioMain(HINSTANCE instance, const char* commandLine, int show) {
  // The resource library comes first so that the probe's refusal has its text.
  g_hinstance = instance;
  g_resLibrary.SetModule(instance);
  g_resLibrary.Load("Q7LStudioRes.dll");
  if (!CheckDirectX()) return 0;
  LoadResString(resources::IDS_CAPTION_SHELL, g_shellCaption, sizeof g_shellCaption);
  LoadResString(resources::IDS_CAPTION_SCENE, g_sceneCaption, sizeof g_sceneCaption);
  char folder[kFolderSize];
  if (!TakeProgramFolder(instance, folder)) {
    ShowStartFailure(" !");
    return 0;
  }
  // Relative paths, such as the sketch previews under .\system, depend on this current directory.
  SetCurrentDirectory(folder);
  std::snprintf(g_iniPath, sizeof g_iniPath, "%s\\q7l2.ini", folder);
  GetPrivateProfileString("Name", "ClassName", "Lumora Studio", g_windowTitle, sizeof g_windowTitle, g_iniPath);
  const char* line = commandLine ? commandLine : "";
  // Checked before the screen and file tests, so a second start ends here without repeating them.
  if (HandOver(line)) return 0;
  if (!ScreenAllowsStart()) {
    MessageBox(nullptr, GetResString(resources::IDS_SCREEN_TOO_SMALL), g_shellCaption, MB_OK);
    std::exit(0);
  }
  std::strcpy(g_appFolder, folder);
  ReadSavedFolders(g_iniPath, g_appFolder);
  LoadKeptTexts();
  // The value is the one-based position in kRequiredFiles, shown in brackets behind the message.
  if (int missing = CheckSystemFiles(g_appFolder)) {
    char text[512];
    std::snprintf(text, sizeof text, "%s(%d) !", GetResString(resources::IDS_REQUIRED_FILE_MISSING), missing);
    MessageBox(nullptr, text, g_shellCaption, MB_OK);
    return 0;
  }
  CMainFrame* frame = OpenMainWindow(show);
  if (!frame) return 0;
  HWND window = frame->GetHWND();
  HACCEL accelerators = LoadResAccelerators(ACCEL_MAIN);
  OpenFileByName(frame, line);
  frame->SyncViewCombos();
  ShowTipsOfDay(window, 0);
  CreateTempFolder();
  int code = RunMessageLoop(window, accelerators);
  // By now the loop has ended, so no further message can reach the frame being deleted.
  CloseMainWindow(frame);
  return code;
}
