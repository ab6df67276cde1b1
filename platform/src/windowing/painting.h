// Update regions, WM_PAINT, window device contexts and the backing surfaces of top-level
// windows.
#pragma once

#include "gdi/region.h"
#include "window_manager.h"

namespace platform::windowing {

// RedrawWindow's work on a region in client coordinates (NULL: the whole client area).
void Redraw(HWND hwnd, const gdi::Region* area, UINT flags);
// Invalidates the part of the parent (or nothing for top-level windows) a child covers.
void ExposeInParent(Window* w);
// The next window of the thread that needs WM_PAINT (parents before children, lower siblings
// before those above them).
bool TakePaintMessage(DWORD thread, HWND filter, MSG& out);
// Where a window can draw, in its client (or window) coordinates: clipped by its ancestors,
// window regions and, as the styles ask, by its children and siblings.
gdi::Region VisibleRegion(Window* w, bool client);
// Makes the top-level's backing bitmap fit its size, keeping the pixels it had.
void EnsureBacking(Window* top);
// Installs GetDC/GetWindowDC/ReleaseDC for windows.
void InstallDcHooks();
void MarkDirty(Window* w);

}  // namespace platform::windowing
