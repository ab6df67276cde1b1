// skinpalette: writes the background panel's palette picture.
//   skinpalette <width> <height> <output.bmp>
#include <cstdio>
#include <cstdlib>

#include "palette_picture.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: skinpalette <width> <height> <output.bmp>\n");
    return 2;
  }
  const int width = atoi(argv[1]);
  const int height = atoi(argv[2]);
  if (!skinc::WritePalette(width, height, argv[3])) {
    fprintf(stderr, "skinpalette: cannot write %s (%dx%d)\n", argv[3], width, height);
    return 1;
  }
  return 0;
}
