// Animated thumbnails of the Animation page and the object-animation preview in one slot.
#include <cstring>

#include "browser_support.h"
#include "imaging/image.h"

using namespace gallery;

// Plays animated thumbnails in the browser's slots. A 100 ms timer with id 1 drives
// OnAnimationTick, which copies the next frame into each slot that has frames and repaints it.
// LoadAnimatedThumbnail builds a preview from an image file, and while that preview plays on its
// own screen it takes the place of the slot's own frames.
int CGalleryBrowser::SetAnimationTimer(BOOL on) {
  if (!GetHWND()) return 1;
  if (on) {
    SetTimer(GetHWND(), 1, 100, nullptr);
    m_timerEverOn = 1;
  } else {
    KillTimer(GetHWND(), 1);
  }
  m_timerOn = on ? 1 : 0;
  return 1;
}

void CGalleryBrowser::OnAnimationTick() {
  for (int i = 0; i < m_slotsShown; ++i) {
    int code = BC_FIRST_SLOT + i;
    Slot& slot = m_slots[i];
    if (!slot.bitmap) continue;
    if (m_preview.playing && m_preview.frameCount > 0 && code == m_preview.code && m_screen == m_preview.screen) {
      // The frame number is wrapped before use because it is raised after drawing: with 3 frames
      // it runs 0, 1, 2, then 3 becomes 0.
      if (m_preview.frame >= m_preview.frameCount) m_preview.frame = 0;
      FillSlotFrame(slot, m_preview.frames.data() + static_cast<size_t>(m_preview.frame) * kThumbnailFrameBytes);
      ++m_preview.frame;
    } else if (!slot.frames.empty()) {
      if (slot.frame > slot.lastFrame) slot.frame = 0;
      FillSlotFrame(slot, slot.frames.data() + static_cast<size_t>(slot.frame) * kThumbnailFrameBytes);
      ++slot.frame;
    } else {
      continue;
    }
    HWND picture = GetChildImageHWND(code);
    InvalidateRect(picture, nullptr, FALSE);
    UpdateWindow(picture);
  }
}

int CGalleryBrowser::LoadAnimatedThumbnail(const char* imageFile, int thumbnail) {
  imaging::Image* image = imaging::ReadImage(imageFile);
  if (!image) return 0;
  AnimatedPreview preview;
  for (const imaging::Image* frame = image; frame; frame = imaging::NextFrame(frame)) {
    imaging::Image* zoomed = imaging::ZoomImage(frame, kThumbnailSize, kThumbnailSize);
    preview.frames.resize(preview.frames.size() + kThumbnailFrameBytes);
    // This pointer must be taken after the resize, which may move the storage.
    unsigned char* out = preview.frames.data() + preview.frames.size() - kThumbnailFrameBytes;
    // A frame that cannot be scaled or exported is zeroed but still counted, which keeps
    // frameCount in step with the buffer size.
    if (!zoomed || !imaging::ExportPixels(zoomed, 0, 0, kThumbnailSize, kThumbnailSize, "BGRA", out))
      std::memset(out, 0, kThumbnailFrameBytes);
    imaging::DestroyImage(zoomed);
    ++preview.frameCount;
  }
  imaging::DestroyImages(image);
  preview.code = thumbnail & 0xFFFF;
  preview.screen = m_screen;
  preview.frame = 0;
  preview.playing = 1;
  m_preview = std::move(preview);
  return 1;
}
