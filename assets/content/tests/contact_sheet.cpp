// Contact sheets of the shipped icons, one picture per gallery page (and one of the picture
// frames), written under the build folder for a person to look at: still icons in rows of
// eight, animated ones one per row with six of their frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content_fixture.h"
#include "imaging/image.h"
#include "platform/profile.h"

namespace {

// kGap is used twice: as the margin at the left and top edges and as the space between
// neighbouring cells.
constexpr int kGap = 4, kFramesShown = 6, kColumns = 8;

struct Sheet {
  int width, height;
  std::vector<uint8_t> bgra;
  // Starts as an opaque light grey ground, so cells without an icon stay visible as blank squares.
  Sheet(int w, int h) : width(w), height(h), bgra(static_cast<size_t>(w) * h * 4, 0) {
    for (size_t i = 0; i < bgra.size(); i += 4) bgra[i] = bgra[i + 1] = bgra[i + 2] = 235, bgra[i + 3] = 255;
  }
  // Copies all four channels without blending, so transparent pixels replace the grey ground.
  // Clipping covers the right and bottom edges only; x and y must not be negative.
  void Put(const contenttest::Frame& f, int x, int y) {
    for (int row = 0; row < f.height && y + row < height; ++row)
      for (int col = 0; col < f.width && x + col < width; ++col)
        std::copy_n(&f.bgra[(static_cast<size_t>(row) * f.width + col) * 4], 4, &bgra[(static_cast<size_t>(y + row) * width + x + col) * 4]);
  }
  // The picture is doubled on both sides before it is written. Each step runs only if the one
  // before it succeeded, and both images are released whatever the outcome.
  bool Write(const std::string& path) const {
    imaging::Image* image = imaging::CreateImage(width, height, "BGRA", bgra.data());
    imaging::Image* zoomed = image ? imaging::ScaleImage(image, width * 2, height * 2) : nullptr;
    const bool written = zoomed && imaging::WriteImage(zoomed, path.c_str());
    imaging::DestroyImages(zoomed);
    imaging::DestroyImages(image);
    return written;
  }
};

// The result tells only whether the sheet was written. An unreadable icon leaves its cell blank
// and does not make the call fail.
bool MakeSheet(const std::vector<std::string>& icons, bool animated, int iconWidth, const std::string& path) {
  std::vector<std::vector<contenttest::Frame>> all;
  for (const std::string& icon : icons) all.push_back(contenttest::ReadFrames(icon));
  const int cell = iconWidth + kGap, rowHeight = 50 + kGap;
  const int columns = animated ? kFramesShown : kColumns;
  // Still icons round up to whole rows: 9 icons give (9 + 7) / 8 = 2. An empty list gives 0, which
  // the sheet size raises to one row.
  const int rows = animated ? static_cast<int>(all.size()) : static_cast<int>((all.size() + kColumns - 1) / kColumns);
  Sheet sheet(columns * cell + kGap, std::max(rows, 1) * rowHeight + kGap);
  for (size_t i = 0; i < all.size(); ++i) {
    const auto& frames = all[i];
    if (frames.empty()) continue;
    if (animated) {
      for (int k = 0; k < kFramesShown; ++k) {
        // Spreads the six picks from the first frame to the last: 30 frames give 0, 5, 11, 17, 23
        // and 29. Short animations repeat frames, so 3 frames give 0, 0, 0, 1, 1, 2.
        const size_t f = frames.size() == 1 ? 0 : static_cast<size_t>(k) * (frames.size() - 1) / (kFramesShown - 1);
        sheet.Put(frames[f], kGap + k * cell, kGap + static_cast<int>(i) * rowHeight);
      }
    } else {
      sheet.Put(frames[0], kGap + static_cast<int>(i % kColumns) * cell, kGap + static_cast<int>(i / kColumns) * rowHeight);
    }
  }
  return sheet.Write(path);
}

TEST(ContactSheets, OnePicturePerPageUnderTheBuildFolder) {
  const std::filesystem::path folder = LUMORA_SHEET_DIR;
  std::filesystem::create_directories(folder);
  for (int page = 1; page <= 8; ++page) {
    const auto& gallery = contenttest::Page(page);
    std::vector<std::string> icons;
    for (const auto& group : gallery.groups)
      for (const auto& item : group.items) icons.push_back(item.icon);
    const std::string path = (folder / ("page" + std::to_string(page) + ".png")).string();
    EXPECT_TRUE(MakeSheet(icons, page == 3 || page == 6, page == 3 ? 104 : 50, path)) << path;
  }
  std::vector<std::string> frames;
  const int total = static_cast<int>(GetPrivateProfileInt("FrameData", "TotalFrame", 0, ".\\q7l2.ini"));
  for (int k = 1; k <= total; ++k) {
    char text[256] = "";
    GetPrivateProfileString("FrameData", ("Frame" + std::to_string(k)).c_str(), "", text, sizeof text, ".\\q7l2.ini");
    const std::string frame = text;
    // Keeps what follows the first backslash. Without one, find returns npos, and npos + 1 wraps
    // to 0, which keeps the whole text.
    frames.push_back(frame.substr(frame.find('\\') + 1));
  }
  EXPECT_TRUE(MakeSheet(frames, false, 50, (folder / "frames.png").string()));
}

}  // namespace
