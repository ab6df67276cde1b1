// Images on ImageMagick 6, with the operations and semantics of the old C API: an image is
// one frame and the head of its frame list; every call reports failure through its result
// (null or false) and LastError(), never by ending the process.
//
// Paths are Windows-style and go through the platform's file layer. Pixel maps are "BGRA",
// "BGR", "RGB" and "RGBA", one byte per channel, rows from the top without padding.
#pragma once

#include <cstddef>

namespace imaging {

struct Image;  // opaque

// Composite operators by the old API's numbers. 12 is the one the studio and the renderers
// use, and here it is a plain replace: the source rectangle, alpha included, overwrites
// the canvas where they overlap.
enum CompositeOp : int {
  COMPOSITE_REPLACE = 12,
};

struct WriteOptions {
  int quality = 0;           // JPEG quality 1..100; 0 keeps the library's default
  bool progressive = false;  // interlaced JPEG / GIF / PNG
};

// Starts ImageMagick once per process; every other call does it when needed.
bool Initialize();
// The message of the last failure on this thread.
const char* LastError();

// Reads every frame of a file, with its delays. Null on failure.
Image* ReadImage(const char* path);
// Writes the image (with its following frames when the format holds several) to `path`;
// the format follows the extension.
bool WriteImage(Image* image, const char* path, const WriteOptions* options = nullptr);

// Frees one frame (unlinked from its list) or a whole list from its head. Null is ignored.
void DestroyImage(Image* image);
void DestroyImages(Image* image);

Image* NextFrame(const Image* image);
size_t FrameCount(const Image* image);
// Moves `frame` (and the frames after it) to the end of `list`.
void AppendFrame(Image* list, Image* frame);
// A new list of whole frames, each as a viewer shows it after the frames before it (the
// sub-frames and disposals of an optimised GIF applied). Null on failure.
Image* CoalesceFrames(const Image* list);

int Columns(const Image* image);
int Rows(const Image* image);
// Frame delay in hundredths of a second.
int Delay(const Image* image);
void SetDelay(Image* image, int delay);

// Copies the w x h rectangle at (x, y) out of / into the image.
bool ExportPixels(const Image* image, int x, int y, int w, int h, const char* map, void* pixels);
bool ImportPixels(Image* image, int x, int y, int w, int h, const char* map, const void* pixels);

// A new w x h image from pixels in `map` order.
Image* CreateImage(int w, int h, const char* map, const void* pixels);
// A copy of one frame.
Image* CloneImage(const Image* image);
// Resized copies: Scale averages pixels, Zoom filters with the image's filter.
Image* ScaleImage(const Image* image, int w, int h);
Image* ZoomImage(const Image* image, int w, int h);

// Composites `source` onto `canvas` with its top-left corner at (x, y); parts outside the
// canvas are cut off.
bool CompositeImage(Image* canvas, int op, const Image* source, int x, int y);

}  // namespace imaging
