// What the generator draws, by destination. Each function writes its files into `folder`
// (a program-folder path or the resource build folder) and throws std::runtime_error.
#pragma once

#include <string>

namespace appfiles {

// The program icon (Q7LStudio.ico) and the about-box background (about.bmp) for the
// resource script.
void WriteResourceArt(const std::string& folder);
// System\ThumbMatBk.bmp, ThumbObjBk.bmp, Coordinate.gif, Line.gif, Text_type.gif, map\bump01.bmp.
void WriteSystemImages(const std::string& appFolder);
// The twelve cursors of the view and object modes in System.
void WriteCursors(const std::string& appFolder);
// The pictures TipsOfDay.ini names, in Tips.
void WriteTipPictures(const std::string& appFolder);

// The colour browsers frame thumbnails with: pixel (0, 0) of ThumbObjBk.bmp.
inline constexpr unsigned long kThumbnailFrame = 0x00908680;  // COLORREF

}  // namespace appfiles
