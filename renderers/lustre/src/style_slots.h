// The styles' own parameters: 8 x 8 tables of setter and getter functions, by style and slot.
#pragma once

using StyleSetter = int (*)(int style, int value);
using StyleGetter = int (*)(int style);

StyleSetter StyleParamSetter(int style, int slot);
StyleGetter StyleParamGetter(int style, int slot);

// The slot of the style whose descriptor bears `name` (first match), or -1.
int FindStyleSlot(int style, const char* name);

// riSetParameter / riGetParameter past the common names: 0 when no slot matches.
int SetStyleParameter(int style, const char* name, int value);
int GetStyleParameter(int style, const char* name);

// Frees a map image and empties its record.
void FreeMapImage(struct MapImage& image);
