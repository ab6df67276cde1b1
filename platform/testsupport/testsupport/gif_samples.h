// GIF files written with giflib directly, independent of the modules under test (users link giflib).
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gifsamples {

struct SampleFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;
  int delay = 0;
  int disposal = DISPOSAL_UNSPECIFIED;
  int transparent = NO_TRANSPARENT_COLOR;
  bool interlace = false;
  bool withGcb = true;
};

inline int AppendToString(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(size));
  return size;
}

// Palette entries are 0x00RRGGBB; the table is padded to a power of two. `loopForever` adds the
// application block that makes viewers repeat the frames.
inline std::string MakeGif(int width, int height, std::vector<uint32_t> palette, const std::vector<SampleFrame>& frames,
                           bool loopForever = false) {
  size_t size = 2;
  while (size < palette.size()) size *= 2;
  palette.resize(size, 0);
  std::vector<GifColorType> colours;
  for (uint32_t rgb : palette) colours.push_back({uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
  ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToString, &error);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  if (loopForever) {
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, sizeof kApplication, kApplication);
    EGifPutExtensionBlock(gif, sizeof kLoop, kLoop);
    EGifPutExtensionTrailer(gif);
  }
  for (const SampleFrame& f : frames) {
    if (f.withGcb) {
      GraphicsControlBlock gcb{f.disposal, false, f.delay, f.transparent};
      GifByteType block[4];
      EGifGCBToExtension(&gcb, block);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
    std::vector<uint8_t> rows = f.indices;
    if (f.interlace) {
      // Interlaced frames store rows in four passes.
      static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      rows.clear();
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < f.height; y += step[pass])
          rows.insert(rows.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    }
    for (int y = 0; y < f.height; ++y) EGifPutLine(gif, &rows[size_t(y) * f.width], f.width);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace gifsamples
