#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "gif_codec.h"
#include "lzw_encoder.h"
#include "palette_builder.h"

namespace vxgif {
namespace {

using Indices = std::vector<uint8_t>;

int WriteMemory(GifFileType* gif, const GifByteType* data, int size) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(size));
  return size;
}

// Closes a writer; giflib does not free the last frame's copy of a local table itself.
int CloseWriter(GifFileType* gif) {
  if (gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  int error = 0;
  return EGifCloseFile(gif, &error);
}

struct GifCloser {
  void operator()(GifFileType* gif) const { CloseWriter(gif); }
};
using GifWriter = std::unique_ptr<GifFileType, GifCloser>;

struct MapCloser {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// One frame as written: a rectangle of indices with its control block.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  Indices indices;
  Indices either;  // empty, or per pixel another index that shows the same (see LzwEncode)
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  bool withGcb = false;
  std::shared_ptr<ColorMapObject> ownMap;  // a table of just this frame's colours
  std::shared_ptr<const LzwCode> code;     // the indices coded, once asked for; reset with them
};

std::unique_ptr<ColorMapObject, MapCloser> MakeColourMap(const PaletteBuilder& palette) {
  std::vector<GifColorType> colours(size_t(1) << palette.Bits(), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.Colours().size(); ++i) {
    uint32_t rgb = palette.Colours()[i];
    colours[i] = GifColorType{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
  }
  return std::unique_ptr<ColorMapObject, MapCloser>(GifMakeMapObject(int(colours.size()), colours.data()));
}

int MaxIndex(const Indices& indices) {
  return indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
}

// The code size a frame is written with: its table's for a local table (giflib writes that),
// else the least its indices need, which may be below or above the global table's.
int CodeSizeOf(const Frame& frame, const ColorMapObject* localMap) {
  if (localMap) return std::max(2, localMap->BitsPerPixel);
  return LeastCodeSize(std::max(MaxIndex(frame.indices), MaxIndex(frame.either)) + 1);
}

const LzwCode& Coded(Frame& frame, const ColorMapObject* localMap) {
  if (!frame.code)
    frame.code = std::make_shared<const LzwCode>(
        LzwEncodeSmallest(frame.indices.data(), frame.indices.size(), CodeSizeOf(frame, localMap),
                          frame.either.size() == frame.indices.size() ? frame.either.data() : nullptr));
  return *frame.code;
}

// Bytes of the frame's image data as written: code size byte, sub-blocks, terminator.
size_t EncodedSize(Frame& frame, const ColorMapObject* localMap) {
  const LzwCode& code = Coded(frame, localMap);
  return 1 + code.data.size() + (code.data.size() + 254) / 255 + 1;
}

bool PutFrame(GifFileType* gif, Frame& frame, ColorMapObject* localMap) {
  if (frame.withGcb) {
    GifByteType block[4];
    size_t length = EGifGCBToExtension(&frame.gcb, block);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) != GIF_OK) return false;
  }
  // giflib drops, without freeing, the previous frame's copy of its local table.
  if (gif->Image.ColorMap) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  const int codeSize = CodeSizeOf(frame, localMap);
  // giflib writes the code size from the global table's depth: lent the frame's for the call.
  ColorMapObject* global = localMap ? nullptr : gif->SColorMap;
  const int globalBits = global ? global->BitsPerPixel : 0;
  if (global) global->BitsPerPixel = codeSize;
  const bool described =
      EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, localMap) == GIF_OK;
  if (global) global->BitsPerPixel = globalBits;
  if (!described) return false;
  for (const std::string& block : SubBlocks(Coded(frame, localMap).data))
    if (EGifPutCodeNext(gif, reinterpret_cast<const GifByteType*>(block.data())) != GIF_OK) return false;
  return EGifPutCodeNext(gif, nullptr) == GIF_OK;
}

Indices Crop(const Indices& all, int stride, int left, int top, int width, int height) {
  Indices out(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[size_t(y) * width], &all[size_t(top + y) * stride + left], size_t(width));
  return out;
}

// Only the rectangle whose colours changed since the previous frame; inside it, unchanged
// pixels may take an index that no changed pixel uses, as the frame's transparent colour,
// when that codes smaller. On the global table that index may lie past the table's end: it
// is never shown, and the frame's code size grows to hold it. `localMap` is the frame's
// own table, null when it uses the global one.
void Optimise(Frame& frame, const std::vector<uint32_t>& previous, const std::vector<uint32_t>& current,
              const ColorMapObject* localMap) {
  const int w = frame.width, h = frame.height;
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (current[size_t(y) * w + x] != previous[size_t(y) * w + x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) left = top = right = bottom = 0;  // nothing changed: one pixel keeps the frame
  Frame plain = frame;
  plain.left = left;
  plain.top = top;
  plain.width = right - left + 1;
  plain.height = bottom - top + 1;
  plain.indices = Crop(frame.indices, w, left, top, plain.width, plain.height);
  plain.code.reset();
  frame = plain;

  std::vector<bool> used(localMap ? size_t(localMap->ColorCount) : 256, false);
  bool anyUnchanged = false;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      size_t at = size_t(top + y) * w + left + x;
      if (current[at] == previous[at])
        anyUnchanged = true;
      else
        used[plain.indices[size_t(y) * plain.width + x]] = true;
    }
  auto free = std::find(used.begin(), used.end(), false);
  if (!anyUnchanged || free == used.end()) return;
  const int transparent = static_cast<int>(free - used.begin());
  // An unchanged pixel shows the same in its own colour and as transparent: runs of them take
  // the transparent index, while short runs keep their colours, which tend to continue the
  // strings of the changed pixels around them. The coder may still take the other choice
  // where that continues a longer string.
  constexpr size_t kShortRun = 4;
  Frame masked = plain;
  masked.code.reset();
  masked.either = plain.indices;
  std::vector<bool> unchanged(plain.indices.size());
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      size_t at = size_t(top + y) * w + left + x;
      unchanged[size_t(y) * plain.width + x] = current[at] == previous[at];
    }
  for (size_t at = 0; at < unchanged.size();) {
    if (!unchanged[at]) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < unchanged.size() && unchanged[end]) ++end;
    for (size_t k = at; k < end; ++k) {
      uint8_t& runIndex = end - at < kShortRun ? masked.either[k] : masked.indices[k];
      runIndex = static_cast<uint8_t>(transparent);
    }
    at = end;
  }
  masked.gcb.TransparentColor = transparent;
  masked.withGcb = true;
  if (EncodedSize(masked, localMap) < EncodedSize(plain, localMap)) frame = masked;
}

// The changed pixels of the frame's rectangle in a table of only their colours, the others
// transparent. Null when they do not fit one table.
std::unique_ptr<Frame> WithOwnTable(const Frame& frame, const std::vector<uint32_t>& previous,
                                    const std::vector<uint32_t>& current, int stride) {
  std::unordered_map<uint32_t, uint8_t> index;
  auto out = std::make_unique<Frame>(frame);
  out->code.reset();
  out->either.clear();
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      size_t at = size_t(frame.top + y) * stride + frame.left + x;
      if (current[at] == previous[at] || index.count(current[at])) continue;
      if (index.size() == 255) return nullptr;
      index.emplace(current[at], static_cast<uint8_t>(index.size()));
    }
  const int transparent = static_cast<int>(index.size());
  size_t size = 2;
  while (size < index.size() + 1) size *= 2;
  std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
  for (const auto& [rgb, i] : index) colours[i] = GifColorType{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
  out->ownMap.reset(GifMakeMapObject(int(size), colours.data()), GifFreeMapObject);
  if (!out->ownMap) return nullptr;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      size_t at = size_t(frame.top + y) * stride + frame.left + x;
      out->indices[size_t(y) * frame.width + x] =
          current[at] == previous[at] ? static_cast<uint8_t>(transparent) : index[current[at]];
    }
  out->gcb.TransparentColor = transparent;
  out->withGcb = true;
  return out;
}

// The smaller of the frame as optimised on the shared table and with a table of its own.
void PreferOwnTable(Frame& frame, const std::vector<uint32_t>& previous, const std::vector<uint32_t>& current,
                    int stride, const ColorMapObject* localMap) {
  std::unique_ptr<Frame> own = WithOwnTable(frame, previous, current, stride);
  if (!own) return;
  size_t ownSize = EncodedSize(*own, own->ownMap.get()) + 3 * size_t(own->ownMap->ColorCount);
  if (ownSize < EncodedSize(frame, localMap)) frame = std::move(*own);
}

// A colour table: the pages' shared one when every colour fits, else one per page.
struct Table {
  PaletteBuilder palette;
  std::unique_ptr<ColorMapObject, MapCloser> map;
};

std::unique_ptr<Table> MakeTable(const glib::ImageDataExchange& x, const std::vector<unsigned>& pages, int colours) {
  auto table = std::make_unique<Table>();
  for (unsigned i : pages)
    table->palette.AddPixels(x.m_pages[i].pixels, size_t(x.m_pages[i].width) * x.m_pages[i].height);
  table->palette.Build(colours);
  table->map = MakeColourMap(table->palette);
  return table;
}

// The pages that share the global table: in order, every page whose colours still fit
// beside those taken so far. The others get tables of their own.
std::vector<bool> ShareGlobalTable(const glib::ImageDataExchange& x, int colours) {
  std::unordered_set<uint32_t> shared;
  std::vector<bool> sharing(x.m_pages.GetCount(), false);
  for (unsigned i = 0; i < x.m_pages.GetCount(); ++i) {
    const auto& page = x.m_pages[i];
    std::unordered_set<uint32_t> own;
    for (size_t p = 0; p < size_t(page.width) * page.height; ++p) {
      const glib::RGB32& px = page.pixels[p];
      own.insert(px.reserved == glib::kTransparentMark ? 0xFF000000u : glib::RgbFromPixel(px));
      if (own.size() > size_t(colours)) break;
    }
    size_t merged = shared.size();
    for (uint32_t c : own) merged += shared.count(c) ? 0 : 1;
    if (merged > size_t(colours)) continue;
    shared.insert(own.begin(), own.end());
    sharing[i] = true;
  }
  return sharing;
}

bool PutLoopForever(GifFileType* gif) {
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType kLoop[] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

bool EncodeGif(const glib::ImageDataExchange& x, const EncodeOptions& options, std::string& out,
               std::string& error) {
  const unsigned count = x.m_pages.GetCount();
  if (count == 0) return error = "GIF: nothing to save", false;
  if (options.colours < 1 || options.colours > 256) return error = "GIF: the colour count must be 1 to 256", false;
  int width = 0, height = 0;
  for (unsigned i = 0; i < count; ++i) {
    const auto& page = x.m_pages[i];
    if (!page.pixels || page.width <= 0 || page.height <= 0 || page.width > 0xFFFF || page.height > 0xFFFF)
      return error = "GIF: a page has no pixels or an unsupported size", false;
    width = std::max(width, page.width);
    height = std::max(height, page.height);
  }
  std::vector<unsigned> all(count);
  for (unsigned i = 0; i < count; ++i) all[i] = i;
  std::unique_ptr<Table> global = MakeTable(x, all, options.colours);
  if (!global->map) return error = "GIF: out of memory", false;
  const bool transparent = global->palette.TransparentIndex() >= 0;
  // When the pages' colours do not fit one table, frames that fit on their own keep theirs.
  std::vector<bool> sharing(count, true);
  if (!global->palette.Exact() && count > 1) {
    sharing = ShareGlobalTable(x, options.colours);
    std::vector<unsigned> shared;
    for (unsigned i = 0; i < count; ++i)
      if (sharing[i]) shared.push_back(i);
    global = shared.empty() ? nullptr : MakeTable(x, shared, options.colours);
    if (global && !global->map) return error = "GIF: out of memory", false;
  }

  int gifError = 0;
  GifWriter gif(EGifOpen(&out, WriteMemory, &gifError));
  if (!gif) return error = "GIF: out of memory", false;
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, global ? global->map.get() : nullptr) != GIF_OK ||
      (count > 1 && !PutLoopForever(gif.get())))
    return error = "GIF: cannot write the file", false;
  std::vector<uint32_t> previous;
  for (unsigned i = 0; i < count; ++i) {
    const auto& page = x.m_pages[i];
    const bool local = !sharing[i];
    std::unique_ptr<Table> own = local ? MakeTable(x, {i}, options.colours) : nullptr;
    Table& table = local ? *own : *global;
    if (!table.map) return error = "GIF: out of memory", false;
    Frame frame;
    frame.width = page.width;
    frame.height = page.height;
    frame.indices.resize(size_t(page.width) * page.height);
    // The colours as the file will show them, to find what changed between frames.
    std::vector<uint32_t> current(frame.indices.size());
    for (size_t p = 0; p < frame.indices.size(); ++p) {
      uint8_t index = table.palette.IndexOf(page.pixels[p]);
      frame.indices[p] = index;
      current[p] = int(index) == table.palette.TransparentIndex() ? 0xFF000000u : table.palette.Colours()[index];
    }
    // Transparent frames clear before the next one is drawn; opaque ones stay under it.
    frame.gcb.DelayTime = page.delay;
    frame.gcb.DisposalMode = count == 1 ? DISPOSAL_UNSPECIFIED : transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    frame.gcb.TransparentColor = table.palette.TransparentIndex();
    if (frame.gcb.TransparentColor < 0) frame.gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    frame.withGcb = count > 1 || transparent;
    const bool sameSize = page.width == width && page.height == height && previous.size() == current.size();
    if (options.optimise && !transparent && sameSize) {
      Optimise(frame, previous, current, local ? table.map.get() : nullptr);
      PreferOwnTable(frame, previous, current, width, local ? table.map.get() : nullptr);
    }
    ColorMapObject* frameMap = frame.ownMap ? frame.ownMap.get() : local ? table.map.get() : nullptr;
    if (!PutFrame(gif.get(), frame, frameMap))
      return error = "GIF: cannot write the file", false;
    previous = std::move(current);
  }
  if (CloseWriter(gif.release()) != GIF_OK) return error = "GIF: cannot write the file", false;
  return true;
}

}  // namespace vxgif
