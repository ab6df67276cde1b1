// The flat image object: a frame shape from a scrolling row of eight thumbnails, an image
// and optionally a mask. The frames come from [FrameData] of the settings file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "popup_hosts.h"
#include "scene/open_file.h"
#include "scene/scene_globals.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/text_ids.h"

namespace {

// Lets the user build a flat image object from a frame model, an image and an optional mask.
// CObjectImagePage reads the frame list in SetUp, shows eight frames at a time and reports each
// pick through SendDialog. ObjectImageCommand keeps the picked model in the file's globals, opens
// the chosen pictures and hands their names back through SetName. SetUpObjectImagePage has to run
// after SetUp, which blanks the names and disables OK and the mask rows. The rows index table_, so
// enum and table must keep one order, with eight thumbnail rows starting at kThumb1.
enum PageRow { kOk, kCancel, kUp, kDown, kThumb1, kImage = kThumb1 + 8, kImageMore, kMask, kMaskMore, kRows };
constexpr int kSlots = 8;
constexpr int kThumbSide = 50;
constexpr int kTextSize = 128;
// Used when the TotalFrame key is absent: up to 255 numbered frames are then tried, and missing
// ones come out with empty texts.
constexpr int kMissingTotal = 255;
// A damaged settings file must not make the page read keys for minutes.
constexpr int kMostFrames = 1024;
constexpr COLORREF kPageColour = 0x003C3C36;
constexpr COLORREF kSelectedBorder = 0x000000FF;
constexpr COLORREF kBorder = 0x00565556;
constexpr COLORREF kNameColour = 0x00C8C8C8;

struct Frame {
  std::string thumbnail;
  std::string model;
};

// Keys count from 1 and the vector from 0, so Frame1 and Model1 fill frames[0]. `total` receives
// the count after it is limited to 0 through kMostFrames.
std::vector<Frame> ReadFrames(int* total) {
  int count = static_cast<int>(GetPrivateProfileInt("FrameData", "TotalFrame", kMissingTotal, g_iniPath));
  if (count > kMostFrames) {
    DebugTrace("FrameData: %d frames, the first %d are shown", count, kMostFrames);
    count = kMostFrames;
  }
  *total = std::max(count, 0);
  // At least one element exists even when the total is 0, because SetUp reads frames_[0]
  // unconditionally.
  std::vector<Frame> frames(static_cast<size_t>(std::max(*total, 1)));
  for (int k = 1; k <= *total; ++k) {
    char key[32], text[kTextSize + 1] = "", model[kTextSize + 1] = "";
    std::snprintf(key, sizeof key, "Frame%d", k);
    GetPrivateProfileString("FrameData", key, "", text, sizeof text, g_iniPath);
    std::snprintf(key, sizeof key, "Model%d", k);
    GetPrivateProfileString("FrameData", key, "", model, sizeof model, g_iniPath);
    frames[static_cast<size_t>(k - 1)] = {text, model};
  }
  return frames;
}

// The thumbnail's top-left 50 x 50 pixels on the page colour; null when it cannot be read.
HBITMAP ReadThumbnail(const std::string& frameText) {
  const size_t slash = frameText.find('\\');
  char folder[kFolderSize] = "";
  GetCurrentDirectory(sizeof folder, folder);
  // The part up to the first backslash is replaced by the current directory: ".\frames\a.bmp"
  // becomes the current directory plus "\frames\a.bmp". A text without a backslash counts as
  // unreadable.
  const std::string path = std::string(folder) + "\\" + (slash == std::string::npos ? "" : frameText.substr(slash + 1));
  imaging::Image* image = slash == std::string::npos ? nullptr : imaging::ReadImage(path.c_str());
  if (!image) {
    DebugTrace("Can't find image file %s \n", path.c_str());
    return nullptr;
  }
  const int w = std::min(imaging::Columns(image), kThumbSide), h = std::min(imaging::Rows(image), kThumbSide);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  const bool read = w > 0 && h > 0 && imaging::ExportPixels(image, 0, 0, w, h, "BGRA", pixels.data());
  // Released before the result is tested, so that both outcomes free the image.
  imaging::DestroyImage(image);
  if (!read) {
    DebugTrace("Can't find image file %s \n", path.c_str());
    return nullptr;
  }
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so row 0 in memory is the top row and the copy
  // below needs no flipping.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kThumbSide, -kThumbSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  auto* rows = static_cast<uint32_t*>(bits);
  // A COLORREF has red in its lowest byte, while the bitmap's 32-bit pixels have blue there, so
  // the two are exchanged: 0x003C3C36 becomes 0xFF363C3C.
  const uint32_t page = (kPageColour & 0xFF) << 16 | (kPageColour & 0xFF00) | (kPageColour >> 16 & 0xFF) | 0xFF000000u;
  std::fill(rows, rows + kThumbSide * kThumbSide, page);
  // Source rows are w pixels long and target rows always 50, hence one copy per row. A picture of
  // 30 x 20 leaves the page colour to its right and below it.
  for (int y = 0; y < h; ++y) std::memcpy(rows + y * kThumbSide, pixels.data() + y * w, static_cast<size_t>(w) * 4);
  return bitmap;
}

// The file name of a stored path; null for a path without a folder. The open dialog may give
// a path of this system's own form.
const char* AfterLastSlash(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* other = std::strrchr(path, '/');
  // With both kinds of slash in the path the later one wins, so "a\b/c.bmp" gives "c.bmp".
  if (other && (!slash || other > slash)) slash = other;
  return slash ? slash + 1 : nullptr;
}

class CObjectImagePage : public CPopupPage {
 public:
  CObjectImagePage() : CPopupPage(table_, kRows) {}
  ~CObjectImagePage() override {
    for (HBITMAP& bitmap : thumbs_)
      if (bitmap) DeleteObject(bitmap);
    if (memoryDc_) DeleteDC(memoryDc_);
  }

  // `which` is 1 for the image and 2 for the mask. An image name enables OK and the mask rows.
  // `flag` matters only for the mask, where 0 empties the name and disables its button.
  void SetName(int which, const char* name, int flag) {
    if (which == 1) {
      std::snprintf(imageName_, sizeof imageName_, "%s", name);
      for (int row : {kMask, kMaskMore, kOk}) Enable(row, true);
      InvalidateChild(Id(kImage));
    } else if (which == 2) {
      std::snprintf(maskName_, sizeof maskName_, "%s", flag ? name : "");
      Enable(kMaskMore, flag != 0);
    }
    InvalidateChild(Id(kMask));
  }

  unsigned long BeforeProc(HWND, UINT message, WPARAM wParam, LPARAM) override {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORLISTBOX) return 0;
    return static_cast<unsigned long>(EditColours(reinterpret_cast<HDC>(wParam)));
  }

  int AfterChildPaint(int index, const char*, HDC dc) override {
    const int row = Row(index);
    if (row >= kThumb1 && row < kThumb1 + kSlots) {
      PaintThumbnail(row - kThumb1, dc);
    } else if (row == kImage || row == kMask) {
      HGDIOBJ oldFont = g_hUiFont ? SelectObject(dc, g_hUiFont) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, kNameColour);
      const char* name = row == kImage ? imageName_ : maskName_;
      TextOut(dc, 3, 1, name, static_cast<int>(std::strlen(name)));
      if (oldFont) SelectObject(dc, oldFont);
    }
    return 1;
  }

  int ChildClick(int index, const char*) override {
    const int row = Row(index);
    switch (row) {
      case kOk: SendDialog(1); break;
      case kCancel: SendDialog(2); break;
      case kUp:
        if (offset_ > 0) Turn(offset_ - 1);
        break;
      case kDown:
        // Tests whether the next page would have a first frame. With 20 frames, page 1 may turn
        // because 16 < 20, but page 2 may not because 24 is past the end; with 16 frames, page 1
        // is the last.
        if ((offset_ + 1) * kSlots < total_) Turn(offset_ + 1);
        break;
      case kImageMore: SendDialog(kChooseImage); break;
      case kMaskMore: SendDialog(kChooseMask); break;
      default:
        // A slot without a bitmap cannot be chosen, although its click window may be shown. Slot 3
        // on page 1 is frame 8 + 3 = 11.
        if (row >= kThumb1 && row < kThumb1 + kSlots && thumbs_[row - kThumb1]) Select(offset_ * kSlots + row - kThumb1);
        break;
    }
    return 1;
  }

 protected:
  void SetUp() override {
    SetColumn(1);
    for (int slot = 0; slot < kSlots; ++slot) CreateCustomImage(Id(kThumb1 + slot));
    HDC pageDc = GetDC(GetHWND());
    // One memory DC made to match the page serves all thumbnail painting until the destructor
    // deletes it.
    memoryDc_ = CreateCompatibleDC(pageDc);
    ReleaseDC(GetHWND(), pageDc);
    frames_ = ReadFrames(&total_);
    LoadThumbnails();
    UpdateTurnButtons();
    CreateCustomImage(Id(kImage));
    CreateCustomImage(Id(kMask));
    imageName_[0] = maskName_[0] = '\0';
    for (int row : {kMaskMore, kMask, kOk}) Enable(row, false);
    // Frame 0 starts as the selected one, so its model is reported here; otherwise OK without a
    // click on a thumbnail would have no model.
    SendDialog(kFrameModelChosen, reinterpret_cast<LPARAM>(frames_[0].model.c_str()));
  }

 private:
  // Each slot of the shown page from its own file: one unreadable thumbnail empties only its
  // slot. The pictures are shown, hidden and repainted here, never while painting.
  void LoadThumbnails() {
    for (int slot = 0; slot < kSlots; ++slot) {
      HBITMAP& bitmap = thumbs_[slot];
      // The previous page's bitmap is freed before the slot is reused. It is not selected into
      // memoryDc_ at this point, since PaintThumbnail puts the old object back.
      if (bitmap) DeleteObject(bitmap);
      bitmap = nullptr;
      const int frame = offset_ * kSlots + slot;
      if (frame < total_) bitmap = ReadThumbnail(frames_[static_cast<size_t>(frame)].thumbnail);
      HWND picture = GetChildImageHWND(Id(kThumb1 + slot));
      if (picture) ShowWindow(picture, bitmap ? SW_SHOWNA : SW_HIDE);
      // The click window follows the frame count, not the bitmap, so an unreadable frame still has
      // one while slots past the last frame do not.
      if (HWND hit = GetChildResponseHWND(Id(kThumb1 + slot))) ShowWindow(hit, frame < total_ ? SW_SHOWNA : SW_HIDE);
      InvalidateChild(Id(kThumb1 + slot));
    }
  }

  void UpdateTurnButtons() {
    Enable(kUp, offset_ > 0);
    Enable(kDown, (offset_ + 1) * kSlots < total_);
  }

  // The new offset has to be set first, because both calls below work from offset_. The selection
  // is kept, even when it is no longer on the shown page.
  void Turn(int offset) {
    offset_ = offset;
    LoadThumbnails();
    UpdateTurnButtons();
  }

  void Select(int frame) {
    const int old = selected_;
    selected_ = frame;
    // Both the old and the new frame need a new border, but only if they are on the shown page.
    // With page 1 shown, old frame 3 is skipped since 3 / 8 = 0.
    for (int shown : {old, frame})
      if (shown / kSlots == offset_) InvalidateChild(Id(kThumb1 + shown % kSlots));
    SendDialog(kFrameModelChosen, reinterpret_cast<LPARAM>(frames_[static_cast<size_t>(frame)].model.c_str()));
  }

  void PaintThumbnail(int slot, HDC dc) {
    HBITMAP bitmap = thumbs_[slot];
    if (!bitmap || !memoryDc_) return;
    HGDIOBJ old = SelectObject(memoryDc_, bitmap);
    HBRUSH border = CreateSolidBrush(offset_ * kSlots + slot == selected_ ? kSelectedBorder : kBorder);
    RECT edge{0, 0, kThumbSide, kThumbSide};
    // The border is drawn into the bitmap itself. Each paint draws it again in the current colour,
    // which is how a former selection loses its red edge.
    FrameRect(memoryDc_, &edge, border);
    DeleteObject(border);
    BitBlt(dc, 0, 0, kThumbSide, kThumbSide, memoryDc_, 0, 0, SRCCOPY);
    // A bitmap must not stay selected in a DC when it is deleted, and LoadThumbnails deletes it on
    // the next turn.
    SelectObject(memoryDc_, old);
  }

  PopupChild table_[kRows] = {{"ok", -1},   {"cancel", -1}, {"UpBut", -1},   {"DownBut", -1}, {"#TP1", -1},
                              {"#TP2", -1}, {"#TP3", -1},   {"#TP4", -1},    {"#TP5", -1},    {"#TP6", -1},
                              {"#TP7", -1}, {"#TP8", -1},   {"#image", -1},  {"imamore", -1}, {"#mask", -1},
                              {"maskmore", -1}};
  std::vector<Frame> frames_;
  int total_ = 0;
  int offset_ = 0;
  int selected_ = 0;  // the chosen frame, 0-based
  HBITMAP thumbs_[kSlots] = {};
  HDC memoryDc_ = nullptr;
  char imageName_[256] = "";
  char maskName_[256] = "";
};

// What the host keeps for the opener.
char g_chosenModel[256];
// Becomes 1 once an image with a folder is in the description or a choice succeeds; IDOK refuses
// to build without it.
int g_imageKnown;
int g_maskSwitch;

CObjectImagePage* Page(CPopupPage* page) { return static_cast<CObjectImagePage*>(page); }

}  // namespace

CPopupPage* MakeObjectImagePage() { return new CObjectImagePage; }

// Shows the names left in the description from before. A path without a folder gives no name and
// counts as no image.
void SetUpObjectImagePage(HWND dialog, CPopupPage* page) {
  const SceneDesc& s = m_oImageDesc.oSceneDesc;
  g_imageKnown = 0;
  if (const char* name = AfterLastSlash(s.szImagePath)) {
    Page(page)->SetName(1, name, 0);
    g_imageKnown = 1;
  }
  if (const char* name = AfterLastSlash(s.szMaskPath)) Page(page)->SetName(2, name, 1);
  SetFocus(dialog);
}

int ObjectImageCommand(HWND dialog, CPopupPage* page, WPARAM wParam, LPARAM lParam) {
  SceneDesc& s = m_oImageDesc.oSceneDesc;
  switch (wParam) {
    case kFrameModelChosen:
      // Copied, so the opener does not depend on the page's strings. A null lParam empties the
      // choice, and longer text is cut to the buffer.
      std::snprintf(g_chosenModel, sizeof g_chosenModel, "%s", lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 1;
    case kChooseImage:
      // A cancelled choice keeps the image chosen before.
      if (OpenChosenFile(3, kPictureFilter, GetResString(resources::IDS_TITLE_CHOOSE_PICTURE))) {
        g_imageKnown = 1;
        if (const char* name = AfterLastSlash(s.szImagePath)) Page(page)->SetName(1, name, 0);
      }
      return 1;
    case kChooseMask:
      if (OpenChosenFile(4, kPictureFilter, GetResString(resources::IDS_TITLE_CHOOSE_MASK)))
        if (const char* name = AfterLastSlash(s.szMaskPath)) Page(page)->SetName(2, name, 1);
      return 1;
    case kMaskSwitch:
      g_maskSwitch = static_cast<int>(lParam);
      if (!lParam) {
        // Switching the mask off clears the stored path as well as the shown name, so the
        // description no longer refers to a mask.
        s.szMaskPath[0] = '\0';
        Page(page)->SetName(2, "", 0);
      }
      return 1;
    case IDOK:
      // Without an image, or when the frame's model cannot be opened, nothing was made.
      EndDialog(dialog, g_imageKnown && g_chosenModel[0] && OpenModelFromGallery(g_chosenModel) ? 1 : 0);
      return 1;
    default: return 0;
  }
}
