#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "gdi_test_util.h"
#include "gdi/icon.h"
#include "platform/gdi.h"
#include "testsupport/child_run.h"
#include "testsupport/temp_dir.h"

using gditest::Canvas;

namespace {

void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }

// A 4 x 4 cursor image: 24-bit colours (red on the left half, blue on the right), the AND
// mask transparent in the top row.
std::string CursorImage(uint32_t color) {
  std::string image;
  Put32(image, 40);
  Put32(image, 4);
  Put32(image, 8);  // colours and mask
  Put16(image, 1);
  Put16(image, 24);
  for (int i = 0; i < 6; ++i) Put32(image, 0);
  for (int row = 0; row < 4; ++row)
    for (int x = 0; x < 4; ++x) {
      uint32_t c = x < 2 ? color : 0x0000FF;
      image += static_cast<char>(c & 0xFF);
      image += static_cast<char>((c >> 8) & 0xFF);
      image += static_cast<char>((c >> 16) & 0xFF);
    }
  for (int row = 0; row < 4; ++row) {  // bottom-up: the last mask row is the top picture row
    Put32(image, row == 3 ? 0xF0 : 0);
  }
  return image;
}

std::string CurFile(uint32_t color, int hotX, int hotY) {
  std::string image = CursorImage(color);
  std::string file;
  Put16(file, 0);
  Put16(file, 2);
  Put16(file, 1);
  file += static_cast<char>(4);
  file += static_cast<char>(4);
  file += std::string(2, '\0');
  Put16(file, static_cast<uint16_t>(hotX));
  Put16(file, static_cast<uint16_t>(hotY));
  Put32(file, static_cast<uint32_t>(image.size()));
  Put32(file, 22);
  return file + image;
}

std::string Chunk(const char* id, const std::string& body) {
  std::string c(id, 4);
  Put32(c, static_cast<uint32_t>(body.size()));
  c += body;
  if (body.size() % 2) c += '\0';
  return c;
}

std::string AniFile() {
  std::string header;
  for (uint32_t v : {36u, 2u, 3u, 0u, 0u, 0u, 0u, 10u, 1u}) Put32(header, v);
  std::string rates, seq;
  for (uint32_t v : {6u, 12u, 30u}) Put32(rates, v);
  for (uint32_t v : {0u, 1u, 0u}) Put32(seq, v);
  std::string frames = "fram" + Chunk("icon", CurFile(0xFF0000, 1, 2)) + Chunk("icon", CurFile(0x00FF00, 1, 2));
  std::string body = "ACON" + Chunk("anih", header) + Chunk("rate", rates) + Chunk("seq ", seq) + Chunk("LIST", frames);
  std::string file = "RIFF";
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

TEST(Cursor, LoadsCurFilesWithHotspotAndMask) {
  testsupport::TempDir dir;
  auto path = dir.write("Pen.cur", CurFile(0xFF0000, 3, 1));
  HCURSOR cursor = LoadCursorFromFile(path.c_str());
  ASSERT_NE(cursor, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 1u);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);

  Canvas canvas(4, 4, RGB(0, 200, 0));
  ASSERT_TRUE(DrawIcon(canvas.dc(), 0, 0, cursor));
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 200, 0) ^ RGB(255, 0, 0));  // mask 1: XOR over the screen
  EXPECT_EQ(canvas.at(0, 1), RGB(255, 0, 0));                  // mask 0: the colour
  EXPECT_EQ(canvas.at(3, 1), RGB(0, 0, 255));

  platform::gdi::CursorImage image;
  ASSERT_TRUE(platform::gdi::CursorImageAt(cursor, 0, image));
  EXPECT_EQ(image.hotspot.x, 3);
  EXPECT_EQ(image.pixels[4], 0xFFFF0000u);  // opaque red, second row

  EXPECT_EQ(SetCursor(cursor), nullptr);
  EXPECT_EQ(GetCursor(), cursor);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_EQ(GetCursor(), nullptr);
}

TEST(Cursor, AnimatedCursorsStepThroughTheirSequence) {
  testsupport::TempDir dir;
  auto path = dir.write("busy.ani", AniFile());
  HCURSOR cursor = LoadCursorFromFile(path.c_str());
  ASSERT_NE(cursor, nullptr);
  platform::gdi::CursorImage image;
  // Steps last 6, 12 and 30 jiffies (1/60 s): 0 ms frame 0, 150 ms frame 1, 400 ms frame 0 again.
  const std::pair<uint32_t, uint32_t> moments[] = {{0, 0xFFFF0000u}, {150, 0xFF00FF00u}, {400, 0xFFFF0000u}};
  for (auto [ms, pixel] : moments) {
    ASSERT_TRUE(platform::gdi::CursorImageAt(cursor, ms, image));
    EXPECT_EQ(image.pixels[4], pixel) << ms;
  }
  EXPECT_EQ(image.hotspot.y, 2);
  DestroyCursor(cursor);
}

TEST(Cursor, MalformedFilesGiveNull) {
  testsupport::TempDir dir;
  std::string cur = CurFile(0xFF0000, 0, 0), ani = AniFile();
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"icon type 3", cur.substr(0, 2) + std::string("\3\0", 2) + cur.substr(4)},
      {"image cut", cur.substr(0, cur.size() - 40)},
      {"image offset past end", cur.substr(0, 18) + std::string("\xFF\xFF\0\0", 4) + cur.substr(22)},
      {"ani without frames", ani.substr(0, 12) + Chunk("anih", std::string(36, '\0'))},
      {"ani cut", ani.substr(0, ani.size() / 2)},
  };
  for (const auto& [name, bytes] : cases) {
    auto path = dir.write("bad.cur", bytes);
    HCURSOR cursor = LoadCursorFromFile(path.c_str());
    EXPECT_EQ(cursor, nullptr) << name;
    if (cursor) DestroyCursor(cursor);
  }
  std::mt19937 random(77);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = round % 2 ? ani : cur;
    for (int e = 0; e < 1 + static_cast<int>(random() % 4); ++e) {
      if (random() % 3 == 0) bytes.resize(random() % bytes.size() + 1);
      else bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    auto icon = round % 2 ? platform::gdi::ParseAniFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())
                          : platform::gdi::ParseIconFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (icon) EXPECT_FALSE(icon->frames.empty());
  }
}

// Files that once overflowed the stack or zero-filled a gigabyte: each is refused, in a child
// process so that a crash or the memory it took shows without taking the tests down.
TEST(Cursor, HostileFilesAreRefusedCheaply) {
  testsupport::TempDir dir;
  std::string nested = "ACON";  // 10,000 LIST chunks, each inside the one before
  for (int level = 0; level < 10000; ++level) {
    nested += "LIST";
    Put32(nested, static_cast<uint32_t>(4 + 12 * (10000 - level - 1)));
    nested += "fram";
  }
  std::string ani = "RIFF";
  Put32(ani, static_cast<uint32_t>(nested.size()));
  ani += nested;

  // A .cur or .ico whose one image is an RLE8 DIB claiming side x side, holding two bytes of
  // data: beyond what the format allows, so refused before anything is decoded.
  auto rleFile = [](uint16_t type, uint32_t side) {
    std::string dib;
    Put32(dib, 40);
    Put32(dib, side);
    Put32(dib, 2 * side);
    Put16(dib, 1);
    Put16(dib, 8);
    for (uint32_t v : {uint32_t{BI_RLE8}, 0u, 0u, 0u, 1u, 0u}) Put32(dib, v);
    Put32(dib, 0x00FF0000);
    dib += std::string("\0\0", 2);
    std::string file;
    for (uint16_t v : {uint16_t{0}, type, uint16_t{1}}) Put16(file, v);
    file += std::string(4, '\0');
    Put16(file, 0);
    Put16(file, 0);
    Put32(file, static_cast<uint32_t>(dib.size()));
    Put32(file, 22);
    return file + dib;
  };
  std::string cur = rleFile(2, 16384);
  ASSERT_EQ(cur.size(), 68u);

  const std::pair<const char*, std::string> hostile[] = {
      {"nested.ani", ani}, {"huge-rle.cur", cur}, {"large-rle.ico", rleFile(1, 4096)}, {"wide.ico", rleFile(1, 257)}};
  for (const auto& [name, bytes] : hostile) {
    auto path = dir.write(name, bytes);
    auto run = testsupport::RunInChild([&] { return LoadCursorFromFile(path.c_str()) == nullptr ? 0 : 1; });
    EXPECT_TRUE(run.exited) << name << ": crashed";
    EXPECT_EQ(run.exitCode, 0) << name << ": accepted";
    EXPECT_LT(run.peakGrowthKb, 64 * 1024) << name;
  }
}

TEST(Cursor, StandardCursorsAndIcons) {
  for (LPCSTR id : {IDC_ARROW, IDC_HAND, IDC_IBEAM, IDC_WAIT, IDC_SIZEALL, IDC_CROSS, IDC_SIZEWE, IDC_SIZENS, IDC_NO}) {
    HCURSOR cursor = LoadCursor(nullptr, id);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursor(nullptr, id), cursor);  // shared
    platform::gdi::CursorImage image;
    ASSERT_TRUE(platform::gdi::CursorImageAt(cursor, 0, image));
    int opaque = 0;
    for (uint32_t p : image.pixels) opaque += (p >> 24) != 0;
    EXPECT_GT(opaque, 10);
    EXPECT_TRUE(DestroyCursor(cursor));  // shared images survive
    EXPECT_EQ(LoadCursor(nullptr, id), cursor);
  }
  HICON app = LoadIcon(nullptr, IDI_APPLICATION);
  ASSERT_NE(app, nullptr);
  Canvas canvas(32, 32, RGB(9, 9, 9));
  EXPECT_TRUE(DrawIconEx(canvas.dc(), 0, 0, app, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.at(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(canvas.at(16, 20), RGB(255, 255, 255));
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(Cursor, IconsFromBitmapsRoundTrip) {
  HBITMAP mask = CreateBitmap(2, 2, 1, 1, std::string("\x80\0\0\0", 4).data());  // (0,0) transparent
  Canvas colour(2, 2, RGB(10, 20, 30));
  ICONINFO info{FALSE, 1, 1, mask, colour.bitmap()};
  HCURSOR cursor = CreateIconIndirect(&info);
  ASSERT_NE(cursor, nullptr);
  ICONINFO back;
  ASSERT_TRUE(GetIconInfo(cursor, &back));
  EXPECT_EQ(back.xHotspot, 1u);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, back.hbmMask);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  SelectObject(dc, back.hbmColor);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(10, 20, 30));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(back.hbmMask);
  DeleteObject(back.hbmColor);
  EXPECT_FALSE(DeleteObject(cursor));  // cursors go through DestroyCursor
  EXPECT_TRUE(DestroyCursor(cursor));
  DeleteObject(mask);
}

}  // namespace
