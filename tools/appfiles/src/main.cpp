// lumora_appfiles: draws the program folder's generated files.
//   lumora_appfiles resources <folder>   the program icon and the about-box bitmap
//   lumora_appfiles folder <app folder>  folders, System pictures, cursors, tip pictures and
//                                        empty galleries for those not shipped yet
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
      int galleries = appfiles::WriteMissingGalleries(folder);
      if (galleries) printf("lumora_appfiles: %d empty galleries stand in for missing ones\n", galleries);
    }
  } catch (const std::exception& error) {
    fprintf(stderr, "lumora_appfiles: %s\n", error.what());
    return 1;
  }
  return 0;
}
