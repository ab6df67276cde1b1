// Every click on a child of the main window: the lists of the current step close first, the
// row acts, and the text browser's list closes again after it.
#include "gallery/gallery_browser.h"
#include "frame_rows.h"
#include "shell/main_frame.h"
#include "shell/popup_lists.h"

namespace {

// Tab rows in table order and the PageId each shows.
const int kTabPages[12] = {1, 2, 3, 4, 5, 7, 8, 9, 6, 10, 11, 12};

void CloseStepLists(CMainFrame& frame) {
  int page = frame.currentPage;
  if (page == 3) {
    if (frame.textBrowser) frame.textBrowser->CloseGroupList();
  } else if (page >= 1 && page <= 8 && frame.browsers[page]) {
    frame.browsers[page]->CloseGroupList();
  }
  CloseAdvanceDropLists();
}

}  // namespace

int CMainFrame::ChildClick(int index, const char*) {
  int row = ChildIndex(index);
  CloseStepLists(*this);
  int result = 1;
  if (row >= FC_TAB_PROJECT && row <= FC_TAB_COMP) {
    int page = kTabPages[row];
    result = page <= 10 ? ClickStepTab(*this, page) : ClickDialogTab(*this, page);
  } else if (row >= 0) {
    result = ClickFrameButton(*this, row);
  }
  if (result && currentPage == 3 && textBrowser) textBrowser->CloseGroupList();
  return result;
}
