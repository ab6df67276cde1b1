// The fixed colours (0x00BBGGRR) every panel draws its controls in.
#pragma once

#include "platform/gdi.h"

constexpr COLORREF kStaticBackground = 0x005A5D52;
constexpr COLORREF kEditBackground = 0x00424542;
constexpr COLORREF kEditText = 0x00FFFFFF;
constexpr COLORREF kListText = 0x000A0A0A;
constexpr COLORREF kListBackground = 0x00888C86;
constexpr COLORREF kCaptionColour = 0x00C8C8C8;  // captions and estimates drawn on dark cells

// How a panel answers WM_CTLCOLORLISTBOX.
enum class ListColours { None, Dark, Grey };
