// Setting a scroll bar's range and value so that its thumb shows the value: the content window
// leaves the thumb where it was when the value does not change, even under a new range.
#pragma once

#include "skinframe/content.h"

void PlaceScrollValue(CContent& panel, int child, int min, int max, int step, int value);
