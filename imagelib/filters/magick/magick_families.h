// The format families read and written through ImageMagick, one filter module each.
#pragma once

namespace vxmagick {

struct Family {
  const char* module;  // the module's base name in the host's list
  unsigned formatId;
  int headerBytes;
  int patternLength;  // -1: NUL-terminated text
  const char* pattern;
  const char* extensions;
  const char* dialogFilter;
  bool decideByExtension;  // the header pattern alone is too weak
  const char* magick;      // ImageMagick's name for the format
};

// Indexed by VX_FAMILY. ANI has no reader here, so that module is not built.
inline constexpr Family kFamilies[] = {
    {"vxbmp", 1, 2, -1, "BM", "bmp\ndib", "|BMP - Windows Bitmap|*.bmp;*.dib", false, "BMP"},
    {"vxjpeg", 3, 3, 3, "\xFF\xD8\xFF", "jpg\njpeg\njpe\njfif", "|JPEG - JFIF|*.jpg;*.jpeg;*.jpe", false, "JPEG"},
    {"vxpcx", 5, 3, 3, "\x0A?\x01", "pcx", "|PCX - ZSoft Paintbrush|*.pcx", false, "PCX"},
    {"vxppm", 6, 2, -1, "P{1,2,3,4,5,6}", "ppm\npgm\npbm\npnm", "|PPM - Portable anymap|*.ppm;*.pgm;*.pbm;*.pnm",
     false, "PNM"},
    {"vxtiff", 7, 4, 13, "{II\\*\x00,MM\x00\\*}", "tif\ntiff", "|TIFF - Tagged Image File|*.tif;*.tiff", false, "TIFF"},
    {"vxpng", 8, 4, -1, "\x89PNG", "png", "|PNG - Portable Network Graphics|*.png", false, "PNG"},
    {"vxpcd", 9, 2055, -1, "*2048?PCD_IPI", "pcd", "|PCD - Kodak Photo CD|*.pcd", false, "PCD"},
    {"vxpsd", 10, 4, -1, "8BPS", "psd", "|PSD - Photoshop|*.psd", false, "PSD"},
    {"vxwmf", 11, 4, 4, "\xD7\xCD\xC6\x9A", "wmf", "|WMF - Windows Metafile|*.wmf", false, "WMF"},
    {"vxwpg", 12, 4, -1, "\xFFWPC", "wpg", "|WPG - WordPerfect Graphics|*.wpg", false, "WPG"},
    {"vxtga", 13, 3, 19, "?{\x00,\x01}{\x01,\x02,\x03,\x09,\x0A,\x0B}", "tga", "|TGA - Truevision Targa|*.tga", true,
     "TGA"},
    {"vxwbmp", 15, 2, 2, "\x00\x00", "wbmp", "|WBMP - Wireless Bitmap|*.wbmp", true, "WBMP"},
};

}  // namespace vxmagick
