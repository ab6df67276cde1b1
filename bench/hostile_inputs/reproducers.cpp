#include "reproducers.h"

#include <time.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "glyphmesh/glyphmesh.h"
#include "imagelib/film.h"
#include "platform/gdi.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "records/text_mesh_request.h"
#include "shapewin/shapewin.h"

namespace hostile {

namespace {
double Now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
}  // namespace

void Watch::Start() {
  wall_ = Now(CLOCK_MONOTONIC);
  cpu_ = Now(CLOCK_PROCESS_CPUTIME_ID);
}
double Watch::WallSeconds() const { return Now(CLOCK_MONOTONIC) - wall_; }
double Watch::CpuSeconds() const { return Now(CLOCK_PROCESS_CPUTIME_ID) - cpu_; }

namespace {

void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }

std::string Write(const std::string& folder, const char* name, const std::string& bytes) {
  std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A BITMAPINFOHEADER of 16384 x height with one palette entry for indexed depths.
std::string InfoHeader(uint16_t bitCount, uint32_t compression, uint32_t height) {
  std::string info;
  Put32(info, 40);
  Put32(info, 16384);
  Put32(info, height);
  Put16(info, 1);
  Put16(info, bitCount);
  for (uint32_t v : {compression, 0u, 0u, 0u, bitCount <= 8 ? 1u : 0u, 0u}) Put32(info, v);
  if (bitCount <= 8) Put32(info, 0x00FF0000);
  return info;
}

void LoadBmp(const std::string& folder, Watch& watch, uint16_t bitCount, uint32_t compression, const std::string& tail) {
  std::string info = InfoHeader(bitCount, compression, 16384);
  std::string file = "BM";
  Put32(file, static_cast<uint32_t>(14 + info.size() + tail.size()));
  Put32(file, 0);
  Put32(file, static_cast<uint32_t>(14 + info.size()));
  std::string path = Write(folder, "huge.bmp", file + info + tail);
  watch.Start();
  HANDLE image = LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  if (image) DeleteObject(image);
}

void Empty(const std::string&, Watch& watch) { watch.Start(); }

void NestedAni(const std::string& folder, Watch& watch) {
  std::string body = "ACON";
  for (int level = 0; level < 10000; ++level) {
    body += "LIST";
    Put32(body, static_cast<uint32_t>(4 + 12 * (10000 - level - 1)));
    body += "fram";
  }
  std::string file = "RIFF";
  Put32(file, static_cast<uint32_t>(body.size()));
  std::string path = Write(folder, "nested.ani", file + body);
  watch.Start();
  HCURSOR cursor = LoadCursorFromFile(path.c_str());
  if (cursor) DestroyCursor(cursor);
}

void PlainBmp(const std::string& folder, Watch& watch) { LoadBmp(folder, watch, 32, BI_RGB, std::string(6, '\x7F')); }
void Rle8Bmp(const std::string& folder, Watch& watch) { LoadBmp(folder, watch, 8, BI_RLE8, std::string("\x02\x00", 2)); }

void Rle8Cur(const std::string& folder, Watch& watch) {
  std::string dib = InfoHeader(8, BI_RLE8, 2 * 16384) + std::string("\0\0", 2);
  std::string cur;
  for (uint16_t v : {0, 2, 1}) Put16(cur, v);
  cur += std::string(8, '\0');
  Put32(cur, static_cast<uint32_t>(dib.size()));
  Put32(cur, 22);
  std::string path = Write(folder, "huge.cur", cur + dib);
  watch.Start();
  HCURSOR cursor = LoadCursorFromFile(path.c_str());
  if (cursor) DestroyCursor(cursor);
}

// Through the library and its GIF filter module, as the studio loads a picture.
void LoadGif(const std::string& folder, const std::string& bytes, Watch& watch) {
  std::string path = Write(folder, "picture.gif", bytes);
  glib::Film film(LUMORA_APP_DIR "/bin");
  watch.Start();
  film.Load(path.c_str(), 0);
}

// 35 bytes: an 8192 x 8192 screen with two colours and one 1 x 1 frame.
void LargeGifScreen(const std::string& folder, Watch& watch) {
  const uint8_t bytes[] = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x80, 0, 0,
                           0xFF, 0, 0, 0, 0xFF, 0,  // palette
                           0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,  // image descriptor
                           2, 2, 0x44, 0x01, 0, 0x3B};
  LoadGif(folder, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), watch);
}

void EmptyGif(const std::string& folder, Watch& watch) { LoadGif(folder, "", watch); }

HRGN FromRects(const std::vector<RECT>& rects, Watch& watch) {
  std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{sizeof header, RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                       static_cast<DWORD>(rects.size() * sizeof(RECT)), {0, 0, 0, 0}};
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(data.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  watch.Start();
  return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

void FallingRegion(const std::string&, Watch& watch) {
  std::vector<RECT> rects;
  for (int i = 7999; i >= 0; --i) rects.push_back({i % 7, i, i % 7 + 5, i + 1});
  if (HRGN region = FromRects(rects, watch)) DeleteObject(region);
}

void HugeRegionOffset(const std::string&, Watch& watch) {
  HRGN region = FromRects({RECT{0, 0, INT_MAX, INT_MAX}}, watch);
  if (!region) region = CreateRectRgn(0, 0, 10, 10);
  OffsetRgn(region, INT_MAX, INT_MAX);
  DeleteObject(region);
}

// A skin face 4096 pixels wide and 64 rows high, in one-pixel checks, cut into a region.
void CheckerboardFace(const std::string&, Watch& watch) {
  constexpr int kWidth = 4096, kHeight = 64;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP face = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels[y * kWidth + x] = (x + y) % 2 ? 0xFF00FF : 0x202020;
  watch.Start();
  HRGN region = CreateRgnW(nullptr, face, RGB(255, 0, 255), -1);
  if (region) DeleteObject(region);
  DeleteObject(face);
}

void ManySections(const std::string& folder, Watch& watch) {
  std::string text;
  for (int s = 0; s < 100000; ++s) text += "[S" + std::to_string(s) + "]\r\n";
  std::string path = Write(folder, "big.ini", text);
  std::vector<char> names(2 << 20);
  watch.Start();
  GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), path.c_str());
}

void WriteStore(const std::string& folder, const std::string& body) {
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  std::string store = folder + "/lumora/registry";
  std::filesystem::create_directories(store);
  std::ofstream(store + "/HKEY_LOCAL_MACHINE.reg") << "LUMORA REGISTRY 1\n" << body;
}

void ManyKeys(const std::string& folder, Watch& watch) {
  std::string body;
  for (int k = 0; k < 100000; ++k) body += "\n[Software\\Maker\\Key" + std::to_string(k) + "]\n";
  WriteStore(folder, body);
  watch.Start();
  for (int call = 0; call < 10; ++call) {
    HKEY key;
    std::string path = "Software\\Maker\\Key" + std::to_string(call * 9999);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
  }
}

void ManyValues(const std::string& folder, Watch& watch) {
  std::string body = "[Software\\Wide]\n";
  char line[64];
  for (int v = 0; v < 20000; ++v) {
    std::snprintf(line, sizeof line, "\"Value%d\"=dword:%08x\n", v, v);
    body += line;
  }
  WriteStore(folder, body);
  watch.Start();
  HKEY key;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Wide", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (int call = 0; call < 10; ++call) {
    DWORD value = 0, size = sizeof value;
    std::string name = "Value" + std::to_string(call * 1999);
    RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  }
  RegCloseKey(key);
}

void Glyph(int size, float depth, Watch& watch) {
  auto request = std::make_unique<TextMeshRequest>();
  request->kind = TEXTMESH_KIND_MESH;
  request->charset = 1;
  std::strcpy(request->text, "I");
  request->textLength = 1;
  std::strcpy(request->faceName, "Liberation Sans");
  request->size = size;
  request->smoothness = 2;
  request->depth = depth;
  request->bevelWidth = 0.05f;
  request->scaleX = request->scaleY = request->scaleZ = 1.0f;
  watch.Start();
  GlyphmeshGenerate(request.get());
}

void GlyphSize2000(const std::string&, Watch& watch) { Glyph(2000, 0.7f, watch); }
void GlyphSize20000(const std::string&, Watch& watch) { Glyph(20000, 0.7f, watch); }
void GlyphNanDepth(const std::string&, Watch& watch) { Glyph(5, NAN, watch); }

}  // namespace

const std::vector<Reproducer>& Reproducers() {
  static const std::vector<Reproducer> all = {
      {"empty", "nothing (the reference run)", Empty},
      {"ani_nested_lists", ".ani, 10,000 nested LIST chunks (120 KB)", NestedAni},
      {"bmp_plain_huge", "60-byte BMP claiming 16384 x 16384 x 32", PlainBmp},
      {"bmp_rle8_huge", "60-byte RLE8 BMP claiming 16384 x 16384", Rle8Bmp},
      {"cur_rle8_huge", "68-byte .cur, RLE8 image of 16384 x 16384", Rle8Cur},
      {"gif_large_screen", "35-byte GIF, 8192 x 8192 screen, one 1 x 1 frame", LargeGifScreen},
      {"gif_empty", "empty GIF file", EmptyGif},
      {"region_falling_order", "8,000 rectangles in falling band order (128 KB)", FallingRegion},
      {"region_huge_offset", "rectangle (0, 0, INT_MAX, INT_MAX), then an INT_MAX offset", HugeRegionOffset},
      {"region_checkerboard_face", "4096 x 64 one-pixel checkerboard face, row by row", CheckerboardFace},
      {"profile_100k_sections", "profile of 100,000 sections, all section names", ManySections},
      {"registry_100k_keys", "registry store of 100,000 keys, 10 RegOpenKeyEx", ManyKeys},
      {"registry_20k_values", "one key of 20,000 values, 10 RegQueryValueEx", ManyValues},
      {"glyph_I_size_2000", "letter I at text size 2000", GlyphSize2000},
      {"glyph_I_size_20000", "letter I at text size 20000", GlyphSize20000},
      {"glyph_nan_depth", "letter I with a NaN depth", GlyphNanDepth},
  };
  return all;
}

}  // namespace hostile
