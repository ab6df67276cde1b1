// Bringing the step pages in line with the scene: which value goes to which panel setter,
// with which ParameterId, range and conversion.
#pragma once

#include "records/style_record.h"

// Fills page `page` (a PageId, 2..10) from m_oImageDesc; `how` says which part, or (pages 4,
// 5, 6 and 8) to load the page's selected gallery item first.
void SyncPageFromDesc(int page, int how);
// Re-renders the thumbnail of the material (4) or light (8) page.
void RenderPageThumbnail(int page);
void SyncLightPage();
// Clears the output record's export-page flag, then syncs page 10.
void SyncExportPage(int detail);
// After m_oImageDesc was replaced by a file, an undo step or a new scene: working records,
// image size, main frame children, playback and the current page. `fit` fits the preview
// even without a background picture.
void ApplyDescToPages(int fit);
void ApplyDescToPagesDefault();
void ShowImageSizeText();

// The position of the entry's value in its range, times scale, truncated; 0 for an empty
// or reversed range.
int StyleEntryPercent(ParameterEntry entry, float scale);
// The entry's colour 0x00RRGGBB as a COLORREF 0x00BBGGRR.
int StyleEntryColor(ParameterEntry entry);

// Three colour floats in 0..1 as a COLORREF, each channel truncated to its low 8 bits.
int ColorRefOf(const float* rgb);

extern int g_gifTransparencyKind;  // 0, 1 or 2: the export page's GIF transparency choice

// Pages the section resets bring in line.
enum : int {
  PAGE_PROJECT = 1,
  PAGE_OBJECT = 2,
  PAGE_TEXT = 3,
  PAGE_MATERIAL = 4,
  PAGE_EFFECT = 5,
  PAGE_ANIMATION = 6,
  PAGE_BACKGROUND = 7,
  PAGE_LIGHT = 8,
  PAGE_IMAGE_PROCESSING = 9,
  PAGE_EXPORT = 10,
};
