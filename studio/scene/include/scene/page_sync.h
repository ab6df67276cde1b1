// Bringing a step page in line with the scene, and re-rendering a page's thumbnail; the
// section resets end with them.
#pragma once

// Fills page `page` (a PageId) from m_oImageDesc; `how` says which part, or to reload the
// page's selected gallery item.
void SyncPageFromDesc(int page, int how);
// Re-renders the thumbnail of the material (4) or light (8) page.
void RenderPageThumbnail(int page);

// Pages the section resets bring in line.
enum : int {
  PAGE_TEXT = 3,
  PAGE_MATERIAL = 4,
  PAGE_LIGHT = 8,
  PAGE_IMAGE_PROCESSING = 9,
};
