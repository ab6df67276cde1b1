// Pieces the studio's dialogs share.
#pragma once

#include "platform/windowing.h"
#include "scene/dialog_font.h"

// Whether one of a dialog filter's NUL-separated texts contains `text`.
bool FilterContains(const char* filter, const char* text);
// A picture filter ("*.bmp", "*.gif" or "*.jpg") or a model filter ("*.scx" or "*.3ds").
bool IsPictureFilter(const char* filter);
bool IsModelFilter(const char* filter);
