#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "testsupport/child_run.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr int kW = 5, kH = 3;  // odd width: every row needs padding

struct Kind {
  const char* name;
  DWORD headerSize;  // 12 core, 40 info, 108 V4, 124 V5
  int bitCount;
  DWORD compression;
  bool topDown;
};

// The colour the test picture has at (x, y) for a kind: palette entries for indexed kinds.
RGBQUAD PaletteEntry(int i) { return {static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0}; }
int IndexAt(const Kind& k, int x, int y) { return (x + y * kW) % (1 << std::min(k.bitCount, 4)); }

// The 8-bit channel values the picture uses, stored in 5 (or 6) bits and read back: worked by
// hand as round(q * 255 / 31) with q = v >> 3 (round(q * 255 / 63), q = v >> 2, for six bits).
struct Expansion {
  int input, fromFive, fromSix;
};
constexpr Expansion kExpansions[] = {
    {0, 0, 0},       {8, 8, 8},       {24, 25, 24},    {40, 41, 40},    {48, 49, 49},
    {72, 74, 73},    {78, 74, 77},    {80, 82, 81},    {96, 99, 97},    {120, 123, 121},
    {144, 148, 146}, {148, 148, 150}, {160, 165, 162},
};
int Expanded16(int v, bool six) {
  for (const Expansion& e : kExpansions)
    if (e.input == v) return six ? e.fromSix : e.fromFive;
  ADD_FAILURE() << "no hand value for " << v;
  return -1;
}

COLORREF Expected(const Kind& k, int x, int y) {
  if (k.bitCount <= 8) {
    RGBQUAD q = PaletteEntry(IndexAt(k, x, y));
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  int r = x * 40, g = y * 70 + 8, b = (x + y) * 24;
  if (k.bitCount == 16) {  // five bits (six for green in 5-6-5), read back to the nearest of 0..255
    bool sixGreen = k.compression == BI_BITFIELDS;
    return RGB(Expanded16(r, false), Expanded16(g, sixGreen), Expanded16(b, false));
  }
  return RGB(r, g, b);
}

void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }

std::string PixelBits(const Kind& k) {
  std::string bits;
  if (k.compression == BI_RLE8 || k.compression == BI_RLE4) {
    for (int row = 0; row < kH; ++row) {
      int y = kH - 1 - row;  // bottom-up
      // One encoded run of the first two pixels (equal index) and an absolute run for the rest.
      int a = IndexAt(k, 0, y), b = IndexAt(k, 1, y);
      bits += static_cast<char>(1);
      bits += static_cast<char>(k.bitCount == 4 ? (a << 4) : a);
      bits += static_cast<char>(1);
      bits += static_cast<char>(k.bitCount == 4 ? (b << 4) : b);
      bits += static_cast<char>(0);
      bits += static_cast<char>(kW - 2);
      std::string literal;
      for (int x = 2; x < kW; ++x) {
        if (k.bitCount == 8) literal += static_cast<char>(IndexAt(k, x, y));
        else if ((x - 2) % 2 == 0) literal += static_cast<char>(IndexAt(k, x, y) << 4);
        else literal.back() = static_cast<char>(literal.back() | IndexAt(k, x, y));
      }
      if (literal.size() % 2) literal += '\0';
      bits += literal;
      bits += std::string("\0\0", 2);  // end of line
    }
    bits += std::string("\0\1", 2);  // end of bitmap
    return bits;
  }
  size_t stride = ((kW * k.bitCount + 31) / 32) * 4;
  for (int row = 0; row < kH; ++row) {
    int y = k.topDown ? row : kH - 1 - row;
    std::string line(stride, '\0');
    for (int x = 0; x < kW; ++x) {
      COLORREF c = Expected(k, x, y);
      int r = x * 40, g = y * 70 + 8, b = (x + y) * 24;
      switch (k.bitCount) {
        case 1: line[x / 8] |= static_cast<char>(IndexAt(k, x, y) << (7 - x % 8)); break;
        case 4: line[x / 2] |= static_cast<char>(IndexAt(k, x, y) << (x % 2 ? 0 : 4)); break;
        case 8: line[x] = static_cast<char>(IndexAt(k, x, y)); break;
        case 16: {
          uint16_t v = k.compression == BI_BITFIELDS ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                                     : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
          std::memcpy(&line[2 * x], &v, 2);
          break;
        }
        case 24:
          line[3 * x] = static_cast<char>(GetBValue(c));
          line[3 * x + 1] = static_cast<char>(GetGValue(c));
          line[3 * x + 2] = static_cast<char>(GetRValue(c));
          break;
        case 32: {
          uint32_t v = k.compression == BI_BITFIELDS ? (uint32_t(b) << 24) | (uint32_t(g) << 16) | (uint32_t(r) << 8)
                                                     : (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
          std::memcpy(&line[4 * x], &v, 4);
          break;
        }
      }
    }
    bits += line;
  }
  return bits;
}

std::string MakeBmp(const Kind& k) {
  std::string info;
  size_t entries = k.bitCount <= 8 ? (1u << k.bitCount) : 0;
  if (k.headerSize == 12) {
    Put32(info, 12);
    Put16(info, kW);
    Put16(info, kH);
    Put16(info, 1);
    Put16(info, static_cast<uint16_t>(k.bitCount));
  } else {
    Put32(info, k.headerSize);
    Put32(info, kW);
    Put32(info, static_cast<uint32_t>(k.topDown ? -kH : kH));
    Put16(info, 1);
    Put16(info, static_cast<uint16_t>(k.bitCount));
    Put32(info, k.compression);
    Put32(info, 0);
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<uint32_t>(entries));
    Put32(info, 0);
    // Masks: 5-6-5 for 16 bits; blue, green, red in the top three bytes for 32 bits.
    std::string masks;
    if (k.bitCount == 16) for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) Put32(masks, m);
    else for (uint32_t m : {0x0000FF00u, 0x00FF0000u, 0xFF000000u}) Put32(masks, m);
    if (k.headerSize > 40) {
      std::string extra = k.compression == BI_BITFIELDS ? masks : std::string(12, '\0');
      extra += std::string(k.headerSize - 40 - 12, '\0');
      info += extra;
    } else if (k.compression == BI_BITFIELDS) {
      info += masks;
    }
  }
  for (size_t i = 0; i < entries; ++i) {
    RGBQUAD q = PaletteEntry(static_cast<int>(i));
    info += static_cast<char>(q.rgbBlue);
    info += static_cast<char>(q.rgbGreen);
    info += static_cast<char>(q.rgbRed);
    if (k.headerSize != 12) info += '\0';
  }
  std::string bits = PixelBits(k);
  std::string file = "BM";
  Put32(file, static_cast<uint32_t>(14 + info.size() + bits.size()));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(14 + info.size()));
  return file + info + bits;
}

const Kind kKinds[] = {
    {"1-bit", 40, 1, BI_RGB, false},          {"4-bit", 40, 4, BI_RGB, false},
    {"8-bit", 40, 8, BI_RGB, false},          {"8-bit top-down", 40, 8, BI_RGB, true},
    {"RLE8", 40, 8, BI_RLE8, false},          {"RLE4", 40, 4, BI_RLE4, false},
    {"16-bit 5-5-5", 40, 16, BI_RGB, false},  {"16-bit 5-6-5 fields", 40, 16, BI_BITFIELDS, false},
    {"24-bit", 40, 24, BI_RGB, false},        {"24-bit top-down", 40, 24, BI_RGB, true},
    {"32-bit", 40, 32, BI_RGB, false},        {"32-bit fields", 40, 32, BI_BITFIELDS, false},
    {"core 8-bit", 12, 8, BI_RGB, false},     {"core 24-bit", 12, 24, BI_RGB, false},
    {"V4 32-bit fields", 108, 32, BI_BITFIELDS, false}, {"V5 24-bit", 124, 24, BI_RGB, false},
    {"V5 16-bit fields", 124, 16, BI_BITFIELDS, true},
};

HBITMAP Load(const testsupport::TempDir& dir, const std::string& bytes, UINT extraFlags = 0) {
  auto path = dir.write("image.bmp", bytes);
  return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | extraFlags));
}

// Every pixel of the bitmap is the test picture's colour for kind k.
void ExpectPicture(HBITMAP bitmap, const Kind& k) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(GetPixel(dc, x, y), Expected(k, x, y)) << k.name << " at " << x << "," << y;
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST(Bmp, ReadsEveryKind) {
  testsupport::TempDir dir;
  for (const Kind& k : kKinds) {
    for (UINT flags : {0u, static_cast<UINT>(LR_CREATEDIBSECTION)}) {
      HBITMAP bitmap = Load(dir, MakeBmp(k), flags);
      ASSERT_NE(bitmap, nullptr) << k.name;
      BITMAP bm;
      ASSERT_GT(GetObject(bitmap, sizeof bm, &bm), 0);
      EXPECT_EQ(bm.bmWidth, kW);
      EXPECT_EQ(bm.bmHeight, kH);
      EXPECT_EQ(bm.bmBits != nullptr, flags != 0) << k.name;
      ExpectPicture(bitmap, k);
      DeleteObject(bitmap);
    }
  }
}

// Files whose last stored row stops at its last pixel, without the padding to a whole
// word, still hold every pixel: they load, and nothing past the end is read.
TEST(Bmp, LastRowWithoutItsPaddingLoads) {
  testsupport::TempDir dir;
  for (const Kind& k : kKinds) {
    if (k.compression == BI_RLE8 || k.compression == BI_RLE4) continue;
    const size_t stride = ((kW * k.bitCount + 31) / 32) * 4, lastRow = (kW * k.bitCount + 7) / 8;
    const std::string full = MakeBmp(k);
    for (UINT flags : {0u, static_cast<UINT>(LR_CREATEDIBSECTION)}) {
      HBITMAP bitmap = Load(dir, full.substr(0, full.size() - (stride - lastRow)), flags);
      ASSERT_NE(bitmap, nullptr) << k.name;
      ExpectPicture(bitmap, k);
      DeleteObject(bitmap);
    }
  }
}

TEST(Bmp, HostileFilesGiveNull) {
  testsupport::TempDir dir;
  std::string good = MakeBmp(kKinds[8]);
  auto patched = [&](size_t offset, uint32_t value, int bytes = 4) {
    std::string s = good;
    std::memcpy(&s[offset], &value, bytes);
    return s;
  };
  std::string rle = MakeBmp(kKinds[4]);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"signature only", "BM"},
      {"wrong signature", patched(0, 0x4D43, 2)},
      {"header cut", good.substr(0, 30)},
      {"pixels cut", good.substr(0, good.size() - 5)},
      {"bits offset past end", patched(10, 0x7FFFFFFF)},
      {"zero width", patched(18, 0)},
      {"negative width", patched(18, 0xFFFFFFFF)},
      {"huge height", patched(22, 0x7FFFFFFF)},
      {"huge area", patched(18, 30000) .replace(22, 4, std::string("\x30\x75\0\0", 4))},
      {"zero height", patched(22, 0)},
      {"two planes", patched(26, 2, 2)},
      {"bit count 7", patched(28, 7, 2)},
      {"unknown compression", patched(30, 9)},
      {"RLE on 24 bits", patched(30, BI_RLE8)},
      {"header size 20", patched(14, 20)},
      {"header size beyond file", patched(14, 0x1000)},
      {"RLE cut", rle.substr(0, rle.size() - 6)},
      {"RLE delta cut", rle.substr(0, 14 + 40 + 256 * 4) + std::string("\0\2", 2)},
      {"RLE absolute run cut", rle.substr(0, 14 + 40 + 256 * 4 + 6) + std::string("\x01", 1)},
      {"palette cut", MakeBmp(kKinds[2]).substr(0, 14 + 40 + 100)},
  };
  for (const Case& c : cases) {
    HBITMAP bitmap = Load(dir, c.bytes);
    EXPECT_EQ(bitmap, nullptr) << c.name;
    if (bitmap) DeleteObject(bitmap);
  }
  EXPECT_EQ(LoadImage(nullptr, (dir / "missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

// Headers claiming 16384 x 16384 over a few bytes of data: refused before any memory is
// spent on the size they claim (each in a child, whose peak memory is measured).
TEST(Bmp, HugeClaimsOverTinyFilesCostNoMemory) {
  testsupport::TempDir dir;
  auto header = [](uint16_t bitCount, DWORD compression, int height, std::string tail) {
    std::string info;
    Put32(info, 40);
    Put32(info, 16384);
    Put32(info, static_cast<uint32_t>(height));
    Put16(info, 1);
    Put16(info, bitCount);
    for (uint32_t v : {uint32_t{compression}, 0u, 0u, 0u, bitCount <= 8 ? 1u : 0u, 0u}) Put32(info, v);
    if (bitCount <= 8) Put32(info, 0x00FF0000);
    std::string file = "BM";
    Put32(file, static_cast<uint32_t>(14 + info.size() + tail.size()));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + info.size()));
    return file + info + tail;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"plain 32-bit", header(32, BI_RGB, 16384, std::string(6, '\x7F'))},
      {"RLE8 without an end", header(8, BI_RLE8, 16384, std::string("\x02\x00", 2))},
      // Whole run-length data, but a picture past the pixel cap of file images.
      {"RLE8 ending at once", header(8, BI_RLE8, 16384, std::string("\x00\x01", 2))},
  };
  for (const auto& [name, bytes] : cases) {
    ASSERT_LE(bytes.size(), 60u);
    auto path = dir.write("huge.bmp", bytes);
    auto run = testsupport::RunInChild([&] {
      return LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE) == nullptr ? 0 : 1;
    });
    EXPECT_TRUE(run.exited) << name;
    EXPECT_EQ(run.exitCode, 0) << name << ": accepted";
    EXPECT_LT(run.peakGrowthKb, 64 * 1024) << name;
  }
  // Run-length data that end early leave the rest of a picture within the cap transparent-black.
  HBITMAP small = Load(dir, header(8, BI_RLE8, 64, std::string("\x02\x00\x00\x01", 4)));
  ASSERT_NE(small, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, small);
  EXPECT_EQ(GetPixel(dc, 1, 63), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 63), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(small);
}

// Mutated files either load or give NULL; the sanitizers catch any read out of bounds.
TEST(Bmp, MutatedFilesNeverCrash) {
  testsupport::TempDir dir;
  std::mt19937 random(20240611);
  for (int round = 0; round < 600; ++round) {
    const Kind& k = kKinds[round % std::size(kKinds)];
    std::string bytes = MakeBmp(k);
    int edits = 1 + random() % 6;
    for (int e = 0; e < edits; ++e) {
      switch (random() % 4) {
        case 0: bytes[random() % bytes.size()] = static_cast<char>(random()); break;
        case 1:  // the headers
          if (bytes.size() > 14) bytes[14 + random() % std::min<size_t>(bytes.size() - 14, 60)] = static_cast<char>(random());
          break;
        case 2: bytes.resize(random() % bytes.size() + 1); break;
        case 3: bytes.insert(random() % bytes.size(), 1 + random() % 8, static_cast<char>(random())); break;
      }
    }
    HBITMAP bitmap = Load(dir, bytes, round % 2 ? LR_CREATEDIBSECTION : 0);
    if (bitmap) {
      BITMAP bm;
      ASSERT_GT(GetObject(bitmap, sizeof bm, &bm), 0);
      EXPECT_GT(bm.bmWidth, 0);
      DeleteObject(bitmap);
    }
  }
}

TEST(Dib, SectionsOfEveryDepthRoundTrip) {
  for (int bitCount : {1, 4, 8, 16, 24, 32}) {
    for (bool topDown : {false, true}) {
      std::vector<char> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
      auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
      info->bmiHeader = {sizeof(BITMAPINFOHEADER), 3, topDown ? -2 : 2, 1, static_cast<WORD>(bitCount), BI_RGB, 0, 0, 0, 0, 0};
      int last = (1 << std::min(bitCount, 8)) - 1;  // a grey ramp from black to white
      for (int i = 0; i <= last && bitCount <= 8; ++i) {
        BYTE v = static_cast<BYTE>(i * 255 / last);
        info->bmiColors[i] = {v, v, v, 0};
      }
      void* bits = nullptr;
      HBITMAP dib = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(dib, nullptr) << bitCount;
      DIBSECTION ds;
      ASSERT_EQ(GetObject(dib, sizeof ds, &ds), static_cast<int>(sizeof ds));
      EXPECT_EQ(ds.dsBm.bmWidthBytes % 4, 0);
      EXPECT_EQ(ds.dsBmih.biBitCount, bitCount);
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, dib);
      SetPixel(dc, 2, 0, RGB(255, 255, 255));  // white exists in every palette and depth
      EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255)) << bitCount;
      EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0));
      // The section's memory holds the pixel: the first memory row is the top one when top-down.
      const uint8_t* row = static_cast<const uint8_t*>(bits) + (topDown ? 0 : ds.dsBm.bmWidthBytes);
      int bit = 2 * bitCount;
      EXPECT_NE(row[bit / 8], 0) << bitCount << (topDown ? " top-down" : "");
      // GetDIBits back into 24 bits, bottom-up.
      BITMAPINFO query{};
      query.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
      uint8_t out[2 * 12] = {};
      EXPECT_EQ(GetDIBits(dc, dib, 0, 2, out, &query, DIB_RGB_COLORS), 2);
      EXPECT_EQ(out[12 + 6], 255);  // the top row is the second memory row
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(dib);
    }
  }
  BITMAPINFO bad{};
  bad.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, 2, 1, 12, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

TEST(Dib, DeviceTransfers) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 2);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t pixels[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};  // bottom row first
  EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_GT(StretchDIBits(dc, 0, 0, 4, 2, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 255));
  SelectObject(dc, old);
  uint32_t raw[8];
  EXPECT_EQ(GetBitmapBits(bitmap, sizeof raw, raw), 32);
  EXPECT_EQ(raw[3] & 0xFFFFFF, 0xFFFFFFu);
  raw[0] = 0x00123456;
  EXPECT_EQ(SetBitmapBits(bitmap, sizeof raw, raw), 32);
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_NE(GetDIBits(dc, bitmap, 0, 2, nullptr, &query, DIB_RGB_COLORS), 0);
  EXPECT_EQ(query.bmiHeader.biBitCount, 32);
  EXPECT_EQ(query.bmiHeader.biWidth, 4);
  uint32_t back[8];
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, back, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(back[4] & 0xFFFFFF, 0x123456u);  // bottom-up: the top row comes second
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace
