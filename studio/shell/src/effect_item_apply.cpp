// The effect Operation panel's apply: the selected Effect item's style file opened as the
// scene's style, after the shown style panel has committed what was typed into it.
#include "effects/apply_style.h"
#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/user_library.h"
#include "resources/string_ids.h"
#include "scene/open_file.h"
#include "shell/gallery_commands.h"
#include "shell/main_frame.h"
#include "shell/messages.h"

namespace {

constexpr int kEffectPage = 5;

}  // namespace

void ApplyEffectItem(CMainFrame* frame) {
  CGalleryBrowser* browser = frame->browsers[kEffectPage];
  CGallery* gallery = g_pGalleries[kEffectPage];
  GalleryItemTexts item;
  const int entry = frame->selectedEntry[kEffectPage];
  if (browser && gallery &&
      gallery->GetEntry(browser->GetSelectedGroup() + 1, entry, item.desc, item.file, item.icon, item.userData)) {
    CommitTypedStyleValues();
    OpenFileByKind(OPEN_STYLE, ".\\", item.file);
  } else {
    ShowResMessage(frame->GetHWND(), resources::IDS_EFFECT_ITEM_UNREADABLE, resources::IDS_CAPTION_SHELL, MB_OK);
  }
  // A failed open still leaves the preview to be drawn again.
  InvalidateDisplay();
}
