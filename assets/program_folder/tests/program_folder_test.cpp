// The assembled program folder: this build's files with their geometry, cursors, tips, help,
// folders and galleries, read the way the studio reads them.
#include <gtest/gtest.h>
#include <imaging/image.h>
#include <platform/win32.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "resources/string_ids.h"
#include "testsupport/headless_session.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
// Runs during static initialisation, so the headless session is chosen before any test calls a
// window or cursor function.
const bool kHeadless = testsupport::UseHeadlessSession();
const std::string kApp = LUMORA_APP_DIR;

// Lets unique_ptr release an image list, so a failed assertion that leaves a test early does not
// leak it.
struct ImageList {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using Picture = std::unique_ptr<imaging::Image, ImageList>;

Picture Read(const std::string& relative) { return Picture(imaging::ReadImage((kApp + "/" + relative).c_str())); }

// Packs the colour as 0xRRGGBB: red 255, green 0, blue 128 gives 0xFF0080.
unsigned Pixel(const Picture& p, int x, int y) {
  unsigned char rgb[3] = {};
  imaging::ExportPixels(p.get(), x, y, 1, 1, "RGB", rgb);
  return rgb[0] << 16 | rgb[1] << 8 | rgb[2];
}

TEST(ProgramFolder, PicturesHaveTheGeometryTheirReadersUse) {
  struct Size {
    const char* file;
    int minWidth, minHeight;
  } const sizes[] = {
      {"System/ThumbMatBk.bmp", 50, 50}, {"System/ThumbObjBk.bmp", 50, 50}, {"System/Coordinate.gif", 70, 175},
      {"System/Line.gif", 239, 121},     {"System/Text_type.gif", 1, 1},    {"map/bump01.bmp", 2, 2},
      {"CntData/Mpp.bmp", 331, 24},      {"CntData/Mpp_r.bmp", 19, 94},     {"Tips/header.gif", 1, 1},
  };
  // The sizes are minimums. Those of Coordinate.gif and Line.gif follow from the layouts sampled
  // below: 2 x 35 by 5 x 35, and a height of 1 + 8 x 15 = 121.
  for (const Size& s : sizes) {
    Picture p = Read(s.file);
    ASSERT_TRUE(p) << s.file << ": " << imaging::LastError();
    EXPECT_GE(imaging::Columns(p.get()), s.minWidth) << s.file;
    EXPECT_GE(imaging::Rows(p.get()), s.minHeight) << s.file;
  }
  // The browsers take their thumbnail frame colour from the top-left pixel: a frame round the
  // picture, not a stray pixel.
  Picture obj = Read("System/ThumbObjBk.bmp");
  unsigned frame = Pixel(obj, 0, 0);
  // Samples the other three corners and the middle of the top edge. The centre must then differ,
  // or a picture of one flat colour would pass.
  for (auto [x, y] : {std::pair{49, 0}, {0, 49}, {49, 49}, {25, 0}}) EXPECT_EQ(Pixel(obj, x, y), frame);
  EXPECT_NE(Pixel(obj, 25, 25), frame);
  // Texture coordinate items: rows of 35 at y 35k, the selected look at x 35 differs.
  Picture coordinate = Read("System/Coordinate.gif");
  // Samples two pixels inside each item, so for k = 4 it compares (2, 142) with (37, 142).
  for (int k = 0; k < 5; ++k) EXPECT_NE(Pixel(coordinate, 2, 35 * k + 2), Pixel(coordinate, 37, 35 * k + 2)) << k;
  // Line widths 1-8: row k (118 x 15 at y 1 + 15k) holds a line k + 1 pixels thick.
  Picture line = Read("System/Line.gif");
  for (int k = 0; k < 8; ++k) {
    unsigned ground = Pixel(line, 3, 1 + 15 * k);
    int thick = 0;
    // Walks down one pixel column through the row and counts what differs from the ground colour.
    // Row 2 covers y 31 to 45 and must give 3.
    for (int y = 0; y < 15; ++y) thick += Pixel(line, 60, 1 + 15 * k + y) != ground;
    EXPECT_EQ(thick, k + 1) << "row " << k;
    EXPECT_NE(Pixel(line, 123, 1 + 15 * k), ground) << "selected row " << k;
  }
  // The default bump map: grey, sides powers of two (the texture kit binds only those).
  Picture bump = Read("map/bump01.bmp");
  // A power of two has no bit in common with the number below it: 128 & 127 is 0.
  for (int side : {imaging::Columns(bump.get()), imaging::Rows(bump.get())}) EXPECT_EQ(side & (side - 1), 0) << side;
  // Scatters 64 samples over the picture instead of reading every pixel: i = 20 gives x = 140 %
  // 128 = 12 and y = 260 % 128 = 4.
  for (int i = 0; i < 64; ++i) {
    unsigned c = Pixel(bump, i * 7 % 128, i * 13 % 128);
    EXPECT_TRUE((c >> 16) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF)) << std::hex << c;
  }
}

TEST(ProgramFolder, SkinsAndTheResourceLibraryAreInPlace) {
  for (const char* file : {"Q7LStudioRes.so", "CntData/Effect2.cnt", "CntData/Effect2.bmp", "CntData/Mpp.cnt",
                           "CntData/Mpp.bmp", "CntData/Mpp_r.bmp", "CntData/Gallery.cnt", "CntData/TG.cnt"})
    EXPECT_TRUE(fs::is_regular_file(kApp + "/" + file)) << file;
}

TEST(ProgramFolder, CursorsLoadWithTheirHotSpots) {
  struct Cursor {
    const char* file;
    int hotX, hotY;
    bool pointsAtIt;  // the hot spot lies on the cursor's own ink (all but the busy cursor)
  } const cursors[] = {{"HNWSE.CUR", 16, 16, true},    {"2Drotate.cur", 16, 16, true}, {"3Drotate.cur", 16, 16, true},
                       {"move.cur", 16, 16, true},     {"scale.cur", 16, 16, true},    {"o_move.cur", 16, 16, true},
                       {"o_rotate.cur", 16, 16, true}, {"o_scale.cur", 16, 16, true},  {"COLOR.CUR", 1, 30, true},
                       {"Crop.CUR", 16, 16, true},     {"light.CUR", 16, 16, true},    {"HOURGLAS.ANI", 16, 16, false}};
  for (const Cursor& c : cursors) {
    SCOPED_TRACE(c.file);
    // As the studio names them, from the program folder.
    HCURSOR cursor = LoadCursorFromFile((kApp + "\\system\\" + c.file).c_str());
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    // fIcon is false for a cursor; only then are the hot spot fields the ones stored in the file.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(static_cast<int>(info.xHotspot), c.hotX);
    EXPECT_EQ(static_cast<int>(info.yHotspot), c.hotY);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    if (c.pointsAtIt) {
      // In the mask a 0 bit means that the cursor draws there and a 1 bit lets the screen through.
      // A point outside the bitmap reads as CLR_INVALID, which is not 0 after masking and fails
      // too.
      EXPECT_EQ(GetPixel(dc, c.hotX, c.hotY) & 0xFFFFFF, 0u) << "transparent at the hot spot";
    }
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected.
    // GetIconInfo made both bitmaps for the caller, who must delete them; a monochrome cursor has
    // no colour bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyCursor(cursor);
  }
}

// Draws one step of the cursor on white and returns its 32 x 32 pixels row by row, so that two
// steps can be compared as vectors.
std::vector<COLORREF> DrawStep(HCURSOR cursor, UINT step) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen context on purpose: a fresh memory context holds a monochrome bitmap, and
  // a bitmap compatible with it would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 32, 32};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawIconEx(dc, 0, 0, cursor, 32, 32, step, nullptr, DI_NORMAL);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

TEST(ProgramFolder, TheBusyCursorIsAnimated) {
  HCURSOR busy = LoadCursorFromFile((kApp + "\\System\\HOURGLAS.ANI").c_str());
  ASSERT_NE(busy, nullptr);
  // Equal pictures collapse in the set, so a size of 8 proves that all eight steps look different.
  std::set<std::vector<COLORREF>> frames;
  for (UINT step = 0; step < 8; ++step) frames.insert(DrawStep(busy, step));
  EXPECT_EQ(frames.size(), 8u);
  DestroyCursor(busy);
}

// Read as the tips dialog reads the file: TXT_LIMIT, TOTAL and the pictures relative to Tips.
TEST(ProgramFolder, TipsReadAsTheTipsDialogReadsThem) {
  std::string tips = kApp + "\\Tips", file = tips + "\\TipsOfDay.ini";
  UINT limit = GetPrivateProfileInt("DATA_INI", "TXT_LIMIT", 0, file.c_str());
  UINT total = GetPrivateProfileInt("DATA_INI", "TOTAL", 0, file.c_str());
  ASSERT_GT(limit, 0u);
  ASSERT_GT(total, 0u);
  char image[256] = "";
  GetPrivateProfileString("DATA_INI", "IMG", "", image, sizeof image, file.c_str());
  EXPECT_TRUE(Picture(imaging::ReadImage((tips + "\\" + image).c_str()))) << "header " << image;
  // One more than the limit leaves room for the terminating zero.
  std::vector<char> text(limit + 1);
  for (UINT k = 0; k < total; ++k) {
    std::string section = "DATA" + std::to_string(k);
    SCOPED_TRACE(section);
    DWORD length = GetPrivateProfileString(section.c_str(), "TXT", "", text.data(), limit + 1, file.c_str());
    EXPECT_GT(length, 20u) << "a real tip";
    // A text that does not fit is cut to the buffer size less one, which is exactly limit. A
    // shorter length therefore proves that the tip came through whole.
    EXPECT_LT(length, limit) << "cut by the text buffer";
    GetPrivateProfileString(section.c_str(), "IMG", "", image, sizeof image, file.c_str());
    EXPECT_TRUE(Picture(imaging::ReadImage((tips + "\\" + image).c_str()))) << image;
  }
  // Sections run from DATA0 to DATA(total - 1), so this one must be absent. The default -1 comes
  // back only when the key is missing; an ordinary tip, not being a number, would read as 0.
  EXPECT_EQ(GetPrivateProfileInt(("DATA" + std::to_string(total)).c_str(), "TXT", -1, file.c_str()), -1)
      << "more sections than TOTAL";
}

// Stands a small shell script in for the program that opens pages. The script writes the address
// it was given to a record file, and Opened reads it back, so the tests see what would have been
// shown without starting a browser.
class HelpPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test for skins and resources looks for Q7LStudioRes.so, while this load asks for the
    // .dll name and leaves the platform layer to match the two.
    library_ = LoadLibrary((kApp + "/Q7LStudioRes.dll").c_str());
    ASSERT_NE(library_, nullptr);
    record_ = (dir_ / "opened").string();
    std::string opener = (dir_ / "opener.sh").string();
    // The script writes to a .part file and renames it, so Opened never finds a half-written
    // record. The stream is a temporary that closes at the end of the statement, so the script is
    // complete before it can run.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record_ << ".part' && mv '" << record_ << ".part' '"
                          << record_ << "'\n";
    chmod(opener.c_str(), 0755);
    setenv("LUMORA_OPENER", opener.c_str(), 1);
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    // Stored before the change of folder, so TearDown can go back. It stays empty if the set-up
    // stopped earlier, and TearDown then leaves the folder alone.
    cwd_ = cwd;
    ASSERT_EQ(chdir(kApp.c_str()), 0) << "the studio runs in its program folder";
  }
  void TearDown() override {
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    unsetenv("LUMORA_OPENER");
    if (library_) FreeLibrary(library_);
  }
  std::string Text(int id) {
    char buffer[256] = "";
    LoadString(library_, id, buffer, sizeof buffer);
    return buffer;
  }
  // What the opener was given, once it has run.
  std::string Opened() {
    // The script runs as a separate process, so its record may appear later. After ten seconds
    // without one the result is an empty string, which fails the callers' checks.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record_) && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    std::ifstream in(record_);
    std::stringstream text;
    text << in.rdbuf();
    // Removed so that the next call waits for a new record and does not return this one again.
    fs::remove(record_);
    return text.str();
  }

  HMODULE library_ = nullptr;
  testsupport::TempDir dir_;
  std::string record_, cwd_;
};

TEST_F(HelpPages, HelpTopicAndLocalAddressesReachExistingPages) {
  // The form "file::/topic" names one page inside the help file; the call further down passes the
  // file alone and must land on index.htm.
  std::string request = Text(resources::IDS_HELP_FILE) + "::/" + Text(resources::IDS_HELP_TOPIC);
  HtmlHelp(nullptr, request.c_str(), HH_DISPLAY_TOPIC, 0);
  std::string page = Opened();
  EXPECT_TRUE(fs::is_regular_file(page)) << request << " opened '" << page << "'";
  EXPECT_EQ(fs::path(page).filename().string(), Text(resources::IDS_HELP_TOPIC));
  HtmlHelp(nullptr, Text(resources::IDS_HELP_FILE).c_str(), HH_DISPLAY_TOPIC, 0);
  EXPECT_EQ(fs::path(Opened()).filename().string(), "index.htm") << "help contents";
  for (int id : {resources::IDS_ADDRESS_PRODUCT, resources::IDS_ADDRESS_QUESTIONS}) {
    std::string address = Text(id);
    auto result = reinterpret_cast<uintptr_t>(ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32; smaller ones are error codes.
    EXPECT_GT(result, 32u) << address;
    EXPECT_TRUE(fs::is_regular_file(Opened())) << address;
  }
}

TEST(ProgramFolder, FoldersExistOncePerNameWhateverTheSpelling) {
  for (const char* folder :
       {"Project/Usr", "System/Project/Usr", "Scenes/Usr", "System/Object/Usr", "Material/Usr", "System/Material/Usr",
        "Background/Usr", "System/Background/Usr", "Light/Usr", "System/Light/Usr", "System/Frame2Bk",
        "System/PackTemp", "System/UnPackTemp", "Project/Custom", "System/estimate", "System/WebTemp", "CntData/Frame",
        "CntData/EffectPage", "CntData/Pakvu", "map", "textanim", "Tips", "WebProject", "help"})
    EXPECT_TRUE(fs::is_directory(kApp + "/" + folder)) << folder;
  // The studio spells some names two ways (System\material, map and Map): the layer resolves
  // names without case, so two entries differing only in case would hide one of them.
  for (const auto& entry : fs::recursive_directory_iterator(kApp)) {
    if (!entry.is_directory()) continue;
    std::map<std::string, std::string> seen;
    for (const auto& child : fs::directory_iterator(entry.path())) {
      std::string name = child.path().filename().string(), lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
      // emplace leaves an existing entry in place and returns it, so on a clash at->second is the
      // spelling met first: "map" and "Map" share the key "map".
      auto [at, fresh] = seen.emplace(lower, name);
      EXPECT_TRUE(fresh) << entry.path() << ": '" << name << "' and '" << at->second << "'";
    }
  }
}

}  // namespace
