// lumora_appfiles: draws the program folder's generated files.
//   lumora_appfiles resources <folder>   the program icon and the about-box bitmap
//   lumora_appfiles folder <app folder>  folders, System pictures, cursors and tip pictures
//                                        (the galleries come with the ready-made content)
#include <cstdio>
#include <exception>
#include <string>

#include "artwork.h"
#include "program_folder.h"

int main(int argc, char** argv) {
  std::string what = argc == 3 ? argv[1] : "";
  if (what != "resources" && what != "folder") {
    fprintf(stderr, "usage: lumora_appfiles resources|folder <folder>\n");
    return 2;
  }
  try {
    std::string folder = argv[2];
    if (what == "resources") {
      appfiles::WriteResourceArt(folder);
    } else {
      appfiles::MakeFolders(folder);
      appfiles::WriteSystemImages(folder);
      appfiles::WriteCursors(folder);
      appfiles::WriteTipPictures(folder);
    }
  } catch (const std::exception& error) {
    fprintf(stderr, "lumora_appfiles: %s\n", error.what());
    return 1;
  }
  return 0;
}
