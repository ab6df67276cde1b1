// GetOpenFileName and GetSaveFileName: a folder list with filters, a name field, an
// explorer-style hook dialog below the standard controls, and the CDN_/CDM_ protocol.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "common_dialog.h"
#include "dialog_window.h"
#include "platform/files.h"

using namespace platform::dialogs;

namespace {

constexpr WORD kFolderLabel = 0x0445;

struct FileDialog {
  LPOPENFILENAME ofn = nullptr;
  bool save = false;
  std::string caption;
  std::string folder;
  std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
  HWND hook = nullptr;
  std::string chosen;
};

FileDialog* StateOf(HWND dialog) { return reinterpret_cast<FileDialog*>(GetWindowLongPtr(dialog, DWLP_USER)); }

std::vector<std::pair<std::string, std::string>> ParseFilters(const char* filter) {
  std::vector<std::pair<std::string, std::string>> out;
  while (filter && *filter) {
    std::string description = filter;
    filter += description.size() + 1;
    if (!*filter) break;
    std::string patterns = filter;
    filter += patterns.size() + 1;
    out.emplace_back(description, patterns);
  }
  if (out.empty()) out.emplace_back("All Files", "*");
  return out;
}

bool Matches(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
    pattern.erase(0, pattern.find_first_not_of(' '));
    if (pattern == "*.*") pattern = "*";
    if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Join(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  if (name[0] == '/' || name[0] == '\\') return name;
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string Absolute(const std::string& path) {
  char full[1024];
  DWORD n = GetFullPathName(path.c_str(), sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

std::string ItemText(HWND dialog, int id) {
  char text[1024] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

LRESULT Notify(FileDialog& fd, HWND dialog, UINT code) {
  if (!fd.hook) return 0;
  SetWindowLongPtr(fd.hook, DWLP_MSGRESULT, 0);
  OFNOTIFY n{{dialog, 0, code}, fd.ofn, nullptr};
  SendMessage(fd.hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  return GetWindowLongPtr(fd.hook, DWLP_MSGRESULT);
}

void Fill(FileDialog& fd, HWND dialog) {
  HWND list = GetDlgItem(dialog, lst1);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  int type = std::max(0, static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0)));
  const std::string& patterns = fd.filters[std::min<size_t>(static_cast<size_t>(type), fd.filters.size() - 1)].second;
  std::vector<std::string> folders, files;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(Join(fd.folder, "*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == ".") continue;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) folders.push_back("[" + name + "]");
      else if (Matches(name, patterns)) files.push_back(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
  }
  if (fd.folder != "/" && std::find(folders.begin(), folders.end(), "[..]") == folders.end()) folders.push_back("[..]");
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  for (const auto& group : {folders, files})
    for (const std::string& name : group) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SetDlgItemText(dialog, kFolderLabel, fd.folder.c_str());
}

void Navigate(FileDialog& fd, HWND dialog, const std::string& to) {
  fd.folder = Absolute(to);
  SetCurrentDirectory(fd.folder.c_str());  // the dialog keeps the current directory at the folder shown
  Fill(fd, dialog);
  Notify(fd, dialog, CDN_FOLDERCHANGE);
}

// A list entry: the folder name for "[name]" entries, else empty (it is a file).
std::string FolderOf(const std::string& entry) {
  return entry.size() > 2 && entry.front() == '[' && entry.back() == ']' ? entry.substr(1, entry.size() - 2) : "";
}

bool Warn(HWND dialog, const FileDialog& fd, const std::string& text, UINT type) {
  return MessageBox(dialog, text.c_str(), fd.caption.c_str(), type | MB_ICONWARNING) == IDYES;
}

// Copies the chosen path into the caller's record; FALSE when the buffer is too small.
bool Deliver(FileDialog& fd, HWND dialog, const std::string& path) {
  LPOPENFILENAME ofn = fd.ofn;
  if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn->lpstrFile, &needed, sizeof needed);
    }
    SetCommonError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
  size_t slash = path.find_last_of('/');
  size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of('.');
  ofn->nFileOffset = static_cast<WORD>(nameAt);
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > nameAt ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    std::string title = path.substr(nameAt);
    size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, title.data(), n);
    ofn->lpstrFileTitle[n] = '\0';
  }
  ofn->nFilterIndex = static_cast<DWORD>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0) + 1);
  fd.chosen = path;
  SetCurrentDirectory(path.substr(0, std::max<size_t>(nameAt, 1)).c_str());
  return true;
}

void Accept(FileDialog& fd, HWND dialog) {
  std::string name = ItemText(dialog, edt1);
  if (name.empty()) {
    int sel = static_cast<int>(SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0));
    char entry[512] = "";
    if (sel >= 0) SendDlgItemMessage(dialog, lst1, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(entry));
    std::string folder = FolderOf(entry);
    if (!folder.empty()) Navigate(fd, dialog, Join(fd.folder, folder));
    return;
  }
  std::string path = Join(fd.folder, name);
  if (IsFolder(path)) {
    SetDlgItemText(dialog, edt1, "");
    Navigate(fd, dialog, path);
    return;
  }
  size_t nameAt = path.find_last_of('/') + 1;
  if (fd.ofn->lpstrDefExt && *fd.ofn->lpstrDefExt && path.find('.', nameAt) == std::string::npos)
    path += std::string(".") + fd.ofn->lpstrDefExt;
  std::string shown = path.substr(nameAt);
  if (!IsFolder(path.substr(0, std::max<size_t>(nameAt, 1)))) {
    Warn(dialog, fd, shown + "\nPath does not exist.\nCheck the path and try again.", MB_OK);
    return;
  }
  bool exists = Exists(path);
  if (!fd.save && (fd.ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    Warn(dialog, fd, shown + "\nFile not found.\nCheck the file name and try again.", MB_OK);
    return;
  }
  if (fd.save && (fd.ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
      !Warn(dialog, fd, shown + " already exists.\nDo you want to replace it?", MB_YESNO))
    return;
  if (Notify(fd, dialog, CDN_FILEOK)) return;  // the hook refused the name
  EndDialog(dialog, Deliver(fd, dialog, Absolute(path)) ? IDOK : IDCANCEL);
}

LRESULT CopyOut(HWND dialog, const std::string& text, WPARAM size, LPARAM buffer) {
  if (buffer && size > text.size()) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
  SetWindowLongPtr(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(text.size() + 1));
  return TRUE;
}

void MakeHook(FileDialog& fd, HWND dialog) {
  LPOPENFILENAME ofn = fd.ofn;
  if (!(ofn->Flags & OFN_ENABLEHOOK) || !ofn->lpfnHook) return;
  RECT client;
  GetClientRect(dialog, &client);
  LONG base = GetDialogBaseUnits();
  DIALOG_TEMPLATE empty{WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 0, 0, 0, 0, "", nullptr, 0, 0, nullptr};
  const DIALOG_TEMPLATE* tpl = &empty;
  if (ofn->Flags & OFN_ENABLETEMPLATE) {
    tpl = LoadDialogTemplate(ofn->hInstance, ofn->lpTemplateName);
    if (!tpl) return;
  }
  // The hook dialog starts below the standard controls, as wide as the dialog.
  DIALOG_TEMPLATE placed = *tpl;
  placed.style = (placed.style & ~(WS_POPUP | WS_CAPTION | DS_MODALFRAME)) | WS_CHILD | WS_VISIBLE;
  placed.x = 0;
  placed.y = static_cast<SHORT>(client.bottom * 8 / std::max(1, static_cast<int>(HIWORD(base))));
  if (!placed.cx) placed.cx = static_cast<SHORT>(client.right * 4 / std::max(1, static_cast<int>(LOWORD(base))));
  fd.hook = CreateFromTemplate(ofn->hInstance, placed, dialog, reinterpret_cast<DLGPROC>(ofn->lpfnHook),
                               reinterpret_cast<LPARAM>(ofn));
  if (!fd.hook) return;
  RECT hook;  // grow the dialog to hold what the hook made of itself
  GetWindowRect(fd.hook, &hook);
  POINT bottomRight{hook.right, hook.bottom};
  ScreenToClient(dialog, &bottomRight);
  RECT window;
  GetWindowRect(dialog, &window);
  int grow = std::max<int>(0, bottomRight.y - client.bottom);
  int widen = std::max<int>(0, bottomRight.x - client.right);
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + widen, window.bottom - window.top + grow,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Init(FileDialog& fd, HWND dialog) {
  LPOPENFILENAME ofn = fd.ofn;
  fd.filters = ParseFilters(ofn->lpstrFilter);
  for (const auto& filter : fd.filters)
    SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.first.c_str()));
  DWORD index = ofn->nFilterIndex ? ofn->nFilterIndex - 1 : 0;
  SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, std::min<size_t>(index, fd.filters.size() - 1), 0);
  std::string start = ofn->lpstrFile ? std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)) : "";
  char current[1024] = ".";
  GetCurrentDirectory(sizeof current, current);
  fd.folder = current;
  if (ofn->lpstrInitialDir && IsFolder(ofn->lpstrInitialDir)) fd.folder = Absolute(ofn->lpstrInitialDir);
  size_t slash = start.find_last_of("/\\");
  if (slash != std::string::npos && IsFolder(start.substr(0, slash + 1))) {
    fd.folder = Absolute(start.substr(0, slash + 1));
    start = start.substr(slash + 1);
  }
  SetDlgItemText(dialog, edt1, start.c_str());
  SetCurrentDirectory(fd.folder.c_str());
  Fill(fd, dialog);
  MakeHook(fd, dialog);
}

INT_PTR CALLBACK FileProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  FileDialog* fd = StateOf(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      Init(*reinterpret_cast<FileDialog*>(lParam), dialog);
      Notify(*reinterpret_cast<FileDialog*>(lParam), dialog, CDN_INITDONE);
      return TRUE;
    case CDM_GETSPEC: return CopyOut(dialog, ItemText(dialog, edt1), wParam, lParam);
    case CDM_GETFILEPATH: {
      std::string name = ItemText(dialog, edt1);
      return CopyOut(dialog, name.empty() ? std::string() : Absolute(Join(fd->folder, name)), wParam, lParam);
    }
    case CDM_GETFOLDERPATH: return CopyOut(dialog, fd->folder, wParam, lParam);
    case WM_COMMAND: {
      if (!fd) return FALSE;
      WORD id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        int sel = static_cast<int>(SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0));
        char entry[512] = "";
        if (sel >= 0) SendDlgItemMessage(dialog, lst1, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(entry));
        std::string folder = FolderOf(entry);
        if (code == LBN_DBLCLK) {
          if (!folder.empty()) Navigate(*fd, dialog, Join(fd->folder, folder));
          else Accept(*fd, dialog);
          return TRUE;
        }
        if (folder.empty() && *entry) SetDlgItemText(dialog, edt1, entry);
        SetCurrentDirectory(fd->folder.c_str());
        Notify(*fd, dialog, CDN_SELCHANGE);
      } else if (id == cmb1 && code == CBN_SELCHANGE) {
        Fill(*fd, dialog);
        Notify(*fd, dialog, CDN_TYPECHANGE);
      } else if (id == IDOK) {
        Accept(*fd, dialog);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

const DIALOG_TEMPLATE_CONTROL kOpenControls[] = {
    {WS_VISIBLE | SS_LEFT, 0, 7, 7, 40, 8, stc4, "STATIC", "Look &in:"},
    {WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_SUNKEN | SS_NOPREFIX, 0, 50, 5, 223, 11, kFolderLabel, "STATIC", ""},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 7, 20, 266, 88, lst1,
     "LISTBOX", ""},
    {WS_VISIBLE | SS_LEFT, 0, 7, 116, 50, 8, stc3, "STATIC", "File &name:"},
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 60, 114, 155, 12, edt1, "EDIT", ""},
    {WS_VISIBLE | SS_LEFT, 0, 7, 134, 50, 8, stc2, "STATIC", "Files of &type:"},
    {WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 60, 132, 155, 80, cmb1, "COMBOBOX", ""},
    {WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 223, 113, 50, 14, IDOK, "BUTTON", "&Open"},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 223, 131, 50, 14, IDCANCEL, "BUTTON", "Cancel"},
};

BOOL Run(LPOPENFILENAME ofn, bool save) {
  SetCommonError(0);
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    SetCommonError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  int kind = save ? PLATFORM_DIALOG_SAVEFILE : PLATFORM_DIALOG_OPENFILE;
  FileDialog fd;
  fd.ofn = ofn;
  fd.save = save;
  fd.caption = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
  char startDir[1024] = "";
  GetCurrentDirectory(sizeof startDir, startDir);
  std::vector<DIALOG_TEMPLATE_CONTROL> controls(std::begin(kOpenControls), std::end(kOpenControls));
  if (save) controls[7].text = "&Save";
  DIALOG_TEMPLATE tpl{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 280, 152,
                      fd.caption.c_str(), nullptr, 0, static_cast<DWORD>(controls.size()), controls.data()};
  ScriptedAnswer answer = TakeAnswer(kind, fd.caption.c_str());
  HWND owner = ofn->hwndOwner && IsWindow(ofn->hwndOwner) ? ofn->hwndOwner : nullptr;
  HWND dialog = CreateFromTemplate(nullptr, tpl, owner, FileProc, reinterpret_cast<LPARAM>(&fd));
  if (!dialog) {
    SetCommonError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (answer.present) {
    if (answer.value) {
      SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, answer.value - 1, 0);
      Fill(fd, dialog);
    }
    SetDlgItemText(dialog, edt1, answer.text.c_str());
    PressButton(dialog, answer.result == IDOK ? IDOK : IDCANCEL);
  }
  INT_PTR result = RunModal(dialog, owner, 0);
  LogCommonDialog(kind, fd.caption.c_str(), result == IDOK ? fd.chosen : "cancelled", result == IDOK, answer);
  if (result == IDOK && (ofn->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(startDir);
  if (result != IDOK && !(ofn->Flags & OFN_NOCHANGEDIR)) SetCurrentDirectory(startDir);
  return result == IDOK;
}

}  // namespace

extern "C" BOOL GetOpenFileName(LPOPENFILENAME ofn) { return Run(ofn, false); }
extern "C" BOOL GetSaveFileName(LPOPENFILENAME ofn) { return Run(ofn, true); }
