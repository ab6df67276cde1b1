#include "readers.h"

namespace rasterin {

// GEM IMG's two-byte version pattern is weak: its extension decides.
const FormatEntry kFormats[6] = {
    {18, 2, 2, "\x00\x01", "img\ngem", "|IMG - GEM Bit image|*.img;*.gem", true, LoadGemImg, InfoGemImg},
    {19, 4, -1, "FORM", "iff\nlbm", "|IFF - Amiga Interchange File Format|*.iff;*.lbm", false, LoadIff, InfoIff},
    {20, 4, -1, "\x59\xA6\x6A\x95", "ras\nsun", "|SUN - SUN Raster File|*.ras;*.sun", false, LoadSunRaster,
     InfoSunRaster},
    {21, 2, -1, "\x01\xDA", "sgi\nrgb", "|SGI - Silicon Graphics Image|*.sgi;*.rgb", false, LoadSgi, InfoSgi},
    {22, 7, -1, "\\#define", "xbm", "|X11 bitmap|*.xbm", false, LoadXbm, InfoXbm},
    {23, 9, -1, "/\\* XPM \\*/", "xpm", "|X11 pixmap|*.xpm", false, LoadXpm, InfoXpm},
};

const FormatEntry* FindFormat(unsigned id) {
  for (const FormatEntry& entry : kFormats)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace rasterin
