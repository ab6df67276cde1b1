// Frames, frame lists and their attributes.
#include "magick.h"

namespace imaging {

using detail::Im;

void DestroyImage(Image* image) {
  if (!image) return;
  ::Image* frame = Im(image);
  // Unlink first so the neighbours of a list never point at a freed frame.
  if (frame->previous) frame->previous->next = frame->next;
  if (frame->next) frame->next->previous = frame->previous;
  frame->previous = frame->next = nullptr;
  ::DestroyImage(frame);
}

void DestroyImages(Image* image) {
  if (image) DestroyImageList(Im(image));
}

Image* NextFrame(const Image* image) { return image ? detail::Wrap(Im(image)->next) : nullptr; }

size_t FrameCount(const Image* image) { return image ? GetImageListLength(Im(image)) : 0; }

void AppendFrame(Image* list, Image* frame) {
  if (!list || !frame || list == frame) return;
  ::Image* head = Im(list);
  ::Image* moved = Im(frame);
  if (moved->previous) moved->previous->next = nullptr;
  moved->previous = nullptr;
  AppendImageToList(&head, moved);
}

Image* CoalesceFrames(const Image* list) {
  if (!list) {
    detail::SetLastError("no frames to coalesce");
    return nullptr;
  }
  detail::Exception exception;
  ::Image* whole = CoalesceImages(Im(list), exception.get());
  if (exception.Failed("coalescing frames") || !whole) {
    if (whole) DestroyImageList(whole);
    return nullptr;
  }
  return detail::Wrap(whole);
}

int Columns(const Image* image) { return image ? static_cast<int>(Im(image)->columns) : 0; }
int Rows(const Image* image) { return image ? static_cast<int>(Im(image)->rows) : 0; }
int Delay(const Image* image) { return image ? static_cast<int>(Im(image)->delay) : 0; }

void SetDelay(Image* image, int delay) {
  if (image && delay >= 0) Im(image)->delay = static_cast<size_t>(delay);
}

}  // namespace imaging
