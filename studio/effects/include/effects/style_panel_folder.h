// Where the style panels' skins and bitmaps lie.
#pragma once

constexpr const char* kStylePanelFolder = "CntData\\EffectPage\\";
