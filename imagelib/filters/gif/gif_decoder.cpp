#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gif_codec.h"

namespace vxgif {
namespace {

struct MemoryReader {
  const std::vector<uint8_t>* data;
  size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int size) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  size_t left = reader->data->size() - reader->at;
  size_t n = size < 0 ? 0 : static_cast<size_t>(size) < left ? static_cast<size_t>(size) : left;
  std::memcpy(buffer, reader->data->data() + reader->at, n);
  reader->at += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error;
    DGifCloseFile(gif, &error);
  }
};

// Frames composed the way a viewer shows them: drawn over what the previous frame's
// disposal left.
class Composer {
 public:
  Composer(glib::ImageDataExchange* x, int width, int height)
      : m_x(x), m_width(width), m_height(height), m_canvas(size_t(width) * height, Background()),
        m_saved(m_canvas) {}

  glib::RGB32 Background() const {
    glib::RGB32 p = glib::PixelFromRgb((m_x->m_background & 0xFF) << 16 | (m_x->m_background & 0xFF00) |
                                       (m_x->m_background >> 16 & 0xFF));
    p.reserved = glib::kTransparentMark;
    return p;
  }

  // Draws a decoded frame and appends the canvas as a page.
  bool AddFrame(const GifImageDesc& desc, const std::vector<uint8_t>& indices, const ColorMapObject* map,
                const GraphicsControlBlock& gcb) {
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) m_saved = m_canvas;
    for (int y = 0; y < desc.Height; ++y) {
      int cy = desc.Top + y;
      if (cy < 0 || cy >= m_height) continue;
      for (int x = 0; x < desc.Width; ++x) {
        int cx = desc.Left + x;
        if (cx < 0 || cx >= m_width) continue;
        int index = indices[size_t(y) * desc.Width + x];
        if (index == gcb.TransparentColor) continue;
        // Indices past the colour map take its first colour.
        const GifColorType& c = map->Colors[index < map->ColorCount ? index : 0];
        m_canvas[size_t(cy) * m_width + cx] = glib::RGB32{c.Blue, c.Green, c.Red, 0};
      }
    }
    if (!EmitPage(gcb.DelayTime)) return false;
    Dispose(desc, gcb.DisposalMode);
    return true;
  }

 private:
  bool EmitPage(int delay) {
    glib::RGB32* pixels = m_x->m_allocPixels(m_width * m_height);
    if (!pixels) return false;
    std::memcpy(pixels, m_canvas.data(), m_canvas.size() * sizeof(glib::RGB32));
    glib::ImageDataExchange::Page page;
    page.pixels = pixels;
    page.width = m_width;
    page.height = m_height;
    page.delay = delay;
    m_x->m_pages.Add(std::move(page));
    return true;
  }

  void Dispose(const GifImageDesc& desc, int mode) {
    if (mode == DISPOSE_PREVIOUS) {
      m_canvas = m_saved;
    } else if (mode == DISPOSE_BACKGROUND) {
      for (int y = desc.Top; y < desc.Top + desc.Height && y < m_height; ++y)
        for (int x = desc.Left; x < desc.Left + desc.Width && x < m_width; ++x)
          if (x >= 0 && y >= 0) m_canvas[size_t(y) * m_width + x] = Background();
    }
  }

  glib::ImageDataExchange* m_x;
  int m_width, m_height;
  std::vector<glib::RGB32> m_canvas;
  std::vector<glib::RGB32> m_saved;
};

bool ReadIndices(GifFileType* gif, const GifImageDesc& desc, std::vector<uint8_t>& indices) {
  indices.assign(size_t(desc.Width) * desc.Height, 0);
  static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  if (!desc.Interlace) {
    for (int y = 0; y < desc.Height; ++y)
      if (DGifGetLine(gif, &indices[size_t(y) * desc.Width], desc.Width) != GIF_OK) return false;
    return true;
  }
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < desc.Height; y += kStep[pass])
      if (DGifGetLine(gif, &indices[size_t(y) * desc.Width], desc.Width) != GIF_OK) return false;
  return true;
}

bool Fail(glib::ImageDataExchange* x, unsigned firstPage, const char* message) {
  if (x->m_message) x->m_message->Assign(message);
  for (unsigned i = firstPage; i < x->m_pages.GetCount(); ++i) {
    glib::FreePixels(x->m_pages[i].pixels);
    x->m_pages[i].pixels = nullptr;
  }
  x->m_pages.Reserve(firstPage);
  return false;
}

}  // namespace

bool DecodeGif(const std::vector<uint8_t>& file, glib::ImageDataExchange* x) {
  const unsigned firstPage = x->m_pages.GetCount();
  MemoryReader reader{&file};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, ReadMemory, &error));
  if (!gif) return Fail(x, firstPage, "GIF: not a GIF file");
  const int width = gif->SWidth, height = gif->SHeight;
  const uint64_t canvas = uint64_t(width) * height;
  if (width <= 0 || height <= 0 || canvas > kMaxFramePixels) return Fail(x, firstPage, "GIF: bad image size");
  Composer composer(x, width, height);
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::vector<uint8_t> indices;
  uint64_t total = 0;
  for (;;) {
    GifRecordType record;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return Fail(x, firstPage, "GIF: damaged file");
    if (record == TERMINATE_RECORD_TYPE) break;
    if (record == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* block;
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return Fail(x, firstPage, "GIF: damaged file");
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) DGifExtensionToGCB(block[0], block + 1, &gcb);
      while (block)
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return Fail(x, firstPage, "GIF: damaged file");
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) != GIF_OK) return Fail(x, firstPage, "GIF: damaged file");
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (desc.Width <= 0 || desc.Height <= 0 || uint64_t(desc.Width) * desc.Height > kMaxFramePixels)
      return Fail(x, firstPage, "GIF: bad frame size");
    if (!map || map->ColorCount <= 0) return Fail(x, firstPage, "GIF: frame without colours");
    total += canvas;
    if (total > kMaxTotalPixels) return Fail(x, firstPage, "GIF: too many frames");
    if (!ReadIndices(gif.get(), desc, indices)) return Fail(x, firstPage, "GIF: damaged file");
    if (!composer.AddFrame(desc, indices, map, gcb)) return Fail(x, firstPage, "GIF: out of memory");
    // giflib keeps its own copy per frame and would lose this one when the next frame
    // brings a local table too.
    if (gif->Image.ColorMap) {
      GifFreeMapObject(gif->Image.ColorMap);
      gif->Image.ColorMap = nullptr;
    }
    gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  }
  if (x->m_pages.GetCount() == firstPage) return Fail(x, firstPage, "GIF: no image in the file");
  return true;
}

}  // namespace vxgif
