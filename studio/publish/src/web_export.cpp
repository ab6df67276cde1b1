// The web page export: the template's effect and images, the page with its images in the
// web temporary folder, the browser, the clipboard and Save As.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "publish/web_images.h"
#include "webexport/export_javascript.h"
#include "scene/file_routines.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "scene/web_image_names.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr char kWebTempFolder[] = ".\\System\\WebTemp\\";
constexpr char kWebPagePath[] = ".\\system\\WebTemp\\script.htm";
constexpr int kBrowserMissing = 5183;
constexpr int kSaveTitle = 5335;
constexpr int kSceneCaption = 5157;

// A reference to the shared descriptor, so whatever one call sets is still there for the next.
_WEBPAGEDESC& Template() { return m_oImageDesc.oWebPage; }

// The images of a kind: which list and how many at most.
struct ImageRule {
  int kind;
  int list;  // -1 the list-1 variant's list, -5 the list-5 variant's list, else the list
  int most;
};
// A zero in the last column means no cap of the effect's own; the template's image maximum still
// applies.
constexpr ImageRule kImageRules[] = {
    {WEB_SWAP, -1, 2},           {WEB_FADE, -1, 0},       {WEB_BLUR, -1, 0},         {WEB_GLOW, -1, 0},
    {WEB_SHAKE, -1, 0},          {WEB_WAVE, -1, 0},       {WEB_SLIDESHOW, 4, 0},     {WEB_AUTOPLAY, 4, 0},
    {WEB_DRAG, 0, 0},            {WEB_FLY_BOUNCE, -5, 0}, {WEB_FLY_EDGES, -5, 0},    {WEB_PRESS_SWAP, 3, 2},
    {WEB_FOLLOW, 2, 1},
};

}  // namespace

// Records the chosen effect in the template. A variant outside its range leaves the earlier effect
// kind standing, and only list 4 writes the options and the delay.
void SetWebEffect(int list, int variant, int options, float delay) {
  static constexpr int kListOne[] = {WEB_SWAP, WEB_SHAKE, WEB_GLOW, WEB_BLUR, WEB_FADE, WEB_WAVE};
  static constexpr int kListFive[] = {WEB_FLY_BOUNCE, WEB_FLY_EDGES};
  _WEBPAGEDESC& page = Template();
  switch (list) {
    case 0: page.iEffectKind = WEB_DRAG; break;
    case 1: if (variant >= 0 && variant <= 5) page.iEffectKind = kListOne[variant]; break;
    case 2: page.iEffectKind = WEB_FOLLOW; break;
    case 3: page.iEffectKind = WEB_PRESS_SWAP; break;
    case 4:
      page.iEffectKind = options & WEB_OPTION_AUTOPLAY ? WEB_AUTOPLAY : WEB_SLIDESHOW;
      page.iOptions = options & (WEB_OPTION_AUTOPLAY | WEB_OPTION_RANDOM);
      page.fDelay = delay;
      break;
    case 5: if (variant >= 0 && variant <= 1) page.iEffectKind = kListFive[variant]; break;
    default: break;
  }
}

// Fills the template's image names from the page's lists. The slot follows from the effect kind
// already in the template, not from the list argument, so SetWebEffect has to run first. Returns 0
// when the kind has no rule.
int SetWebImages(int list, int variant) {
  _WEBPAGEDESC& page = Template();
  const ImageRule* rule = std::find_if(std::begin(kImageRules), std::end(kImageRules),
                                       [&](const ImageRule& r) { return r.kind == page.iEffectKind; });
  if (rule == std::end(kImageRules)) return 0;
  const int slot = rule->list == -1 ? WebImageLists::Slot(1, variant)
                   : rule->list == -5 ? WebImageLists::Slot(5, variant)
                                      : rule->list;
  (void)list;
  // With no lists installed or a slot of -1 the count is 0, which keeps the loop below from
  // indexing the lists.
  int count = g_webImageLists && slot >= 0 ? g_webImageLists->Count(slot) : 0;
  if (rule->most) count = std::min(count, rule->most);
  count = std::min(count, static_cast<int>(_WEBPAGEDESC::kMaxImages));
  // Slots past the count are reset, so no name from a longer earlier export lingers: after five
  // images, an export of two resets slots 2, 3 and 4 as well.
  for (int i = 0; i < _WEBPAGEDESC::kMaxImages; ++i) {
    if (i < count) page.pszImageName[i].set(g_webImageLists->at(slot).paths[i]->data(), kWebPathSize);
    else page.pszImageName[i].reset();
  }
  page.iImageCount = count;
  page.iSize = _WEBPAGEDESC::kSize;
  page.iVersion = 0x20000;
  return 1;
}

void ReleaseWebImages() {
  _WEBPAGEDESC& page = Template();
  for (auto& name : page.pszImageName) name.reset();
  page.iImageCount = 0;
}

int ExportWebPage(HWND owner, BOOL show, int list, int variant) {
  if (!SetWebImages(list, variant)) return 0;
  _WEBPAGEDESC& page = Template();
  std::snprintf(page.szOutputPath, sizeof page.szOutputPath, "%s", kWebPagePath);
  // The copy will carry bare file names for the page, while the template keeps the full source
  // paths that are read below.
  _WEBPAGEDESC copy = page;

  EmptyFolder(kWebTempFolder);
  // A read-only page surviving from before could not be overwritten, so the attribute is lifted
  // first.
  DWORD attributes = GetFileAttributes(kWebPagePath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributes(kWebPagePath, FILE_ATTRIBUTE_NORMAL);

  std::vector<std::string> paths;
  for (int i = 0; i < copy.iImageCount; ++i) {
    const char* path = page.pszImageName[i].get();
    paths.emplace_back(path ? path : "");
  }
  // Names run parallel to the paths: names[i] is the file name given to paths[i] in the temporary
  // folder.
  const std::vector<std::string> names = WebImageFileNames(paths);
  // Sized once and not resized afterwards, so the addresses handed to the copy's slots hold until
  // those slots are reset after the export.
  std::vector<std::array<char, kWebPathSize>> blocks(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::snprintf(blocks[i].data(), kWebPathSize, "%s", names[i].c_str());
    copy.pszImageName[i].handle = 0;  // the copy's slots name the template's blocks: not its to release
    copy.pszImageName[i].set(blocks[i].data(), kWebPathSize);
    // FALSE lets the copy replace a file of the same name.
    CopyFile(paths[i].c_str(), (std::string(kWebTempFolder) + names[i]).c_str(), FALSE);
  }
  ExportJavascript(copy);
  for (size_t i = 0; i < paths.size(); ++i) copy.pszImageName[i].reset();

  if (show) {
    char page[MAX_PATH];
    std::snprintf(page, sizeof page, "%s\\system\\WebTemp\\script.htm", g_appFolder);
    const auto result = reinterpret_cast<intptr_t>(ShellExecute(owner, "open", page, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports failure with a value of 32 or less.
    if (result <= 32) ShowResMessage(owner, kBrowserMissing, kSceneCaption, MB_OK);
  }
  return 1;
}

// Puts the edit control's whole text on the clipboard as CF_TEXT. Failures go to the debug trace,
// and the result is 1 either way.
int CopyHtmlToClipboard(HWND edit) {
  const int length = GetWindowTextLength(edit);
  // One byte more than the text, because CF_TEXT data must end in a null.
  std::vector<char> text(static_cast<size_t>(length) + 1);
  GetWindowText(edit, text.data(), length + 1);
  if (!OpenClipboard(edit)) {
    DebugTrace("open fail");
  } else if (!EmptyClipboard()) {
    DebugTrace("empty fail");
  } else {
    // The clipboard takes movable global memory, so the text is copied out of the vector into such
    // a block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
    bool handed = false;
    if (block) {
      if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.data(), text.size());
        GlobalUnlock(block);
        handed = SetClipboardData(CF_TEXT, block) != nullptr;
      }
      // Once SetClipboardData succeeds the system owns the block; it is freed here only when that
      // handover did not happen.
      if (!handed) GlobalFree(block);
    }
    if (!handed) DebugTrace("set fail");
  }
  CloseClipboard();
  return 1;
}

// Builds the page in the temporary folder without opening the browser, then offers Save As. The
// effect must already be in the template.
int SaveWebPage(HWND owner, int list, int variant) {
  char title[256] = {};
  LoadResString(kSaveTitle, title, sizeof title);
  ExportWebPage(owner, FALSE, list, variant);
  // The filter is description and pattern, each ended by a null; the literal's own terminator
  // supplies the second null that closes the list.
  SaveOutputAs(SAVE_WEB_PAGE, owner, "", "HTML File\0*.htm;*.html\0", title);
  return 1;
}
