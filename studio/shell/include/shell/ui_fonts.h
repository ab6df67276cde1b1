// The studio's interface fonts: the face its resources name, at the sizes its windows use.
#pragma once

#include "platform/gdi.h"

inline constexpr int kUiFontHeight = 15;     // g_hUiFont: captions and lists
inline constexpr int kPanelFontHeight = 16;  // g_hPanelFont: the panels' small texts
inline constexpr int kPanelFontWidth = 6;

HFONT MakeFont(int height, int width);
