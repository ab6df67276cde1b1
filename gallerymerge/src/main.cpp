// gallerymerge <flag>,<first gallery>,<second gallery>,<output file>
#include <string>

#include "gallerymerge/gallery_merge_main.h"

int main(int argc, char** argv) {
  // The arguments as the one command-line text the tool splits itself.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return gallerymerge::GalleryMergeMain(commandLine.c_str());
}
