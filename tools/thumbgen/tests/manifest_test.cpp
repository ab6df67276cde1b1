/*
 * Tests the readers that turn manifest text into galleries, pictures, sketches and frames. Each
 * test writes a small manifest to a temporary folder, or fills Keys by hand, and compares the
 * parsed result or the exact error message. Messages are compared whole because they must lead the
 * manifest's author to the right file and line.
 */
#include "manifest.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testsupport/temp_dir.h"

namespace {

// Returns the reader's error for the text, or an empty string if it accepts it.
std::string ErrorOf(const std::string& text) {
  testsupport::TempDir dir;
  const std::string path = dir.write("m.gal", text).string();
  try {
    thumbgen::ReadGalleryManifest(path);
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    // Cuts the temporary folder off the path, so the expected messages can start at "m.gal".
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole message.
    return message.substr(message.rfind('/') + 1);
  }
  return "";
}

// Covers quoted names, comments after an item, and icons both derived and given.
TEST(Manifest, ItemsTakeTheirGroupsAndDefaultIcons) {
  testsupport::TempDir dir;
  const std::string path = dir.write("m.gal",
                                     "# a comment\n"
                                     "gallery page=2 name=\"Models\" desc=\"3D models\"\n"
                                     "group name=Shapes desc=\"Solid shapes\"\n"
                                     "item name=\"Gold ring\" file=scenes\\torus.scx colour=1,0,0  # recipe key\n"
                                     "item name=Cup file=scenes\\cup.3ds icon=system\\object\\mug.gif\n"
                                     "group name=Mine kind=1\n")
                               .string();
  const thumbgen::GalleryManifest m = thumbgen::ReadGalleryManifest(path);
  EXPECT_EQ(m.page, 2);
  EXPECT_EQ(m.name, "Models");
  ASSERT_EQ(m.groups.size(), 2u);
  EXPECT_EQ(m.groups[1].kind, 1);
  ASSERT_EQ(m.groups[0].items.size(), 2u);
  EXPECT_EQ(m.groups[0].items[0].name, "Gold ring");
  // No icon was given, so it is built from the file's base name: scenes\torus.scx leads to
  // torus.gif in the object folder.
  EXPECT_EQ(m.groups[0].items[0].icon, "system\\object\\torus.gif");
  // Keys the item itself does not use stay available in its recipe.
  EXPECT_EQ(m.groups[0].items[0].recipe.Text("colour"), "1,0,0");
  EXPECT_EQ(m.groups[0].items[1].icon, "system\\object\\mug.gif");

  const std::string backgrounds = dir.write("b.gal", "gallery page=7 name=B\ngroup name=G\nitem name=Sky file=background\\sky.jpg\n").string();
  // On this background page the default icon keeps the picture's own .jpg extension instead of
  // changing to .gif.
  EXPECT_EQ(thumbgen::ReadGalleryManifest(backgrounds).groups[0].items[0].icon, "system\\background\\sky.jpg");
}

TEST(Manifest, BadLinesAreNamedByFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "m.gal: no gallery line"},
      {"gallery page=9 name=X\n", "m.gal:1: page must be 1..8"},
      {"gallery page=1\n", "m.gal:1: needs name="},
      {"group name=G\n", "m.gal:1: a group before the gallery line"},
      {"gallery page=1 name=X\nitem name=A file=a\\b\n", "m.gal:2: an item before any group"},
      {"gallery page=1 name=X\ngroup name=G kind=2\n", "m.gal:2: kind must be 0 or 1"},
      {"gallery page=1 name=X\ngroup name=G kind=one\n", "m.gal:2: kind: \"one\" is not a whole number"},
      {"gallery page=1 name=X\ngroup name=G\nitem name=A\n", "m.gal:3: needs file="},
      {"gallery page=1 name=\"X\n", "m.gal:1: a quote is not closed"},
      {"gallery page=1 name=X name=Y\n", "m.gal:1: \"name\" is given twice"},
      {"gallery page=1 name=X loose\n", "m.gal:1: \"loose\" is not key=value"},
      {"shelf page=1\n", "m.gal:1: unknown directive \"shelf\""},
  };
  // Prints the manifest text on a mismatch, which shows the failing case.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(Manifest, RecipeNumbersAreChecked) {
  thumbgen::Keys keys;
  // Set by hand here; the error messages below must begin with it.
  keys.where = "p.txt:4";
  keys.values = {{"size", "3,x"}, {"seed", "0x10"}, {"pair", "1,2"}};
  // Integers may be written in hexadecimal: 0x10 is 16.
  EXPECT_EQ(keys.Integer("seed", 0), 16);
  EXPECT_EQ(keys.Numbers("pair", 2, {}), (std::vector<double>{1, 2}));
  EXPECT_EQ(keys.Number("missing", 7), 7);
  // Gives an empty string when nothing is thrown, so a missing error fails the comparison.
  auto message = [&](auto call) {
    try {
      call();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_EQ(message([&] { keys.Numbers("size", 2, {}); }), "p.txt:4: size: \"x\" is not a number");
  // Both numbers are valid, but the caller asked for three; the count is checked as well as the
  // format.
  EXPECT_EQ(message([&] { keys.Numbers("pair", 3, {}); }), "p.txt:4: pair needs 3 numbers");
}

TEST(Manifest, PicturesSketchesAndFrames) {
  testsupport::TempDir dir;
  const std::string path = dir.write("p.txt",
                                     "picture file=map\\a.bmp recipe=wood\n"
                                     "sketch set=C pattern=dots\n"
                                     "frame model=system\\2d-image01.scx picture=map\\a.bmp\n")
                               .string();
  const thumbgen::Pictures p = thumbgen::ReadPictures(path);
  ASSERT_EQ(p.pictures.size(), 1u);
  ASSERT_EQ(p.sketches.size(), 1u);
  EXPECT_EQ(p.sketches[0].set, 'C');
  ASSERT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.frames[0].model, "system\\2d-image01.scx");
  // Refused inputs: the set letter I, a set of two letters, and a frame without a picture.
  for (const char* bad : {"sketch set=I pattern=dots\n", "sketch set=AB\n", "frame model=x\n"}) {
    const std::string file = dir.write("bad.txt", bad).string();
    EXPECT_THROW(thumbgen::ReadPictures(file), std::runtime_error) << bad;
  }
}

}  // namespace
