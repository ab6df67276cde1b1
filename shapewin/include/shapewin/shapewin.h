// Bitmaps, colour-key window regions with their cache file, and fitting windows to bitmaps.
// Plain functions exported by name with C linkage; none keeps state between calls.
#pragma once

#include <platform/win32.h>
#include <platform/windowing.h>

#define SHAPEWIN_API PLATFORM_EXTERN_C __attribute__((visibility("default")))

// Size of the buffer BuildImagePath returns.
#define SHAPEWIN_PATH_SIZE 261
// Key value that stands for the colour of the bitmap's pixel (0, 0).
#define SHAPEWIN_KEY_CORNER ((COLORREF)0xFFFFFFFF)

// First 12 bytes of a .rgn cache file; the region data (an RGNDATA record) follows.
typedef struct RGN_HEADER {
  DWORD timeLow;   // the bitmap file's last-write FILETIME when the region was made
  DWORD timeHigh;
  DWORD dataSize;  // byte count of the region data that follows
} RGN_HEADER;

#ifdef __cplusplus
static_assert(sizeof(RGN_HEADER) == 12 && offsetof(RGN_HEADER, dataSize) == 8, "RGN_HEADER layout");
#endif

// The bitmap path made of a folder and a name (a malloc'd, zero-filled buffer of
// SHAPEWIN_PATH_SIZE bytes the caller frees with free()), or NULL when it cannot be allocated.
SHAPEWIN_API char* BuildImagePath(const char* dir, const char* name);

// A screen-compatible bitmap of the file that dir and name name; NULL when missing or not a BMP.
SHAPEWIN_API HBITMAP LoadCurBmp(const char* dir, const char* name);

// The region of all pixels of bmp that differ from key, over the first `width` columns
// (negative: the full width); NULL when there is none.
SHAPEWIN_API HRGN CreateRgnW(HWND hwnd, HBITMAP bmp, COLORREF key, int width);
SHAPEWIN_API HRGN CreateRgn(HWND hwnd, HBITMAP bmp, COLORREF key);

// The region kept in the bitmap's .rgn file, rescanned from bmp when the bitmap file changed;
// NULL without a usable cache file.
SHAPEWIN_API HRGN LoadCurRgn(const char* dir, const char* name, HWND hwnd, HBITMAP bmp, COLORREF key,
                             int width);
// Writes region into the bitmap's .rgn file; 1 on success.
SHAPEWIN_API int SaveCurRgn(const char* dir, const char* name, HRGN region);

// Window sizes after bitmaps; position and z-order are kept.
SHAPEWIN_API BOOL Scale2Bmp(HWND wnd, HBITMAP bmp);
SHAPEWIN_API BOOL Scale2BmpList(HWND wnd, HBITMAP bmp, UINT cx);
SHAPEWIN_API int Scale2BmpW(HWND wnd, HBITMAP bmp);
SHAPEWIN_API int Scale2BmpH(HWND wnd, HBITMAP bmp);
// The first child of parent (in z-order) whose user data equals data, or NULL.
SHAPEWIN_API HWND SearchDataItem(HWND parent, UINT data);
