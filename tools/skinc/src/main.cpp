// skinc: compiles one skin source into its .cnt file and bitmaps.
//   skinc <source.skin> <output folder>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "skin_compiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: skinc <source.skin> <output folder>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    fprintf(stderr, "skinc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    skinc::CompileSkin(skinc::ParseSkin(text.str(), argv[1]), argv[2]);
  } catch (const std::exception& error) {
    fprintf(stderr, "skinc: %s\n", error.what());
    return 1;
  }
  return 0;
}
