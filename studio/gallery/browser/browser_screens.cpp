// Paging, the screens of 18 thumbnails and the thumbnail bitmaps.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "imaging/image.h"
#include "shell/messages.h"

using namespace gallery;

namespace {

// An image's frames as 50 x 50 BGRA, zoomed where a frame has another size.
std::vector<unsigned char> ThumbnailFrames(const imaging::Image* image, int* count) {
  std::vector<unsigned char> frames;
  *count = 0;
  for (const imaging::Image* frame = image; frame; frame = imaging::NextFrame(frame)) {
    imaging::Image* zoomed = nullptr;
    if (imaging::Columns(frame) != kThumbnailSize || imaging::Rows(frame) != kThumbnailSize)
      zoomed = imaging::ZoomImage(frame, kThumbnailSize, kThumbnailSize);
    const imaging::Image* source = zoomed ? zoomed : frame;
    frames.resize(frames.size() + kThumbnailFrameBytes);
    if (!imaging::ExportPixels(source, 0, 0, kThumbnailSize, kThumbnailSize, "BGRA",
                               frames.data() + frames.size() - kThumbnailFrameBytes))
      std::fill(frames.end() - kThumbnailFrameBytes, frames.end(), 0);
    imaging::DestroyImage(zoomed);
    ++*count;
  }
  return frames;
}

}  // namespace

int CGalleryBrowser::SetPaging(int count, int mode) {
  m_lastScreen = std::max(0, (count + kBrowserSlots - 1) / kBrowserSlots - 1);
  if (mode == -1) m_screen = 0;
  else if (mode == 1) m_screen = m_lastScreen;
  else m_screen = std::clamp(m_screen, 0, m_lastScreen);
  SetScreenScroll(*this, m_screen, m_lastScreen);
  UpdatePageText();
  return m_lastScreen;
}

void CGalleryBrowser::EnableScreenButtons() { gallery::EnableScreenButtons(*this, m_screen, m_lastScreen); }

void CGalleryBrowser::UpdatePageText() {
  std::snprintf(m_pageText, sizeof m_pageText, "%d/%d", m_screen + 1, m_lastScreen + 1);
  RepaintChildPicture(BC_PAGE_NUMBER);
}

void CGalleryBrowser::ShowScreen(int group, int keepFrames) {
  int shown = 0;
  if (Gallery()) {
    int entries = 0;
    Gallery()->GetEntryCount(group + 1, &entries);
    shown = std::clamp(entries - m_screen * kBrowserSlots, 0, kBrowserSlots);
  }
  m_slotsShown = shown;
  LoadThumbnails(m_screen, shown, keepFrames);
  for (int i = shown; i < kBrowserSlots; ++i) EmptySlot(BC_FIRST_SLOT + i);
  RepaintChildPicture(BC_CAPTION);
  RepaintChildPicture(BC_PAGE_NUMBER);
}

void CGalleryBrowser::EmptySlot(int code) {
  m_slots[code - BC_FIRST_SLOT].Empty();
  PictureChild(code, 0);
}

void CGalleryBrowser::LoadThumbnails(int screen, int count, int keepFrames) {
  for (int i = 0; i < count; ++i) {
    GalleryItemTexts entry;
    int code = BC_FIRST_SLOT + i;
    Slot& slot = m_slots[i];
    slot.frame = 0;
    if (keepFrames) slot.lastFrame = 0;
    if (!ReadEntry(screen * kBrowserSlots + 1 + i, &entry) || !LoadSlot(slot, entry.icon, keepFrames)) {
      DebugTrace("Can't find image file %s ", entry.icon);
      EmptySlot(code);
    }
  }
}

bool CGalleryBrowser::LoadSlot(Slot& slot, const char* icon, int keepFrames) {
  imaging::Image* image = imaging::ReadImage(icon);
  if (!image) return false;
  bool animated = m_timerOn != 0;
  int width = imaging::Columns(image);
  int height = imaging::Rows(image);
  std::vector<unsigned char> still;
  if (animated) {
    if (keepFrames || slot.frames.empty()) {
      int frames = 0;
      slot.frames = ThumbnailFrames(image, &frames);
      slot.lastFrame = frames - 1;
    }
    width = height = kThumbnailSize;
  } else {
    slot.frames.clear();
    still.resize(static_cast<size_t>(width) * height * 4);
    imaging::ExportPixels(image, 0, 0, width, height, "BGRA", still.data());
  }
  imaging::DestroyImages(image);
  if (!slot.MakeBitmap(width, height)) return false;
  if (animated) {
    slot.Advance();
  } else {
    std::memcpy(slot.bits, still.data(), still.size());
  }
  return true;
}

void CGalleryBrowser::FillSlotFrame(Slot& slot, const unsigned char* frame) {
  if (slot.bits && slot.width == kThumbnailSize && slot.height == kThumbnailSize)
    std::memcpy(slot.bits, frame, kThumbnailFrameBytes);
}

void CGalleryBrowser::RepaintChildPicture(int index) {
  HWND picture = GetChildImageHWND(index);
  if (picture) InvalidateRect(picture, nullptr, FALSE);
}

void CGalleryBrowser::RepaintSlot(int code) {
  if (IsSlot(code)) RepaintChildPicture(code);
}

void CGalleryBrowser::RepaintSlots() {
  for (int code = BC_FIRST_SLOT; code <= BC_LAST_SLOT; ++code) {
    if (m_slots[code - BC_FIRST_SLOT].bitmap) PictureChild(code, 1);
    RepaintSlot(code);
  }
}

int CGalleryBrowser::Repaint() {
  if (!GetHWND()) return 0;
  InvalidateRect(GetHWND(), nullptr, FALSE);
  RepaintSlots();
  RepaintChildPicture(BC_TITLE);
  RepaintChildPicture(BC_CAPTION);
  return 1;
}

void CGalleryBrowser::MoveScreen(int screen) {
  m_screen = std::clamp(screen, 0, m_lastScreen);
  EnableScreenButtons();
  SetChildScrollValue(BC_SCROLL, m_screen);
  UpdatePageText();
  ShowScreen(m_group, 1);
  RepaintSlots();
}

int CGalleryBrowser::SelectEntry(int entry) {
  int count = GroupEntries(m_group);
  m_screen = entry > 0 ? (entry - 1) / kBrowserSlots : 0;
  SetPaging(count, -2);
  ShowScreen(m_group, 1);
  m_previousSelection = m_selection;
  m_selection = entry + 3;
  RepaintSlots();
  RepaintChildPicture(BC_PAGE_NUMBER);
  return 1;
}

int CGalleryBrowser::ReloadGroup(int) {
  if (!Gallery()) return 0;
  if (m_list) {
    LRESULT row = SendMessage(m_list, LB_GETCURSEL, 0, 0);
    if (row >= 0) m_group = static_cast<int>(row);
  }
  if (m_itemMenu)
    EnableMenuItem(m_itemMenu, BM_PASTE, MF_BYCOMMAND | (m_clip.held ? MF_ENABLED : MF_GRAYED));
  // Renaming follows the shown group's kind, as everywhere else in the browser.
  g_renameAllowed = m_edit && GroupKind(m_group) == kGalleryGroupUser;
  SetPaging(GroupEntries(m_group), -2);
  ShowScreen(m_group, 1);
  RepaintSlots();
  return 1;
}

int CGalleryBrowser::RefreshGroup(int group, int scrollMode) {
  CGallery* gallery = Gallery();
  if (!gallery) return 0;
  char name[256];
  char desc[256];
  int entries = 0;
  int kind = 0;
  gallery->GetGroup(group, name, desc, &entries, &kind);
  if (entries > 0) {
    SetChildFace(BC_LIST_BUTTON, -1);
    EnableChild(BC_LIST_BUTTON, 1);
    if (m_categoryMenu && GetMenuItemCount(m_categoryMenu) == 1) SetGroupMenu(1);
  }
  UpdateItemButtons(entries > 0, kind == kGalleryGroupUser ? 2 : 4);
  SetPaging(entries, scrollMode);
  ShowScreen(m_group, 1);
  RepaintSlots();
  return 1;
}

COLORREF CGalleryBrowser::SlotFrameColor(int code) const {
  if (!IsSlot(code) || !m_slots[code - BC_FIRST_SLOT].bitmap) return 0xFFFFFFFF;
  int value = m_screen * kBrowserSlots + code;
  bool cut = m_clip.cutFlag && m_clip.cutGroup == m_group && m_clip.cutSelection == value;
  if (cut) return RGB(0, 255, 0);
  if (value == m_selection) return RGB(255, 0, 0);
  return m_background;
}

SIZE CGalleryBrowser::SlotSize(int code) const {
  if (!IsSlot(code)) return SIZE{0, 0};
  const Slot& slot = m_slots[code - BC_FIRST_SLOT];
  return SIZE{slot.width, slot.height};
}

int CGalleryBrowser::SlotFrame(int code) const { return IsSlot(code) ? m_slots[code - BC_FIRST_SLOT].frame : 0; }

DWORD CGalleryBrowser::SlotPixel(int code, int x, int y) const {
  return IsSlot(code) ? m_slots[code - BC_FIRST_SLOT].Pixel(x, y) : 0;
}
