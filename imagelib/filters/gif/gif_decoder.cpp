#include <gif_lib.h>

#include <algorithm>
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
  if (n == 0) return 0;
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

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // clipped to the canvas
  int width() const { return right - left; }
};

// Frames composed the way a viewer shows them: drawn over what the previous frame's
// disposal left. Each page starts as a copy of the one before, so the only memory spent
// is the pages themselves (and, for "restore previous", the area the frame covers).
class Composer {
 public:
  Composer(glib::ImageDataExchange* x, int width, int height) : m_x(x), m_width(width), m_height(height) {}

  glib::RGB32 Background() const {
    glib::RGB32 p = glib::PixelFromRgb((m_x->m_background & 0xFF) << 16 | (m_x->m_background & 0xFF00) |
                                       (m_x->m_background >> 16 & 0xFF));
    p.reserved = glib::kTransparentMark;
    return p;
  }

  // Appends a page and reads the frame's rows from the file straight onto it. On failure
  // the page is already the exchange's, to be freed with the others.
  bool AddFrame(GifFileType* gif, const GifImageDesc& desc, const ColorMapObject* map,
                const GraphicsControlBlock& gcb, const char*& error) {
    glib::RGB32* page = StartPage(gcb.DelayTime);
    if (!page) return (error = "GIF: out of memory"), false;
    Rect area = Clip(desc);
    if (gcb.DisposalMode == DISPOSE_PREVIOUS) Save(page, area);
    std::vector<GifByteType> row(size_t(desc.Width));
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
      for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += desc.Interlace ? kStep[pass] : 1) {
        if (DGifGetLine(gif, row.data(), desc.Width) != GIF_OK) return (error = "GIF: damaged file"), false;
        DrawRow(page, desc, y, row.data(), map, gcb.TransparentColor);
      }
    m_pending = gcb.DisposalMode;
    m_pendingArea = area;
    return true;
  }

 private:
  Rect Clip(const GifImageDesc& desc) const {
    Rect r;
    r.left = std::clamp(desc.Left, 0, m_width);
    r.top = std::clamp(desc.Top, 0, m_height);
    r.right = std::clamp(desc.Left + desc.Width, r.left, m_width);
    r.bottom = std::clamp(desc.Top + desc.Height, r.top, m_height);
    return r;
  }

  // A new page: the previous one with its frame's disposal applied, or the background.
  glib::RGB32* StartPage(int delay) {
    glib::RGB32* pixels = m_x->m_allocPixels(m_width * m_height);
    if (!pixels) return nullptr;
    glib::ImageDataExchange::Page added;
    added.pixels = pixels;
    added.width = m_width;
    added.height = m_height;
    added.delay = delay;
    m_x->m_pages.Add(std::move(added));
    glib::RGB32* page = pixels;
    const size_t count = size_t(m_width) * m_height;
    if (m_last) std::memcpy(page, m_last, count * sizeof(glib::RGB32));
    else std::fill(page, page + count, Background());
    const Rect& r = m_pendingArea;
    for (int y = r.top; y < r.bottom; ++y) {
      glib::RGB32* line = page + size_t(y) * m_width + r.left;
      if (m_pending == DISPOSE_BACKGROUND) std::fill(line, line + r.width(), Background());
      else if (m_pending == DISPOSE_PREVIOUS)
        std::copy_n(m_saved.data() + size_t(y - r.top) * r.width(), r.width(), line);
    }
    m_pending = DISPOSAL_UNSPECIFIED;
    m_last = page;
    return page;
  }

  void Save(const glib::RGB32* page, const Rect& r) {
    m_saved.resize(size_t(r.width()) * (r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
      std::copy_n(page + size_t(y) * m_width + r.left, r.width(), m_saved.data() + size_t(y - r.top) * r.width());
  }

  void DrawRow(glib::RGB32* page, const GifImageDesc& desc, int y, const GifByteType* indices,
               const ColorMapObject* map, int transparent) const {
    int cy = desc.Top + y;
    if (cy < 0 || cy >= m_height) return;
    for (int x = 0; x < desc.Width; ++x) {
      int cx = desc.Left + x;
      if (cx < 0 || cx >= m_width || indices[x] == transparent) continue;
      // Indices past the colour map take its first colour.
      const GifColorType& c = map->Colors[indices[x] < map->ColorCount ? indices[x] : 0];
      page[size_t(cy) * m_width + cx] = glib::RGB32{c.Blue, c.Green, c.Red, 0};
    }
  }

  glib::ImageDataExchange* m_x;
  int m_width, m_height;
  glib::RGB32* m_last = nullptr;  // the latest page, owned by the exchange once emitted
  int m_pending = DISPOSAL_UNSPECIFIED;
  Rect m_pendingArea;
  std::vector<glib::RGB32> m_saved;  // the area under a frame to be restored
};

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
    const char* error = nullptr;
    if (!composer.AddFrame(gif.get(), desc, map, gcb, error)) return Fail(x, firstPage, error);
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
