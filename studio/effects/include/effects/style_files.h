// Style files of the Effect gallery items.
#pragma once

#include "records/style_record.h"

// Reads the file's effect code and returns the engine's record for it in `out`. 0 without a
// message when the file cannot be opened; 0 after message 5184 when the engine refuses it.
int LoadStyleRecord(const char* path, StyleRecord* out);
// The effect code of an item's style file (".\" + file text), or -1.
int StyleCodeOfFile(const char* fileText);
// Points a record's file references at the studio's path buffers.
void RepointStyleReferences(StyleRecord* style);
