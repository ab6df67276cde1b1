// Animated GIF files on giflib: a global table, a control block per frame, the loop
// extension on request, and optional frame differencing.
#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "imaging/gif.h"
#include "magick.h"
#include "platform/files.h"

namespace imaging {

using detail::SetLastError;

namespace {

int AppendToString(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
  return size;
}

int TableBits(size_t colours) {
  int bits = 1;
  while ((size_t{1} << bits) < colours) ++bits;
  return bits;
}

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle of pixels whose index differs from the previous frame; empty when none does.
Rect ChangedRect(const std::vector<uint8_t>& previous, const std::vector<uint8_t>& current, int width, int height) {
  int minX = width, minY = height, maxX = -1, maxY = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      if (previous[i] == current[i]) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return {0, 0, 1, 1};  // a frame needs at least one pixel
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

bool BecomesTransparent(const std::vector<uint8_t>& previous, const std::vector<uint8_t>& current, int transparent) {
  for (size_t i = 0; i < current.size(); ++i) {
    if (current[i] == transparent && previous[i] != transparent) return true;
  }
  return false;
}

class Writer {
 public:
  explicit Writer(std::string& out) {
    int error = 0;
    gif_ = EGifOpen(&out, AppendToString, &error);
  }
  ~Writer() { Close(); }
  bool Close() {
    if (!gif_) return true;
    int error = 0;
    const bool ok = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    return ok;
  }
  GifFileType* get() const { return gif_; }

 private:
  GifFileType* gif_ = nullptr;
};

bool PutLoop(GifFileType* gif, int loop) {
  static const char kApplication[] = "NETSCAPE2.0";
  const unsigned char count[3] = {1, static_cast<unsigned char>(loop & 0xff), static_cast<unsigned char>(loop >> 8)};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK && EGifPutExtensionBlock(gif, 3, count) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const std::vector<uint8_t>& indices, int width, const Rect& r, int delay, int disposal,
              int transparent) {
  GraphicsControlBlock gcb{disposal, false, delay, transparent < 0 ? NO_TRANSPARENT_COLOR : transparent};
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&gcb, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK) return false;
  if (EGifPutImageDesc(gif, r.x, r.y, r.w, r.h, false, nullptr) != GIF_OK) return false;
  std::vector<GifPixelType> line(static_cast<size_t>(r.w));
  for (int y = 0; y < r.h; ++y) {
    const uint8_t* row = &indices[static_cast<size_t>(r.y + y) * width + r.x];
    std::copy_n(row, r.w, line.begin());
    if (EGifPutLine(gif, line.data(), r.w) != GIF_OK) return false;
  }
  return true;
}

bool SaveBytes(const char* path, const std::string& bytes) {
  FILE* file = FOpenPath(path, "wb");
  if (!file) {
    SetLastError(std::string("cannot create ") + path);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if ((std::fclose(file) != 0) || !written) {
    SetLastError(std::string("cannot write ") + path);
    return false;
  }
  return true;
}

}  // namespace

bool WriteGif(const char* path, const std::vector<GifFrame>& frames, const GifOptions& options) {
  if (!path || frames.empty()) {
    SetLastError("no frames to write");
    return false;
  }
  const int width = frames[0].width, height = frames[0].height;
  bool anyTransparent = false;
  for (const GifFrame& frame : frames) {
    if (frame.width != width || frame.height != height) {
      SetLastError("GIF frames differ in size");
      return false;
    }
    for (size_t i = 3; i < frame.bgra.size() && !anyTransparent; i += 4) anyTransparent = frame.bgra[i] == 0;
  }
  // Differencing needs a transparent entry for unchanged pixels inside the changed rectangle.
  const bool reserve = anyTransparent || (options.optimise && frames.size() > 1);
  Palette palette;
  std::vector<std::vector<uint8_t>> indices;
  if (!QuantizeFrames(frames, std::clamp(options.colours, 2, 256), reserve, palette, indices)) return false;

  std::string bytes;
  Writer writer(bytes);
  GifFileType* gif = writer.get();
  if (!gif) {
    SetLastError("cannot start a GIF");
    return false;
  }
  std::vector<GifColorType> table(size_t{1} << TableBits(palette.colours.size()), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.colours.size(); ++i) {
    const uint32_t c = palette.colours[i];
    table[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
  }
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
  EGifSetGifVersion(gif, true);
  bool ok = map && EGifPutScreenDesc(gif, width, height, TableBits(palette.colours.size()), 0, map) == GIF_OK;
  if (map) GifFreeMapObject(map);
  if (ok && options.loop >= 0) ok = PutLoop(gif, std::min(options.loop, 0xffff));

  for (size_t f = 0; ok && f < frames.size(); ++f) {
    Rect rect{0, 0, width, height};
    std::vector<uint8_t> written = indices[f];
    // A frame that drops pixels back to transparent cannot draw over its predecessor, which
    // is then cleared by its disposal; otherwise it is kept and only the changes are drawn.
    const bool last = f + 1 == frames.size();
    const bool nextClears = !last && anyTransparent && BecomesTransparent(indices[f], indices[f + 1], palette.transparent);
    const bool cleared = f > 0 && anyTransparent && BecomesTransparent(indices[f - 1], indices[f], palette.transparent);
    if (options.optimise && f > 0 && !cleared && !nextClears) {
      rect = ChangedRect(indices[f - 1], indices[f], width, height);
      for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
          const size_t i = static_cast<size_t>(y) * width + x;
          if (indices[f - 1][i] == indices[f][i]) written[i] = static_cast<uint8_t>(palette.transparent);
        }
      }
    }
    const int disposal = nextClears || (!options.optimise && anyTransparent) ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    ok = PutFrame(gif, written, width, rect, frames[f].delay, disposal, palette.transparent);
  }
  ok = writer.Close() && ok;
  if (!ok) {
    SetLastError(std::string("cannot encode ") + path);
    return false;
  }
  return SaveBytes(path, bytes);
}

}  // namespace imaging
