/*
 * Runs the panel on which a user picks a web effect, collects images for it and previews, copies
 * or saves the resulting page. Effect and variant select a slot in the image lists, and the number
 * of images there gives the state byte that enables the buttons. An export first writes the effect
 * to the shared template, then builds the page and reads the HTML back into the text box. Adding
 * an image takes a detour: the panel sends a command to its dialog, which asks for the file and
 * calls back into the panel before the send returns.
 */
#include "publish/web_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "page_dialog.h"
#include "panels/item_picture.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "scene/busy_cursor.h"
#include "scene/image_routines.h"
#include "scene/open_file.h"
#include "scene/scene_globals.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"

// Owned by WebDialogProc, which creates the page on WM_INITDIALOG and deletes it on WM_DESTROY.
CWebPage* g_pWebPage = nullptr;

namespace {

ChildEntry g_webTable[CWebPage::kRows] = {
    {"#inter", 0, -1},   {"inter1", 1, -1},   {"Add", 2, -1},     {"MoveUp", 3, -1},   {"MoveDown", 4, -1},
    {"Remove", 5, -1},   {"#listbmp", 6, -1}, {"#List", 7, -1},   {"#scrip", 8, -1},   {"Preview", 9, -1},
    {"copy", 10, -1},    {"save", 11, -1},    {"close", 12, -1},  {"#interb", 13, -1}, {"interb1", 14, -1},
    {"%AP", 15, -1},     {"%TR", 16, -1},     {"#Delay", 17, -1}, {"Close2", 18, -1},
};

// Wider than 16 bits, so the dialog compares it with the whole wParam before looking at the low
// word.
constexpr int kAddImage = 0x10000580;
constexpr int kEffectTexts = 5369;      // 5369..5374
constexpr int kListOneVariants = 5375;  // 5375..5380
constexpr int kListFiveVariants = 5381;  // 5381, 5382
constexpr int kSceneCaption = 5157;
// Side in pixels of the square the thumbnail is scaled into and centred in.
constexpr int kThumb = 63;
const ToolTipEntry kToolTips[] = {{CWebPage::kClose2, 5035}};

// The children each bit of the state byte enables.
struct StateBit {
  int bit;
  std::initializer_list<int> rows;
};
// Example: 0xa8 is 0x80, 0x20 and 0x08, so the variant button, Add and Remove are enabled and the
// other rows here are disabled.
const StateBit kStateBits[] = {
    {0x80, {CWebPage::kInterB1}},
    {0x40, {CWebPage::kAutoPlay, CWebPage::kRandom}},
    {0x20, {CWebPage::kAdd}},
    {0x10, {CWebPage::kMoveUp, CWebPage::kMoveDown}},
    {0x08, {CWebPage::kRemove}},
    {0x04, {CWebPage::kPreview}},
    {0x02, {CWebPage::kCopy, CWebPage::kSave}},
};

// The edit control's original procedure, saved when SetData replaces it; what DelayEditProc does
// not swallow is passed on to it.
WNDPROC g_delayEditBase = nullptr;

// Digits, backspace and "."; Enter takes the text, at least 0.1 seconds.
LRESULT CALLBACK DelayEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) {
    const char c = static_cast<char>(wParam);
    if (c == '\r') {
      // Room for the five characters the control accepts, plus the terminator.
      char text[7] = {};
      GetWindowText(edit, text, sizeof text);
      // Empty text or a lone "." reads as 0 and so becomes 0.1 too; "2.5" stays as typed.
      if (std::atof(text) < 0.1) SetWindowText(edit, "0.1");
      SetFocus(GetParent(edit));
      return 0;
    }
    if (!(c >= '0' && c <= '9') && c != '\b' && c != '.') return 0;
  }
  // Without DLGC_WANTALLKEYS the dialog manager would take Enter for a default button, and the
  // branch above would not see it.
  if (msg == WM_GETDLGCODE) return DLGC_WANTALLKEYS | CallWindowProc(g_delayEditBase, edit, msg, wParam, lParam);
  return CallWindowProc(g_delayEditBase, edit, msg, wParam, lParam);
}

// Cuts at whichever separator comes last, so "C:\a/b.png" gives "b.png"; a path with no separator
// comes back whole.
std::string BaseAndExtension(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  if (const char* other = std::strrchr(path, '/'); other && (!slash || other > slash)) slash = other;
  return slash ? slash + 1 : path;
}

}  // namespace

CWebPage::CWebPage() {
  Describe(g_webTable, kRows);
  listColours_ = ListColours::Grey;
  // Publishes this page's lists, which is where SetWebImages looks for the paths to export.
  g_webImageLists = &images_;
}

CWebPage::~CWebPage() {
  // The template's names point into these lists: they go first.
  ReleaseWebImages();
  // Cleared only while it still refers to this page, so lists installed by another page are left
  // alone.
  if (g_webImageLists == &images_) g_webImageLists = nullptr;
  FreeItemPicture(&thumbDc_, &thumbBitmap_, &thumbBits_);
}

HWND CWebPage::Create(HWND parent, int x, int y, const char* folder, const char* skin) {
  // Kept because the add-image and close commands are sent to this window.
  dialog_ = parent;
  return CreatePanel(parent, x, y, folder, skin);
}

// Builds the native controls over the skin: the skin's children supply the rectangles, and the
// drop lists, edit boxes and list box are created at those places.
int CWebPage::SetData() {
  SetColumn(0);
  BindChildTable();
  for (int row : {kListBmp, kInter, kInterB}) CreateCustomImage(Id(row));
  // These two children only lend their rectangles to the list box and the HTML box created below,
  // so they take no input themselves.
  EnableChild(Id(kList), 0);
  EnableChild(Id(kScrip), 0);

  RECT inter{}, inter1{}, interb{}, interb1{};
  GetChildRect(Id(kInter), &inter);
  GetChildRect(Id(kInter1), &inter1);
  GetChildRect(Id(kInterB), &interb);
  GetChildRect(Id(kInterB1), &interb1);
  // The drop list hangs under the effect box and spans it and its button: with a left edge of 10
  // and a right edge of 130 the width is 122.
  effects_.Create(panelWindow_, instance_, {inter.left, inter.bottom, inter1.right - inter.left + 2, 106}, false);
  for (int i = 0; i < 6; ++i) effects_.AddTextItem(GetResString(kEffectTexts + i));
  effects_.Finish(6);
  effects_.onChoose = [this](int row) { ChooseEffect(row); };
  LoadResString(kEffectTexts, effectCaption_, sizeof effectCaption_);
  variants_.Create(panelWindow_, instance_, {interb.left, interb.bottom + 2, interb1.right - interb.left + 3, 100}, false);
  for (int i = 0; i < 6; ++i) variants_.AddTextItem(GetResString(kListOneVariants + i));
  variants_.Finish(6);
  variants_.onChoose = [this](int row) { ChooseVariant(row); };
  LoadResString(kListOneVariants, variantCaption_, sizeof variantCaption_);

  RECT r{};
  GetChildRect(Id(kDelay), &r);
  delayEdit_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, panelWindow_, nullptr, instance_, nullptr);
  SendMessage(delayEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
  // DelayEditProc's text buffer relies on this limit of five characters.
  SendMessage(delayEdit_, EM_LIMITTEXT, 5, 0);
  g_delayEditBase = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(delayEdit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DelayEditProc)));
  EnableWindow(delayEdit_, FALSE);

  GetChildRect(Id(kList), &r);
  // No sort style is set, so rows keep the order in which they were added and a row number also
  // indexes the image list. LBS_NOTIFY provides the selection message BeforeProc waits for.
  imageList_ = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, r.left,
                              r.top, r.right - r.left, r.bottom - r.top + 1, panelWindow_, nullptr, instance_, nullptr);
  SendMessage(imageList_, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
  GetChildRect(Id(kScrip), &r);
  htmlEdit_ = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE, r.left,
                             r.top, r.right - r.left + 1, r.bottom - r.top + 1, panelWindow_, nullptr, instance_, nullptr);
  SendMessage(htmlEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(g_hUiFont), TRUE);
  // 0x20 is also what WebStateByte gives for list 0 without images: just Add enabled.
  ApplyState(0x20);
  UpdateVariantFace();
  SetToolTipTexts(kToolTips, 1);
  return 1;
}

// Sets face and enabled state of the controls from the state byte. A row follows its one bit, so
// controls whose bit is clear are actively disabled, not left as they were.
void CWebPage::ApplyState(int state) {
  state_ = state;
  for (const StateBit& bit : kStateBits) {
    const bool on = (state & bit.bit) != 0;
    for (int row : bit.rows) {
      SetChildFace(Id(row), on ? -1 : 1);
      EnableChild(Id(row), on ? 1 : 0);
    }
  }
  // Losing this bit also unticks both slideshow boxes, so they start clear when the slideshow is
  // chosen again. With the bit set, the delay field follows the autoplay box.
  if (!(state & 0x40)) {
    SetChildButtonState(Id(kAutoPlay), 0);
    SetChildButtonState(Id(kRandom), 0);
    EnableWindow(delayEdit_, FALSE);
  } else {
    int on = 0;
    GetChildButtonState(Id(kAutoPlay), &on);
    EnableWindow(delayEdit_, on ? TRUE : FALSE);
  }
}

void CWebPage::CloseLists() {
  if (effects_.IsOpen()) effects_.Close();
  if (variants_.IsOpen()) variants_.Close();
}

// Only lists 1 and 5 have variants. This also covers the caption box, which the state table does
// not mention, and repaints it because its text colour depends on the list.
void CWebPage::UpdateVariantFace() {
  const bool withVariants = list_ == 1 || list_ == 5;
  SetChildFace(Id(kInterB1), withVariants ? -1 : 1);
  EnableChild(Id(kInterB1), withVariants ? 1 : 0);
  EnableChild(Id(kInterB), withVariants ? 1 : 0);
  InvalidateChild(Id(kInterB));
}

// Rebuilds the rows from the stored paths, showing file names only. The reset drops the list box's
// selection, so callers pick a row again afterwards.
void CWebPage::RefillImageList() {
  SendMessage(imageList_, LB_RESETCONTENT, 0, 0);
  const int slot = Slot();
  for (int row = 0; row < images_.Count(slot); ++row) {
    const std::string name = BaseAndExtension(images_.Path(slot, row));
    SendMessage(imageList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

// LB_SETCURSEL sends no selection notification, so the stored selection and the thumbnail are
// updated here by hand. A row of -1 clears the selection, and its empty path blanks the thumbnail.
void CWebPage::SelectRow(int row) {
  const int slot = Slot();
  if (slot < 0) return;
  SendMessage(imageList_, LB_SETCURSEL, row, 0);
  images_.at(slot).selected = row;
  ShowThumbnail(images_.Path(slot, row));
}

void CWebPage::ChooseEffect(int row) {
  if (row < 0 || row > 5) return;
  // The text shown belongs to the previous choice, so it goes even when the same effect is picked
  // again.
  SetWindowText(htmlEdit_, "");
  // Picking the current effect again skips the reloading but still refreshes the buttons and
  // selects the first image.
  if (row != list_) {
    list_ = row;
    LoadResString(kEffectTexts + row, effectCaption_, sizeof effectCaption_);
    SendMessage(variants_.list(), LB_RESETCONTENT, 0, 0);
    // Example: row 5 loads two texts starting at 5381, any other row six starting at 5375.
    const int first = row == 5 ? kListFiveVariants : kListOneVariants;
    const int count = row == 5 ? 2 : 6;
    for (int i = 0; i < count; ++i) variants_.AddTextItem(GetResString(first + i));
    LoadResString(first + variant(), variantCaption_, sizeof variantCaption_);
    RefillImageList();
  }
  int state = WebStateByte(list_, variant(), images_.Count(Slot()), false);
  ApplyState(state);
  SelectRow(images_.Count(Slot()) > 0 ? 0 : -1);
  if (images_.Count(Slot()) == 0) ShowThumbnail("");
  UpdateVariantFace();
  InvalidateChild(Id(kInter));
}

// Lists 1 and 5 remember their variants separately, so changing the variant of one does not
// disturb the other's.
void CWebPage::ChooseVariant(int row) {
  SetWindowText(htmlEdit_, "");
  // Picking the current variant falls through the chain and refreshes the page; a list without
  // variants returns early.
  if (list_ == 1 && row >= 0 && row <= 5 && row != variant1_) variant1_ = row;
  else if (list_ == 5 && row >= 0 && row <= 1 && row != variant5_) variant5_ = row;
  else if (list_ != 1 && list_ != 5) return;
  LoadResString((list_ == 5 ? kListFiveVariants : kListOneVariants) + variant(), variantCaption_,
                sizeof variantCaption_);
  RefillImageList();
  ApplyState(WebStateByte(list_, variant(), images_.Count(Slot()), false));
  SelectRow(images_.Count(Slot()) > 0 ? 0 : -1);
  if (images_.Count(Slot()) == 0) ShowThumbnail("");
  InvalidateChild(Id(kInterB));
}

// Appends a path to the current slot and selects it. A null path or a full slot brings up the
// refusal message and returns 0. The buttons are not updated here; the Add command does that once
// the dialog has answered.
int CWebPage::AddImage(const char* path, const char*) {
  const int slot = Slot();
  if (!path || !images_.Add(slot, path)) {
    ShowResMessage(nullptr, kWebImageRefused, kSceneCaption, MB_OK);
    return 0;
  }
  const std::string name = BaseAndExtension(path);
  // The lists append at the end, so adding one row keeps the list box in step without a refill.
  SendMessage(imageList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SelectRow(images_.Count(slot) - 1);
  return 1;
}

// Carries the dialog's answer back to the Add command, which is waiting in SendMessage.
int CWebPage::SetListReady(BOOL ready) {
  listReady_ = ready != FALSE;
  return 1;
}

// Replaces the thumbnail, freeing the old picture first. An empty path leaves the box blank, and
// an unreadable image also disables it.
void CWebPage::ShowThumbnail(const char* path) {
  FreeItemPicture(&thumbDc_, &thumbBitmap_, &thumbBits_);
  thumbSize_ = {0, 0};
  if (!path || !*path) {
    InvalidateChild(Id(kListBmp));
    return;
  }
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) {
    SetChildFace(Id(kListBmp), 1);
    EnableChild(Id(kListBmp), 0);
    return;
  }
  int w = imaging::Columns(image), h = imaging::Rows(image);
  if (w > kThumb || h > kThumb) {
    const int larger = std::max(w, h);
    // Multiplying before dividing keeps the integer result close: 1000 by 400 becomes 63 by 25. A
    // very flat 1000 by 10 would come out 0 high, so the minimum of 1 applies.
    w = std::max(1, w * kThumb / larger);
    h = std::max(1, h * kThumb / larger);
  }
  imaging::Image* small = imaging::ZoomImage(image, w, h);
  FreeImage(image);
  if (!small) return;
  // Four bytes per pixel, matching the BGRA order asked for in the export.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  imaging::ExportPixels(small, 0, 0, w, h, "BGRA", pixels.data());
  FreeImage(small);
  HDC screen = GetDC(nullptr);
  if (MakeItemPicture(screen, w, h, pixels.data(), &thumbDc_, &thumbBitmap_, &thumbBits_)) thumbSize_ = {w, h};
  ReleaseDC(nullptr, screen);
  EnableChild(Id(kListBmp), 1);
  InvalidateChild(Id(kListBmp));
}

// Only list 4 has options; for the others both results stay 0. The delay is read only when
// autoplay is ticked.
void CWebPage::ReadOptions(int* options, float* delay) const {
  *options = 0;
  *delay = 0;
  if (list_ != 4) return;
  int autoPlay = 0, random = 0;
  const_cast<CWebPage*>(this)->GetChildButtonState(Id(kAutoPlay), &autoPlay);
  const_cast<CWebPage*>(this)->GetChildButtonState(Id(kRandom), &random);
  if (autoPlay) {
    *options |= WEB_OPTION_AUTOPLAY;
    char text[33] = {};
    GetWindowText(delayEdit_, text, sizeof text);
    *delay = static_cast<float>(std::atof(text));
  }
  if (random) *options |= WEB_OPTION_RANDOM;
}

// Reads the page back from the path ExportWebPage stored in the template, so it belongs after an
// export. If the file cannot be opened, the box keeps its text.
void CWebPage::LoadHtml() {
  FILE* file = FOpenPath(m_oImageDesc.oWebPage.szOutputPath, "r");
  if (!file) return;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  // A failed ftell gives -1, which is raised to 0 and leaves room for the terminator alone.
  std::vector<char> text(static_cast<size_t>(std::max(size, 0L)) + 1, '\0');
  const size_t read = std::fread(text.data(), 1, text.size() - 1, file);
  // In text mode line ends may shrink, so fread can return less than ftell measured; the
  // terminator goes after what was really read.
  text[read] = '\0';
  std::fclose(file);
  SetWindowText(htmlEdit_, text.data());
}

// Handles a click on a panel child. The selected row is taken once at the top, so the move and
// remove branches work from the selection as it was before they change the list.
int CWebPage::OnCommand(int command) {
  const int slot = Slot();
  const int row = slot >= 0 ? images_.at(slot).selected : -1;
  switch (command) {
    case kInter:
    case kInter1:
      // At most one drop list stays open: the other is closed first, and a click on the box of an
      // open list closes it.
      if (variants_.IsOpen()) variants_.Close();
      if (effects_.IsOpen()) effects_.Close();
      else effects_.Open();
      break;
    case kInterB:
    case kInterB1:
      if (effects_.IsOpen()) effects_.Close();
      if (variants_.IsOpen()) variants_.Close();
      else if (list_ == 1 || list_ == 5) variants_.Open();
      break;
    case kAdd:
      CloseLists();
      // Must be cleared before the send. SendMessage returns only after the dialog has handled the
      // command, so the flag then holds its answer.
      listReady_ = false;
      SendMessage(dialog_, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(kAddImage)), 0);
      SetWindowText(htmlEdit_, "");
      // When no file was chosen the images are unchanged, so the buttons keep their state.
      if (listReady_) ApplyState(WebStateByte(list_, variant(), images_.Count(slot), false));
      break;
    case kMoveUp:
    case kMoveDown: {
      CloseLists();
      SetWindowText(htmlEdit_, "");
      // Both directions become one upward swap: moving row 2 down swaps row 3 up. Moving the top
      // row up gives 0 and moving the last row down gives the count, and the check below stops
      // both; with nothing selected it stops either move.
      const int upper = command == kMoveUp ? row : row + 1;  // the row that goes up
      if (upper <= 0 || upper >= images_.Count(slot)) break;
      images_.SwapUp(slot, upper);
      RefillImageList();
      // The selection follows the moved image, not the row number.
      SelectRow(command == kMoveUp ? row - 1 : row + 1);
      break;
    }
    case kRemove: {
      CloseLists();
      SetWindowText(htmlEdit_, "");
      if (images_.Count(slot) == 0 || row < 0) break;
      images_.Remove(slot, row);
      RefillImageList();
      const int count = images_.Count(slot);
      // TRUE matters for the slideshow list, whose state for a single image differs after a
      // removal.
      ApplyState(WebStateByte(list_, variant(), count, true));
      if (count == 0) ShowThumbnail("");
      else SelectRow(count == 1 ? 0 : std::min(row, count - 1));
      break;
    }
    case kPreview:
    case kCopy:
    case kSave: {
      CloseLists();
      int options = 0;
      float delay = 0;
      ReadOptions(&options, &delay);
      // Has to come before either export, which picks the image list by the effect kind stored
      // here.
      SetWebEffect(list_, variant(), options, delay);
      if (command == kSave) {
        // SaveWebPage does its own export, so the one below is skipped.
        SaveWebPage(panelWindow_, list_, variant());
        break;
      }
      ExportWebPage(panelWindow_, command == kPreview, list_, variant());
      // Copy takes its text from the HTML box, so the box must be filled before the clipboard
      // call.
      LoadHtml();
      if (command == kCopy) CopyHtmlToClipboard(htmlEdit_);
      break;
    }
    case kClose:
    case kClose2:
      SendMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
      break;
    case kAutoPlay: {
      CloseLists();
      int on = 0;
      GetChildButtonState(Id(kAutoPlay), &on);
      EnableWindow(delayEdit_, on ? TRUE : FALSE);
      break;
    }
    default: break;
  }
  return 1;
}

int CWebPage::Click() {
  CloseLists();
  UpdateVariantFace();
  return CPagePanel::Click();
}

// The drop lists see messages first, and one they handle goes no further. A selection made by the
// user in the image list is stored here, because the move and remove commands read the stored row.
unsigned long CWebPage::BeforeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  unsigned long result = 0;
  if (effects_.Handle(msg, wParam, lParam, &result) || variants_.Handle(msg, wParam, lParam, &result)) return result;
  if (msg == WM_COMMAND && reinterpret_cast<HWND>(lParam) == imageList_ && HIWORD(wParam) == LBN_SELCHANGE) {
    const int row = static_cast<int>(SendMessage(imageList_, LB_GETCURSEL, 0, 0));
    if (Slot() >= 0) images_.at(Slot()).selected = row;
    ShowThumbnail(images_.Path(Slot(), row));
    CloseLists();
    return 0;
  }
  return CPagePanel::BeforeProc(hwnd, msg, wParam, lParam);
}

// Draws over the skin's child after it has painted: the thumbnail in its box, and the captions of
// the effect and variant boxes.
int CWebPage::AfterChildPaint(int index, const char*, HDC hdc) {
  const int row = ChildIndex(index);
  if (row == kListBmp && thumbDc_) {
    // Centres the picture: one of 63 by 25 is drawn at x 0, y 19.
    BitBlt(hdc, (kThumb - thumbSize_.cx) / 2, (kThumb - thumbSize_.cy) / 2, thumbSize_.cx, thumbSize_.cy, thumbDc_, 0,
           0, SRCCOPY);
    return 1;
  }
  if (row != kInter && row != kInterB) return 1;
  HGDIOBJ old = SelectObject(hdc, g_hUiFont);
  SetBkMode(hdc, TRANSPARENT);
  // The variant caption is greyed for lists without variants, in step with UpdateVariantFace.
  const bool dim = row == kInterB && list_ != 1 && list_ != 5;
  SetTextColor(hdc, dim ? RGB(0x50, 0x50, 0x50) : RGB(0x0A, 0x0A, 0x0A));
  const char* text = row == kInter ? effectCaption_ : variantCaption_;
  TextOut(hdc, 3, 0, text, static_cast<int>(std::strlen(text)));
  // The shared font must not stay selected in a device context that goes back to the caller.
  SelectObject(hdc, old);
  return 1;
}

INT_PTR CALLBACK WebDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      InitPageDialog(dialog);
      // A page still present is closed and deleted before the new one is made, so there is one
      // page at a time.
      if (g_pWebPage) {
        g_pWebPage->Close();
        delete g_pWebPage;
      }
      g_pWebPage = new CWebPage;
      HWND page = g_pWebPage->Create(dialog, 0, 0, "CntData", "Web.cnt");
      if (page) CentrePageDialog(dialog, page);
      g_pWebPage->ShowContent(SW_SHOW);
      DebugTrace("web dialog opened");
      return TRUE;
    }
    case WM_COMMAND:
      if (static_cast<unsigned>(wParam) == static_cast<unsigned>(kAddImage)) {
        const char* path = ChooseImageFile(GetResString(5324), 1);
        if (path && g_pWebPage) {
          BusyCursor busy;
          GetCurrentDirectory(sizeof g_imageFolder, g_imageFolder);
          // The export works with paths relative to the program folder, so that folder is made
          // current again once the image folder has been noted.
          SetCurrentDirectory(g_appFolder);
          const char* dot = std::strrchr(path, '.');
          g_pWebPage->AddImage(path, dot ? dot + 1 : "");
          // Comes after AddImage, so the image count is up to date when the Add command recomputes
          // its buttons.
          g_pWebPage->SetListReady(TRUE);
        } else if (g_pWebPage) {
          g_pWebPage->SetListReady(FALSE);
        }
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        ResumePausedPlayback();
        SetCurrentDirectory(g_appFolder);
        EndDialog(dialog, 0);
      }
      return TRUE;
    case WM_DESTROY:
      DebugTrace("web dialog closed");
      EndPageDialog(dialog);
      if (g_pWebPage) {
        g_pWebPage->Close();
        delete g_pWebPage;
        // Cleared so that the null checks in this procedure hold after the page is gone.
        g_pWebPage = nullptr;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
