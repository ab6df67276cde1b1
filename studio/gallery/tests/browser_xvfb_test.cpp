// Under Xvfb with the display back-end: a browser with a small gallery; the screen is captured
// with ImageMagick's import and kept beside the tests for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "gallery/gallery.h"
#include "imaging/image.h"
#include "testsupport/app_copy.h"
#include "support/app_path.h"
#include "testsupport/child_program.h"
#include "testsupport/xvfb_server.h"

namespace {

using testsupport::ChildProgram;

// Draws a disc of radius 18 around (25, 25) on a dark ground. The middle pixel therefore has the
// entry's own colour, and that is the one read from the screen.
void WriteThumbnail(const std::filesystem::path& path, unsigned colour) {
  std::filesystem::create_directories(path.parent_path());
  std::vector<unsigned char> pixels(50 * 50 * 4);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      unsigned char* p = &pixels[(y * 50 + x) * 4];
      bool disc = (x - 25) * (x - 25) + (y - 25) * (y - 25) < 18 * 18;
      unsigned c = disc ? colour : 0x30343C;
      // The order is blue, green, red, alpha, to match the "BGRA" given to CreateImage.
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
      p[3] = 0xFF;
    }
  imaging::Image* image = imaging::CreateImage(50, 50, "BGRA", pixels.data());
  ASSERT_TRUE(imaging::WriteImage(image, path.string().c_str()));
  imaging::DestroyImages(image);
}

// Writes a gallery and its pictures into a copy of the program folder, lets a separate program
// show it on a virtual display, and compares three pixels of a screen capture.
TEST(BrowserOnScreen, ShowsThumbnailsCaptionsAndTheSelectedFrame) {
  testsupport::AppCopy app;
  CGallery gallery;
  const unsigned colours[] = {0xE04040, 0x40C040, 0x4060E0, 0xE0C040, 0xC040C0, 0x40C0C0, 0xF08020};
  gallery.AddGroup("Shapes", "", 0);
  gallery.AddGroup("Mine", "", 1);
  for (int k = 0; k < 7; ++k) {
    std::string name = "shape" + std::to_string(k + 1);
    std::string icon = "system\\object\\" + name + ".gif";
    gallery.AddEntry(1, ("Shape " + std::to_string(k + 1)).c_str(), ("scenes\\" + name + ".scx").c_str(),
                     icon.c_str(), "test");
    WriteThumbnail(AppPath(app.path(), icon), colours[k]);
  }
  // The copy may bring its own gallery file; removing it leaves only the one written next for the
  // viewer to read.
  std::filesystem::remove(AppPath(app.path(), "System\\Object.cfg"));
  ASSERT_TRUE(gallery.Write((app.str() + "\\System\\Object.cfg").c_str()));

  testsupport::XvfbServer server("640x480x24");
  ASSERT_TRUE(server.running());
  std::string ready = (app.path() / "ready").string(), quit = (app.path() / "quit").string();
  // The viewer must run on the virtual display, so it gets the server's environment instead of the
  // test's own.
  ChildProgram view({GALLERY_BROWSER_VIEW, app.str(), ready, quit}, server.Environment(app.str()));
  ASSERT_TRUE(view.started());
  ASSERT_TRUE(testsupport::WaitFor([&] { return access(ready.c_str(), F_OK) == 0; }, 20));
  std::string picture = "gallery_browser_xvfb.png";
  unsigned red = 0, thumbnail = 0, face = 0;
  // The ready file does not promise that everything is already on the screen, so captures are
  // repeated for up to 20 seconds until the frame and the disc have their colours. A capture that
  // fails or cannot be read counts as not yet.
  bool shown = testsupport::WaitFor(
      [&] {
        if (!server.Capture(picture)) return false;
        imaging::Image* shot = imaging::ReadImage(picture.c_str());
        if (!shot) return false;
        unsigned char rgb[3];
        // Slot 2 at (68, 50) of the browser at (20, 20): its red selection frame and its disc.
        imaging::ExportPixels(shot, 20 + 68, 20 + 50 + 20, 1, 1, "RGB", rgb);
        red = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        // The middle of the second thumbnail: 20 + 68 + 25 = 113 across and 20 + 50 + 25 = 95
        // down.
        imaging::ExportPixels(shot, 20 + 68 + 25, 20 + 50 + 25, 1, 1, "RGB", rgb);
        thumbnail = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        // Two pixels in from the left and four above the bottom edge of the 232 high window, where
        // no thumbnail covers the face. Its colour is checked afterwards and does not prolong the
        // wait.
        imaging::ExportPixels(shot, 20 + 2, 20 + 228, 1, 1, "RGB", rgb);
        face = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
        imaging::DestroyImages(shot);
        return red == 0xFF0000 && thumbnail == 0x40C040;
      },
      20);
  // Written whether or not the picture was right, so the viewer can end by itself and its exit
  // code can be checked. The colours are compared last, for the same reason.
  std::ofstream(quit) << "quit\n";
  EXPECT_EQ(view.Finish(15), 0);
  EXPECT_TRUE(shown) << "see " << picture;
  EXPECT_EQ(red, 0xFF0000u) << "the selected slot's frame";
  EXPECT_EQ(thumbnail, 0x40C040u) << "the second thumbnail";
  EXPECT_EQ(face, 0x2B2F36u) << "the browser's face";
}

}  // namespace
