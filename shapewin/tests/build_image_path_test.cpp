#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shapewin/shapewin.h"

namespace {

std::string Built(const char* dir, const char* name) {
  char* path = BuildImagePath(dir, name);
  std::string result = path ? path : "<null>";
  free(path);
  return result;
}

struct PathCase {
  const char* dir;
  const char* name;
  const char* expected;
};

TEST(BuildImagePath, JoinsFolderAndNameAndFixesTheExtension) {
  const PathCase cases[] = {
      {"CntData", "FACE    ", "CntData\\FACE.bmp"},
      {"CntData\\Main\\", "FACE", "CntData\\Main\\FACE.bmp"},
      {"CntData", "FACE    .BMP", "CntData\\FACE.BMP"},
      {"CntData", "logo.gif", "CntData\\logo.gif"},
      // The last '.' lies in the folder: no extension is added, blanks before it go.
      {"Skins.v2", "FACE", "Skins.v2\\FACE"},
      {"Skins  .v2", "FACE", "Skins.v2\\FACE"},
      {nullptr, "CntData\\FACE", "CntData\\FACE.bmp"},
      {"", "Main\\FACE.BMP", "Main\\FACE.BMP"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(Built(c.dir, c.name), c.expected) << (c.dir ? c.dir : "(null)") << " + " << c.name;
  }
}

TEST(BuildImagePath, BareNameNotOnTheSearchPathLandsInTheProgramFolder) {
  std::string line = GetCommandLine();
  std::string program = line.substr(0, line.find(' '));
  std::string folder = program.substr(0, program.find_last_of("/\\"));
  std::string path = Built(nullptr, "no-such-skin-face");
  EXPECT_EQ(path.rfind(folder + "\\no-such-skin-face", 0), 0u) << path;
}

TEST(BuildImagePath, LongInputIsCutToTheBuffer) {
  std::string dir(400, 'd');
  std::string path = Built(dir.c_str(), "FACE");
  EXPECT_LT(path.size(), static_cast<size_t>(SHAPEWIN_PATH_SIZE));
}

}  // namespace
