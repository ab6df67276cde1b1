// skinc: compiles one skin source into its .cnt file and bitmaps.
//   skinc <source.skin> <output folder> [--manifest <file>] [--areas <folder>]
// With a manifest the compiled records are checked against it before anything is written;
// the areas folder holds the <skin>.areas files that manifests publish and read.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "skin_compiler.h"
#include "skin_manifest.h"

namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string manifestPath, areasDir;
  bool usage = argc < 3;
  for (int i = 3; i < argc && !usage; i += 2) {
    std::string option = argv[i];
    if (i + 1 >= argc) usage = true;
    else if (option == "--manifest") manifestPath = argv[i + 1];
    else if (option == "--areas") areasDir = argv[i + 1];
    else usage = true;
  }
  if (usage) {
    fprintf(stderr, "usage: skinc <source.skin> <output folder> [--manifest <file>] [--areas <folder>]\n");
    return 2;
  }
  std::string source, manifestText;
  if (!ReadText(argv[1], source)) {
    fprintf(stderr, "skinc: cannot read %s\n", argv[1]);
    return 1;
  }
  if (!manifestPath.empty() && !ReadText(manifestPath, manifestText)) {
    fprintf(stderr, "skinc: cannot read %s\n", manifestPath.c_str());
    return 1;
  }
  try {
    skinc::SkinSpec skin = skinc::ParseSkin(source, argv[1]);
    std::vector<skinc::SkinRecord> records = skinc::SkinRecords(skin);
    std::vector<skinc::PublishedArea> areas;
    if (!manifestPath.empty())
      areas = skinc::CheckManifest(skinc::ParseManifest(manifestText, manifestPath), skin, records, areasDir);
    skinc::CompileSkin(skin, argv[2]);
    if (!areasDir.empty() && !areas.empty()) {
      std::ofstream out(areasDir + "/" + skin.name + ".areas", std::ios::trunc);
      if (!(out << skinc::AreasText(areas))) throw std::runtime_error("cannot write the areas of " + skin.name);
    }
  } catch (const std::exception& error) {
    fprintf(stderr, "skinc: %s\n", error.what());
    return 1;
  }
  return 0;
}
