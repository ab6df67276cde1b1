// The composer dialog: hosts the composer page and turns its commands into changes of the
// scene's clip table, answering the page with the clip's values.
#include <cstdio>
#include <cstring>

#include "composer/tessel.h"
#include "page_dialog.h"
#include "platform/dialogs.h"
#include "publish/composer_page.h"
#include "publish/composer_playback.h"
#include "publish/composer_table.h"
#include "scene/save_output.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

namespace {

constexpr int kSaveTitle = 5334;

// One record serves Refresh and kComposerSelect; StartComposer clears it so a new dialog does not
// start from the last one's values.
ComposerClipInfo g_clipInfo = {};

void ShowFrame(imaging::Image* frame) {
  if (g_pComposerPage) g_pComposerPage->ShowComposerFrame(frame, nullptr);
}

void PlayEnded() {
  if (g_pComposerPage) g_pComposerPage->EnableChild(g_pComposerPage->Id(CComposerPage::kPlay), 1);
}

// Reads the clip's values back after a table change and hands them to the page, so the edits show
// what was stored. `index` is 0-based, and a negative one is ignored.
void Refresh(int index, int what) {
  if (!g_pComposerPage || index < 0) return;
  ReadComposerClip(&g_clipInfo, index, what);
  g_pComposerPage->SetClipInfo(g_clipInfo);
}

// Moves the clip at `from` (0-based) to `to`; both inside the table.
bool InTable(int index) { return index >= 0 && index < ComposerTable().iClipCount; }

// Runs while the page waits in Send(kComposerAdd), so the new path and the raised count are
// already in the page. With a page count of 3 the table is set to 2 before AddComposerClip, and
// Refresh then reads index 2.
void AddClip() {
  char path[kComposerPathSize] = {};
  int count = 0;
  g_pComposerPage->GetClipState(path, &count);
  ComposerDesc& table = ComposerTable();
  // The page counted the clip already; the table follows its count.
  table.iClipCount = count - 1;
  if (!AddComposerClip(path)) return;
  Refresh(count - 1, kClipFields | kTransitionFields);
}

// Playback stops before the images are freed. The page is not deleted here, because a close
// started by the page runs inside its own OnClose; WM_DESTROY deletes it and repeats the stop and
// the free, so both must bear a second call.
void EndComposer(HWND dialog, int result) {
  ComposerStop(g_composerMode);
  FreeComposerImages();
  SetCurrentDirectory(g_appFolder);
  EndDialog(dialog, result);
  ResumePausedPlayback();
}

// The page's commands; false for what the dialog leaves to others.
bool Command(HWND dialog, int id, LPARAM value) {
  CComposerPage& page = *g_pComposerPage;
  ComposerDesc& table = ComposerTable();
  // Both are 1-based, hence the - 1 on the table indexes below; 0 or -1 means nothing of that kind
  // is selected, and InTable rejects what results.
  const int sel = page.GetSelection(1), trans = page.GetSelection(2);
  switch (id) {
    case kComposerAdd: AddClip(); return true;
    case kComposerMoveUp:
    case kComposerMoveDown: {
      // `a` is the upper clip of the pair: clip 3 moved up gives 1 and swaps indexes 1 and 2,
      // moved down it gives 2 and swaps 2 and 3. Clip 1 moved up gives -1 and is dropped.
      const int a = id == kComposerMoveUp ? sel - 2 : sel - 1;
      if (InTable(a) && InTable(a + 1)) SwapComposerClips(a, a + 1);
      return true;
    }
    case kComposerRemove: RemoveComposerClip((sel == -1 ? 1 : sel) - 1); return true;
    case kComposerPlay: RunComposer(g_composerMode, sel); return true;
    case kComposerPause: PauseComposer(g_composerMode); return true;
    case kComposerStopCmd: ComposerStop(g_composerMode); return true;
    case kComposerModeClip:
    case kComposerModeAll: g_composerMode = id == kComposerModeClip ? 1 : 2; return true;
    case kComposerCut:
    case kComposerDissolve:
      if (!InTable(trans - 1)) return true;
      table.iTransKind[trans - 1] = id == kComposerCut ? 2 : 1;
      Refresh(trans - 1, kTransitionFields);
      return true;
    case kComposerLoopFlag:
      table.iFlags = value ? table.iFlags | COMPOSER_LOOP : table.iFlags & ~COMPOSER_LOOP;
      return false;
    case kComposerPlayLoop: SetComposerLoop(static_cast<int>(value)); return false;
    case kComposerPrev: ComposerPrevFrame(g_composerMode, sel); return true;
    case kComposerNext: ComposerNextFrame(g_composerMode, sel); return true;
    // The page uses its preview path as soon as this command returns, so the answer has to be set
    // before then.
    case kComposerPreviewPath: page.SetListText(ComposerClipPath(sel - 1)); return true;
    case kComposerDissolveLen:
      if (!InTable(trans - 1)) return true;
      table.iDissolveLen[trans - 1] = static_cast<int>(value);
      Refresh(trans - 1, kTransitionFields);
      return true;
    case kComposerStart:
    case kComposerEnd: {
      if (!InTable(sel - 1)) return true;
      int& range = table.iClipRange[sel - 1];
      const int part = static_cast<int>(value) & 0xffff;
      // The start sits in the low 16 bits and the end in the high 16, and each command keeps the
      // other half. Frames 1 to 10 are 0x000A0001; start 3 makes that 0x000A0003.
      range = id == kComposerStart ? (range & ~0xffff) | part : (range & 0xffff) | part << 16;
      Refresh(sel - 1, kClipFields);
      return true;
    }
    case kComposerSave:
      SaveOutputAs(SAVE_COMPOSED, dialog, "", "GIF(*.gif)\0*.gif\0", GetResString(kSaveTitle));
      ResumePausedPlayback();
      return true;
    case kComposerClose: EndComposer(dialog, 1); return true;
    case kComposerClipDelay:
      if (!InTable(sel - 1)) return true;
      table.iClipDelay[sel - 1] = static_cast<int>(value);
      Refresh(sel - 1, kClipFields);
      return true;
    case kComposerSelect: {
      // The high word carries the 1-based number, the low word 1 for a clip and 0 for a
      // transition: 3 << 16 | 1 is clip 3, read at index 2.
      const int index = HIWORD(value) - 1;
      if (index >= 0) {
        ReadComposerClip(&g_clipInfo, index, LOWORD(value) ? kClipFields : kTransitionFields);
        page.SetClipInfo(g_clipInfo);
      }
      g_clipFrame = 1;
      return false;
    }
    case kComposerTransDelay:
      if (!InTable(trans - 1)) return true;
      table.iTransDelay[trans - 1] = static_cast<int>(value);
      Refresh(trans - 1, kTransitionFields);
      return true;
    default: return false;
  }
}

void StartComposer(HWND dialog) {
  InitPageDialog(dialog);
  if (g_pComposerPage) {
    g_pComposerPage->Close();
    delete g_pComposerPage;
  }
  ResetComposerPlayback();
  // The dialog starts with an empty table, as the page does.
  ComposerTable().iClipCount = 0;
  g_clipInfo = {};
  g_pComposerPage = new CComposerPage;
  HWND page = g_pComposerPage->Create(dialog, 0, 0, "CntData", "Composer.cnt");
  if (page) CentrePageDialog(dialog, page);
  g_composerView = {ShowFrame, PlayEnded, page};
  g_pComposerPage->ShowContent(SW_SHOW);
  ComposerTable().iFlags &= ~COMPOSER_LOOP;
  DebugTrace("composer dialog opened");
}

}  // namespace

INT_PTR CALLBACK ComposerDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      StartComposer(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(static_cast<unsigned>(wParam));
      if (g_pComposerPage && id >= kComposerAdd && id <= kComposerTransDelay) return Command(dialog, id, lParam);
      if (LOWORD(wParam) == IDCANCEL && wParam <= 0xFFFF) {
        // Escape takes the page's own Close path, so playback and its loop are stopped before
        // kComposerClose ends the dialog.
        if (g_pComposerPage) g_pComposerPage->ChildClick(g_pComposerPage->Id(CComposerPage::kClose), "Close");
        else EndComposer(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      DebugTrace("composer dialog closed");
      EndPageDialog(dialog);
      ComposerStop(g_composerMode);
      FreeComposerImages();
      // Emptied before the page is deleted, so playback keeps no callbacks or window of a page
      // that is gone.
      g_composerView = {};
      if (g_pComposerPage) {
        g_pComposerPage->Close();
        delete g_pComposerPage;
        g_pComposerPage = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
