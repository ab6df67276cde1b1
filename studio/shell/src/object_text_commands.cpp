// The object and text pages' commands: importing a model or a flat image object, the text
// style bits, applying an object or text item and the text shape.
#include <cstdio>
#include <string>

#include "gallery/gallery.h"
#include "gallery/gallery_browser.h"
#include "gallery/text_gallery_browser.h"
#include "gallery/user_library.h"
#include "panels/page_objects.h"
#include "scene/file_routines.h"
#include "scene/model_updates.h"
#include "scene/open_file.h"
#include "scene/page_sync.h"
#include "scene/render_preview.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "scene/studio_state.h"
#include "shell/command_families.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/popup_pages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

// Carries out the object and text pages' commands, which open something new or change the text
// that is there. Openings go through OpenChosenFile, OpenFileByKind or the image dialog, and the
// frame's buttons and view combos are brought into line only after success. Text changes go into
// m_oImageDesc.oTextMesh, with style and scale also held in the g_keptText globals.
// ObjectTextCommand is the entry point and returns 1 for the ids it handles itself, even when an
// open fails or is cancelled.
constexpr FileFilter kModelFilter = "Scx Model(*.scx)\0*.scx\0";
constexpr int kObjectImageTemplate = 108;

// The first scene loaded enables the editing children and item buttons.
void EnableAfterFirstScene(CMainFrame* frame) {
  if (frame->sceneLoaded) return;
  frame->EnableEditButtons(1);
  if (g_pOpProject) g_pOpProject->EnableItemButtons(1, 1);
  if (g_pOpObject) g_pOpObject->EnableItemButtons(1, 1);
  if (g_pAd1) g_pAd1->EnableExport(1);
  if (g_pAdObject) g_pAdObject->EnableModes(1);
}

// Shared end of both imports. `lightRestore` is true only for a model file, so an image object
// leaves the light page's restore button as it is.
void AfterObjectOpened(CMainFrame* frame, bool lightRestore) {
  frame->SyncViewCombos();
  EnableAfterFirstScene(frame);
  if (lightRestore && g_pOpLight) g_pOpLight->EnableRestore(0);
  frame->Press(FC_SUR, 1);
  frame->mouseMode = 1;
  InvalidateDisplay();
}

// The object page's selected model opened (Apply, or a double click on its thumbnail); an item
// that cannot be read or whose model file is gone says so and opens nothing.
void ApplyObjectItem(CMainFrame* frame) {
  if (g_pAdObject) g_pAdObject->ApplyMode();
  CGallery* gallery = g_pGalleries[PAGE_OBJECT];
  CGalleryBrowser* browser = frame->browsers[PAGE_OBJECT];
  char file[256] = "";
  if (!gallery || !browser ||
      !gallery->GetEntry(browser->GetSelectedGroup() + 1, frame->selectedEntry[PAGE_OBJECT], nullptr, file, nullptr,
                         nullptr) ||
      !FileExists((std::string(".\\") + file).c_str())) {
    ShowResMessage(frame->GetHWND(), resources::IDS_MODEL_ITEM_UNREADABLE, resources::IDS_CAPTION_SHELL, MB_OK);
    return;
  }
  const int loaded = frame->sceneLoaded;
  // Only the low byte of the result tells success: a value such as 0x100 would count as failure.
  // Unlike an unreadable item, this case ends without a message from here.
  if (!(OpenFileByKind(OPEN_MODEL, ".\\", file) & 0xFF)) return;
  if (!frame->IsPressed(FC_SUR)) {
    frame->Press(FC_SUR, 1);
    frame->mouseMode = 1;
    frame->ClickOwn(FC_SUR);
  }
  frame->SyncViewCombos();
  if (!loaded) {
    EnableAfterFirstScene(frame);
    frame->Press(FC_SUR, 1);
  }
  if (g_pOpLight) g_pOpLight->EnableRestore(0);
  InvalidateDisplay();
}

// The text gallery item the text page has selected, opened as the text scene.
int OpenSelectedTextItem(CMainFrame* frame) {
  CGallery* gallery = g_pGalleries[PAGE_TEXT];
  const int group = frame->TextGroup();
  // A reference, so that a default chosen below stays in the frame as the selection.
  int& entry = frame->selectedEntry[kTextSelectionSlot];
  int count = 0;
  // Entries count from 1, and a value below that means none is selected. The first is taken if the
  // group has one; an empty group leaves the value unchanged.
  if (gallery && entry < 1 && gallery->GetEntryCount(group, &count) && count > 0) entry = 1;
  char file[256] = "";
  if (!gallery || !gallery->GetEntry(group, entry, nullptr, file, nullptr, nullptr)) {
    ShowResMessage(frame->GetHWND(), resources::IDS_TEXT_ITEM_UNREADABLE, resources::IDS_CAPTION_SHELL, MB_OK);
    return 0;
  }
  return OpenFileByKind(OPEN_TEXT_SCENE, ".\\", file);
}

// Only the value 1 sets the bit; any other value clears it. The kept style is changed first and
// then copied whole, so bits set by earlier commands survive.
void SetStyleBit(int bit, LPARAM value) {
  if (value == 1) g_keptTextStyle |= bit;
  else g_keptTextStyle &= ~bit;
  m_oImageDesc.oTextMesh.styleFlags = g_keptTextStyle;
}

// The text shape values; false when the value is the one already stored.
bool StoreShape(int id, int value) {
  TextMeshRequest& t = m_oImageDesc.oTextMesh;
  // The value is a percentage: 150 gives a scale of 1.5.
  const float scale = value * 0.01f;
  switch (id) {
    // The three scale commands report a change every time, without comparing, and write the kept
    // copy together with the request so that the two stay equal.
    case 0x10000420: t.scaleX = g_keptTextScale[0] = scale; return true;
    case 0x10000421: t.scaleZ = g_keptTextScale[2] = scale; return true;
    case 0x10000422:
      t.scaleX = g_keptTextScale[0] = scale;
      t.scaleZ = g_keptTextScale[2] = scale;
      return true;
    case 0x10000423:
      // The width is stored in steps of 0.05, so a value of 3 becomes about 0.15 and times 20 is 3
      // again. The added 0.01 keeps a product just below 3 from being cut to 2.
      if (value == static_cast<int>(t.bevelWidth * 20 + 0.01f)) return false;
      t.bevelWidth = value * 0.05f;
      return true;
    case 0x10000424:
      if (value == t.smoothness) return false;
      t.smoothness = value;
      if (g_pMainFrame) g_pMainFrame->RepaintChild(FC_FRAMEN);
      return true;
    case 0x10000425:
      // The exact comparison works for a depth stored here, because it came from the same
      // multiplication.
      if (value * 0.1f == t.depth) return false;
      t.depth = value * 0.1f;
      return true;
    case 0x10000426:
      if (value == t.profileStyle) return false;
      t.profileStyle = value;
      return true;
    default: return false;
  }
}

}  // namespace

int ObjectTextCommand(CMainFrame* frame, int id, LPARAM value) {
  switch (id) {
    case 0x10000416:
      if (OpenChosenFile(2, kModelFilter, GetResString(resources::IDS_TITLE_IMPORT_MODEL))) AfterObjectOpened(frame, true);
      return 1;
    case 0x10000417:
      // The dialog ends with 1 only when the frame's model was opened, so cancelling changes
      // nothing on the frame.
      if (ShowResDialog(kObjectImageTemplate, frame->GetHWND(), ObjectImageDialogProc) == 1)
        AfterObjectOpened(frame, false);
      return 1;
    case 0x10000418:
    case 0x10000419: return ProjectCommand(frame, id, value);
    case 0x1000041a: ApplyObjectItem(frame); return 1;
    case 0x1000041b: SetStyleBit(TEXT_STYLE_BOLD, value); return 1;
    case 0x1000041c: SetStyleBit(TEXT_STYLE_ITALIC, value); return 1;
    case 0x1000041d: SetStyleBit(TEXT_STYLE_UNDERLINE, value); return 1;
    case 0x1000041e: {
      // Read before the open, so that the test below concerns the state from before this command.
      const int loaded = frame->sceneLoaded;
      if (!OpenSelectedTextItem(frame)) return 1;
      frame->SyncViewCombos();
      if (!loaded) {
        EnableAfterFirstScene(frame);
        frame->Press(FC_SUR, 1);
        frame->mouseMode = 1;
      }
      if (g_pOpLight) g_pOpLight->EnableRestore(0);
      InvalidateDisplay();
      return 1;
    }
    case 0x1000041f:
      ResetTextSection();
      // After the reset the item is opened again only if a scene is loaded; otherwise just the
      // settings change.
      if (frame->sceneLoaded) OpenSelectedTextItem(frame);
      return 1;
    default:
      // A value equal to the stored one, or an unknown id, returns false and saves the rebuild of
      // the text animation.
      if (StoreShape(id, static_cast<int>(value))) ReapplyTextAnimation(g_colourAnimation, 1);
      return 1;
  }
}
