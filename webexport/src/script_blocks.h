// Script fragments that several pages share.
#pragma once

#include "page_writer.h"

namespace webexport {

// Opens and closes a script element.
void BeginScript(PageWriter& out);
void EndScript(PageWriter& out);

// The image list filled from the body's onLoad: images, load and PreLoadImage().
void WritePreloadBlock(PageWriter& out);
// SetImage(obj,index): shows a preloaded image once loading is done.
void WriteSetImageBlock(PageWriter& out);
// getMouseX(e) and getMouseY(e): the mouse position in page coordinates.
void WriteMousePositionBlock(PageWriter& out);
// The lines that fetch the style of the div named by divObj into obj, by browser generation.
void WriteDivStyleLookup(PageWriter& out);

}  // namespace webexport
