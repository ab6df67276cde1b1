// Freeing images read by the studio, and the common delay of an animation's frames.
#include "scene/image_routines.h"

void FreeImage(imaging::Image* image) {
  if (!image) return;
  if (imaging::NextFrame(image)) imaging::DestroyImages(image);
  else imaging::DestroyImage(image);
}

int GetImageDelay(const char* path) {
  imaging::Image* frames = imaging::ReadImage(path);
  if (!frames) return -1;
  const int delay = imaging::Delay(frames);
  int result = delay;
  for (const imaging::Image* frame = imaging::NextFrame(frames); frame; frame = imaging::NextFrame(frame)) {
    if (imaging::Delay(frame) != delay) {
      result = -1;
      break;
    }
  }
  FreeImage(frames);
  return result;
}
