// The text browser's construction, binding, paging and animated thumbnails.
#include "gallery/text_gallery_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "browser_support.h"
#include "gallery/gallery.h"
#include "gallery/user_library.h"
#include "imaging/image.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "resources/string_ids.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"

using namespace gallery;

namespace {

constexpr int kTextPage = 3;

const char* const kChildNames[TC_CHILD_COUNT] = {
    "|Scr", "UpBut", "DownBut", "#TP1",    "#TP2",   "#TP3",     "#TP4",    "#TP5",
    "#TP6", "#TP7",  "#TP8",    "#TP9",    "#PageNum", "#Title", "#Combox1", "Combox2",
};

// Every frame of a picture at the size of its first: partial frames are laid over the ones
// before them, so each stands whole.
struct Frames {
  std::vector<unsigned char> pixels;
  int width = 0;
  int height = 0;
  int count = 0;
};

bool ReadFrames(const char* path, Frames* out) {
  imaging::Image* image = imaging::ReadImage(path);
  if (!image) return false;
  imaging::Image* whole = imaging::CoalesceFrames(image);
  imaging::DestroyImages(image);
  if (!whole) return false;
  out->width = imaging::Columns(whole);
  out->height = imaging::Rows(whole);
  size_t bytes = static_cast<size_t>(out->width) * out->height * 4;
  bool ok = bytes > 0;
  for (const imaging::Image* frame = whole; ok && frame; frame = imaging::NextFrame(frame)) {
    out->pixels.resize(out->pixels.size() + bytes);
    unsigned char* at = out->pixels.data() + out->pixels.size() - bytes;
    ok = imaging::Columns(frame) == out->width && imaging::Rows(frame) == out->height &&
         imaging::ExportPixels(frame, 0, 0, out->width, out->height, "BGRA", at);
    ++out->count;
  }
  imaging::DestroyImages(whole);
  return ok;
}

}  // namespace

CTextGalleryBrowser::CTextGalleryBrowser() = default;

CTextGalleryBrowser::~CTextGalleryBrowser() {
  for (ThumbnailSlot& slot : m_slots) slot.Release();
  if (m_listBrush) DeleteObject(m_listBrush);
}

CGallery* CTextGalleryBrowser::Gallery() const { return g_pGalleries[kTextPage]; }

void CTextGalleryBrowser::Send(int id, LPARAM value) const {
  if (m_parent) SendMessage(m_parent, WM_COMMAND, static_cast<WPARAM>(static_cast<unsigned>(id)), value);
}

int CTextGalleryBrowser::GroupEntries(int group) const {
  int count = 0;
  CGallery* gallery = Gallery();
  if (!gallery || !gallery->GetEntryCount(group + 1, &count)) return 0;
  return count;
}

HWND CTextGalleryBrowser::Create(HWND parent, int x, int y, const char* folder, const char* skin) {
  m_parent = parent;
  return CContent::Create(parent, x, y, WS_CHILD, folder, skin, folder, ".bmp", CNT_REGION_NONE);
}

void CTextGalleryBrowser::Init() {
  for (int index = 0; index < TC_CHILD_COUNT; ++index)
    if (GetChildByName(kChildNames[index]) != index)
      DebugTrace("Text gallery skin: child %d is not \"%s\"", index, kChildNames[index]);
  for (int index : {int(TC_PAGE_NUMBER), int(TC_TITLE), int(TC_CAPTION)}) CreateCustomImage(index);
  for (int code = TC_FIRST_SLOT; code <= TC_LAST_SLOT; ++code) {
    CreateCustomImage(code);
    ThumbnailSlot& slot = SlotOf(code);
    if (!slot.dc) {
      HDC screen = GetDC(nullptr);
      slot.dc = CreateCompatibleDC(screen);
      ReleaseDC(nullptr, screen);
    }
  }
  SetCurrentDirectory(g_appFolder);
  m_background = ThumbnailBackground();
}

void CTextGalleryBrowser::LoadGallery(const char* title) {
  std::snprintf(m_title, sizeof m_title, "%s", title ? title : "");
  std::strcpy(m_pageText, "1/1");
  char tip[128];
  LoadResString(resources::IDS_TIP_TEXT_CATEGORIES, tip, sizeof tip);
  SetChildToolTips(TC_LIST_BUTTON, tip);
  CGallery* gallery = Gallery();
  m_groupCount = 0;
  if (gallery) gallery->GetGroupCount(&m_groupCount);
  m_group = std::clamp(m_group, 0, std::max(m_groupCount - 1, 0));
  m_screen = 0;
  SetPaging(GroupEntries(m_group));
  ShowScreen();
  RepaintSlots();

  if (!m_list) m_list = CreateGroupList(GetHWND());
  if (m_list) {
    RECT caption = {};
    RECT button = {};
    GetChildRect(TC_CAPTION, &caption);
    GetChildRect(TC_LIST_BUTTON, &button);
    MoveWindow(m_list, caption.left, caption.bottom + 3, button.right - caption.left - 1,
               kGroupListRowHeight * std::min(m_groupCount, kGroupListRows), TRUE);
    SendMessage(m_list, LB_RESETCONTENT, 0, 0);
    FlatSB_SetScrollRange(m_list, SB_VERT, 0, std::max(m_groupCount - kGroupListRows, 0), FALSE);
    FlatSB_ShowScrollBar(m_list, SB_VERT, m_groupCount > kGroupListRows);
    FillGroupNames(m_list, gallery, m_groupCount);
    SendMessage(m_list, LB_SETCURSEL, static_cast<WPARAM>(m_group), 0);
  }

  m_caption[0] = '\0';
  if (m_list && GroupEntries(m_group) > 0)
    SendMessage(m_list, LB_GETTEXT, static_cast<WPARAM>(m_group), reinterpret_cast<LPARAM>(m_caption));
  RepaintChildPicture(TC_CAPTION);
  bool any = m_groupCount > 0;
  SetChildFace(TC_LIST_BUTTON, any ? -1 : 1);
  EnableChild(TC_LIST_BUTTON, any ? 1 : 0);
  m_listOpen = 0;
  EnableChild(TC_PAGE_NUMBER, 0);
  SetAnimationTimer(1);
}

void CTextGalleryBrowser::SetPaging(int count) {
  m_lastScreen = std::max(0, (count + kTextBrowserSlots - 1) / kTextBrowserSlots - 1);
  m_screen = std::clamp(m_screen, 0, m_lastScreen);
  SetScreenScroll(*this, m_screen, m_lastScreen);
  UpdatePageText();
}

void CTextGalleryBrowser::UpdatePageText() {
  std::snprintf(m_pageText, sizeof m_pageText, "%d/%d", m_screen + 1, m_lastScreen + 1);
  RepaintChildPicture(TC_PAGE_NUMBER);
}

void CTextGalleryBrowser::SetScreen(const int& screen) { m_screen = screen; }

void CTextGalleryBrowser::ShowScreen() {
  m_slotsShown = std::clamp(GroupEntries(m_group) - m_screen * kTextBrowserSlots, 0, kTextBrowserSlots);
  LoadThumbnails(m_screen, m_slotsShown);
  for (int i = m_slotsShown; i < kTextBrowserSlots; ++i) EmptySlot(TC_FIRST_SLOT + i);
  RepaintChildPicture(TC_CAPTION);
  RepaintChildPicture(TC_PAGE_NUMBER);
}

// An unreadable thumbnail empties its own slot only; the others still load.
void CTextGalleryBrowser::LoadThumbnails(int screen, int count) {
  CGallery* gallery = Gallery();
  for (int i = 0; i < std::min(count, kTextBrowserSlots); ++i) {
    char icon[256] = {};
    int entry = screen * kTextBrowserSlots + 1 + i;
    bool read = gallery && gallery->GetEntry(m_group + 1, entry, nullptr, nullptr, icon, nullptr);
    if (!read || !LoadSlot(m_slots[i], icon)) {
      DebugTrace("Can't read the text thumbnail %s", icon);
      EmptySlot(TC_FIRST_SLOT + i);
    }
  }
}

bool CTextGalleryBrowser::LoadSlot(ThumbnailSlot& slot, const char* icon) {
  Frames frames;
  if (!ReadFrames(icon, &frames)) return false;
  slot.frames.clear();
  if (!slot.MakeBitmap(frames.width, frames.height)) return false;
  slot.frames = std::move(frames.pixels);
  slot.lastFrame = frames.count - 1;
  slot.frame = 0;
  return slot.Advance();
}

void CTextGalleryBrowser::EmptySlot(int code) {
  SlotOf(code).Empty();
  PictureChild(code, 0);
  if (HWND response = GetChildResponseHWND(code)) ShowWindow(response, SW_HIDE);
}

void CTextGalleryBrowser::MoveScreen(int screen) {
  m_screen = std::clamp(screen, 0, m_lastScreen);
  gallery::EnableScreenButtons(*this, m_screen, m_lastScreen);
  SetChildScrollValue(TC_SCROLL, m_screen);
  UpdatePageText();
  int wasOn = m_timerOn;
  SetAnimationTimer(0);
  ShowScreen();
  if (wasOn) SetAnimationTimer(1);
  RepaintSlots();
}

void CTextGalleryBrowser::RepaintChildPicture(int index) {
  if (HWND picture = GetChildImageHWND(index)) InvalidateRect(picture, nullptr, FALSE);
}

void CTextGalleryBrowser::RepaintSlot(int code) {
  if (IsSlot(code)) RepaintChildPicture(code);
}

void CTextGalleryBrowser::RepaintSlots() {
  for (int code = TC_FIRST_SLOT; code <= TC_LAST_SLOT; ++code) {
    if (SlotOf(code).bitmap) PictureChild(code, 1);
    RepaintSlot(code);
  }
}

int CTextGalleryBrowser::Repaint() {
  if (!GetHWND()) return 0;
  InvalidateRect(GetHWND(), nullptr, FALSE);
  RepaintSlots();
  for (int index : {int(TC_TITLE), int(TC_CAPTION), int(TC_PAGE_NUMBER)}) RepaintChildPicture(index);
  return 1;
}

int CTextGalleryBrowser::SetAnimationTimer(BOOL on) {
  if (!GetHWND()) return 0;
  if (on) SetTimer(GetHWND(), kTextAnimationTimer, kTextAnimationPeriod, nullptr);
  else KillTimer(GetHWND(), kTextAnimationTimer);
  m_timerOn = on ? 1 : 0;
  return 1;
}

void CTextGalleryBrowser::OnAnimationTick() {
  for (int i = 0; i < m_slotsShown; ++i) {
    ThumbnailSlot& slot = m_slots[i];
    if (!slot.bitmap || slot.frames.empty() || !slot.Advance()) continue;
    HWND picture = GetChildImageHWND(TC_FIRST_SLOT + i);
    InvalidateRect(picture, nullptr, FALSE);
    UpdateWindow(picture);
  }
}

SIZE CTextGalleryBrowser::SlotSize(int code) const {
  if (!IsSlot(code)) return SIZE{0, 0};
  const ThumbnailSlot& slot = m_slots[code - TC_FIRST_SLOT];
  return SIZE{slot.width, slot.height};
}

int CTextGalleryBrowser::SlotFrameCount(int code) const {
  return IsSlot(code) && m_slots[code - TC_FIRST_SLOT].bitmap ? m_slots[code - TC_FIRST_SLOT].lastFrame + 1 : 0;
}

int CTextGalleryBrowser::SlotFrame(int code) const { return IsSlot(code) ? m_slots[code - TC_FIRST_SLOT].frame : 0; }

DWORD CTextGalleryBrowser::SlotPixel(int code, int x, int y) const {
  return IsSlot(code) ? m_slots[code - TC_FIRST_SLOT].Pixel(x, y) : 0;
}
