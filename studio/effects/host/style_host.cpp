// The main window's side of the style functions.
#include "effects/style_host.h"

#include <cstring>
#include <string>

#include "effects/ad_effect.h"
#include "effects/style_files.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "platform/dialogs.h"
#include "scene/file_filter.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

// Supplies what the style functions need from the main window: the selected entry, previews on the
// effect panel, the image dialog, the refusal message and gallery look-ups. Each function copes
// with a missing main frame, panel or gallery by returning a neutral value (0 or -1), doing
// nothing or opening its box without an owner. Group numbers from the browser are raised by one
// before they reach the gallery.
constexpr int kEffectPage = 5;
constexpr int kStyleRefusedText = 5184;
constexpr int kBumpDialogTitle = 5366;

// `path` relative to the current (program) folder when it lies inside it.
std::string RelativeToProgram(const std::string& path) {
  char folder[MAX_PATH] = {};
  GetCurrentDirectory(sizeof folder, folder);
  const size_t n = std::strlen(folder);
  // The separator test stops a folder whose name merely begins the same from matching: with
  // C:\Studio, C:\Studio\img\a.png becomes .\img\a.png, but C:\Studio2\a.png stays whole.
  if (n && path.size() > n && path.compare(0, n, folder) == 0 && (path[n] == '\\' || path[n] == '/')) {
    return "." + path.substr(n);
  }
  return path;
}

}  // namespace

int SelectedEffectEntry() { return g_pMainFrame ? g_pMainFrame->selectedEntry[kEffectPage] : 0; }

void ShowSketchPreviewIfOpen(const char* path) {
  if (g_pMainFrame && g_pMainFrame->currentPage == kEffectPage && g_pMainFrame->advanceOpen[kEffectPage] &&
      g_pAdEffect) {
    g_pAdEffect->SetSketchPreview(path);
  }
}

void ShowChosenBumpImage(const char* path) {
  if (!g_pAdEffect) return;
  g_pAdEffect->SetBumpImage(path);
  // This id is the toggle setter of the Bump tab, so the switch goes on together with the new
  // picture.
  g_pAdEffect->SetStyleToggle(0x1000044b, 1);
}

int ChooseBumpImageFile(char* path, int size) {
  char title[128] = {};
  LoadResString(kBumpDialogTitle, title, sizeof title);
  char file[MAX_PATH] = {};
  OPENFILENAME ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr;
  static constexpr FileFilter kBumpPictures = "Images\0*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tga\0";
  ofn.lpstrFilter = kBumpPictures.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = title;
  // OFN_NOCHANGEDIR asks the dialog to put the current folder back, since RelativeToProgram reads
  // it afterwards as the program folder.
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetOpenFileName(&ofn)) return 0;
  const std::string relative = RelativeToProgram(file);
  // A path that does not fit is refused rather than cut to another file's name.
  if (relative.size() >= static_cast<size_t>(size)) {
    DebugTrace("bump image path too long: %s", relative.c_str());
    return 0;
  }
  // The length test above leaves room for the terminator that the extra byte copies.
  std::memcpy(path, relative.c_str(), relative.size() + 1);
  return 1;
}

void ShowStyleRefusedMessage() {
  ShowResMessage(g_pMainFrame ? g_pMainFrame->GetHWND() : nullptr, kStyleRefusedText, resources::IDS_CAPTION_SHELL, MB_OK);
}

int GetGalleryItemCount(int page) {
  // The page number is checked before it indexes either array.
  if (!g_pMainFrame || page < 0 || page >= 9 || !g_pMainFrame->browsers[page] || !g_pGalleries[page]) return 0;
  int count = 0;
  const int group = g_pMainFrame->browsers[page]->GetSelectedGroup() + 1;
  return g_pGalleries[page]->GetEntryCount(group, &count) ? count : 0;
}

int GetGalleryStyleCode(int group, int entry) {
  CGallery* gallery = g_pGalleries[kEffectPage];
  if (!gallery) return -1;
  char desc[256] = {}, file[256] = {}, icon[256] = {}, user[256] = {};
  // An entry that cannot be read gives -1, just like a missing gallery.
  if (!gallery->GetEntry(group, entry, desc, file, icon, user)) return -1;
  return StyleCodeOfFile(file);
}
