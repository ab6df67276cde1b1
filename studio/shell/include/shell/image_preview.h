// The Open dialog's image preview: a hook below the file list showing the selected
// picture at most 128 x 128, its size in kilobytes and its pixel dimensions.
#pragma once

#include "platform/gdi.h"
#include "platform/windowing.h"

inline constexpr int kPreviewSide = 128;

// Preview size of a W x H picture: the longer side 128 (pictures larger than 128), sides
// rounded down to multiples of 4 and at least 4.
void PreviewSize(int width, int height, int* previewWidth, int* previewHeight);
// A top-down 24-bit DIB section on the window's DC holding width x height BGR pixels.
HBITMAP CreateBgrDib(HWND window, int width, int height, const void* bgr);
// Reads `path` and updates the size, dimension and picture windows; a file that is no
// image (or is beyond the image limits) leaves them as they were. 1 when updated.
int ShowImagePreview(const char* path);
UINT_PTR CALLBACK ImagePreviewHookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);

// The hook's result windows, for callers that look at them.
struct ImagePreviewWindows {
  HWND size;
  HWND dimensions;
  HWND picture;
};
ImagePreviewWindows GetImagePreviewWindows();
