// Helpers shared by the gallery tests.
#pragma once

#include <string>

#include "gallery/gallery.h"
#include "testsupport/temp_dir.h"

namespace gallery_test {

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LUMORA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The gallery's file text, written through CGallery::Write into a scratch folder.
inline std::string Written(CGallery& gallery) {
  testsupport::TempDir dir;
  const std::string path = (dir / "out.cfg").string();
  if (!gallery.Write(path.c_str())) return "<write failed: " + gallery.LastError().message + ">";
  return dir.read("out.cfg");
}

// Reads `content` as a gallery file.
inline int ReadText(CGallery& gallery, const std::string& content) {
  testsupport::TempDir dir;
  const std::string path = dir.write("in.cfg", content).string();
  return gallery.Read(path.c_str());
}

}  // namespace gallery_test
