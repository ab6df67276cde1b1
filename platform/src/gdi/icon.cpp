// Cursors and icons: .cur/.ico and .ani files, standard cursors, drawing and the current cursor.
#include "icon.h"
#include "resources/resource_images.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "bmp_reader.h"
#include "dib_format.h"
#include "platform/kernel.h"
#include "raster.h"
#include "standard_cursors.h"

namespace platform::gdi {
namespace {

constexpr size_t kMaxIconFile = 16 << 20;
constexpr int kMaxListDepth = 4;
constexpr LONG kMaxIconSide = 256;

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// One image of an icon resource: colour DIB of height 2h (colours, then the 1-bit AND mask).
bool DecodeIconImage(const uint8_t* data, size_t size, IconFrame& frame) {
  if (size < sizeof(BITMAPINFOHEADER) || Load32(data) < sizeof(BITMAPINFOHEADER)) return false;  // PNG or core
  std::vector<uint8_t> copy(data, data + size);
  LONG doubled;
  std::memcpy(&doubled, copy.data() + 8, 4);
  if (doubled <= 0 || doubled % 2) return false;
  LONG height = doubled / 2;
  // Icon and cursor images are at most 256 pixels a side; a header claiming more is not one.
  LONG width;
  std::memcpy(&width, copy.data() + 4, 4);
  if (width <= 0 || width > kMaxIconSide || height > kMaxIconSide) return false;
  std::memcpy(copy.data() + 8, &height, 4);
  BmpPicture picture;
  if (!DecodePackedDib(copy.data(), copy.size(), picture)) return false;
  auto format = ParseDibInfo(reinterpret_cast<const BITMAPINFO*>(copy.data()), copy.size(), false);
  if (!format) return false;
  frame.width = picture.width;
  frame.height = picture.height;
  frame.color = std::move(picture.pixels);
  frame.hasAlpha = false;
  if (format->bitCount == 32)
    for (uint32_t p : frame.color) frame.hasAlpha |= (p >> 24) != 0;
  // The mask follows the colour bits; files without one are fully opaque.
  size_t colorTable = format->bitCount <= 8 ? format->palette.size() * 4 : 0;
  size_t maskOffset = Load32(data) + colorTable + format->imageSize();
  size_t maskStride = DibStride(frame.width, 1);
  frame.mask.assign(static_cast<size_t>(frame.width) * frame.height, 0);
  if (maskOffset + maskStride * frame.height > size) return frame.hasAlpha;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = data + maskOffset + maskStride * (frame.height - 1 - y);
    for (int x = 0; x < frame.width; ++x) frame.mask[y * frame.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return true;
}

}  // namespace

const IconFrame& IconObject::frameAtStep(int step) const {
  int count = steps();
  step = count ? ((step % count) + count) % count : 0;
  int index = sequence.empty() ? step : sequence[step];
  return frames[index];
}

std::shared_ptr<IconObject> ParseIconFile(const uint8_t* data, size_t size) {
  if (!data || size < 6 || Load16(data) != 0) return nullptr;
  uint16_t type = Load16(data + 2), count = Load16(data + 4);
  if ((type != 1 && type != 2) || count == 0 || 6 + size_t{count} * 16 > size) return nullptr;
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + i * 16;
    uint32_t length = Load32(entry + 8), offset = Load32(entry + 12);
    if (offset > size || length > size - offset) continue;
    IconFrame frame;
    if (!DecodeIconImage(data + offset, length, frame)) continue;
    auto icon = std::make_shared<IconObject>();
    icon->isIcon = type == 1;
    icon->hotspot = type == 2 ? POINT{Load16(entry + 4), Load16(entry + 6)} : POINT{frame.width / 2, frame.height / 2};
    icon->frames.push_back(std::move(frame));
    return icon;
  }
  return nullptr;
}

std::shared_ptr<IconObject> ParseAniFile(const uint8_t* data, size_t size) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
    return nullptr;
  size_t end = std::min<size_t>(size, size_t{Load32(data + 4)} + 8);
  auto result = std::make_shared<IconObject>();
  result->isIcon = false;
  uint32_t steps = 0, frameCount = 0, displayRate = 0, attributes = 0;
  bool header = false;
  std::vector<int> rates, sequence;
  // Walks the chunks in [begin, limit); inside LIST "fram" the "icon" chunks are the frames.
  // Cursors nest one LIST deep; deeper nesting is refused so crafted files cannot exhaust the stack.
  auto walk = [&](auto&& self, size_t begin, size_t limit, bool frames, int depth) -> bool {
    if (depth > kMaxListDepth) return false;
    for (size_t at = begin; at + 8 <= limit;) {
      const uint8_t* id = data + at;
      uint32_t length = Load32(data + at + 4);
      if (length > limit - at - 8) return false;
      const uint8_t* body = data + at + 8;
      if (frames && std::memcmp(id, "icon", 4) == 0) {
        auto frame = ParseIconFile(body, length);
        if (!frame) return false;
        if (result->frames.empty()) result->hotspot = frame->hotspot;
        result->frames.push_back(std::move(frame->frames.front()));
      } else if (std::memcmp(id, "anih", 4) == 0 && length >= 36) {
        header = true;
        frameCount = Load32(body + 4);
        steps = Load32(body + 8);
        displayRate = Load32(body + 28);
        attributes = Load32(body + 32);
      } else if (std::memcmp(id, "rate", 4) == 0 || std::memcmp(id, "seq ", 4) == 0) {
        auto& list = id[0] == 'r' ? rates : sequence;
        for (uint32_t k = 0; k + 4 <= length; k += 4) list.push_back(static_cast<int>(Load32(body + k)));
      } else if (std::memcmp(id, "LIST", 4) == 0 && length >= 4) {
        if (!self(self, at + 12, at + 8 + length, std::memcmp(body, "fram", 4) == 0, depth + 1)) return false;
      }
      at += 8 + length + (length & 1);
    }
    return true;
  };
  if (!walk(walk, 12, end, false, 0) || !header || !(attributes & 1) || result->frames.empty()) return nullptr;
  if (frameCount != result->frames.size() || steps == 0 || steps > 4096) return nullptr;
  if (!sequence.empty()) {
    if (sequence.size() != steps) return nullptr;
    for (int index : sequence)
      if (index < 0 || index >= static_cast<int>(frameCount)) return nullptr;
    result->sequence = sequence;
  } else if (steps != frameCount) {
    return nullptr;
  }
  if (!rates.empty() && rates.size() != steps) return nullptr;
  result->rates = rates.empty() ? std::vector<int>(steps, static_cast<int>(displayRate)) : rates;
  return result;
}

std::shared_ptr<IconObject> LookupIcon(HICON handle) { return LookupGdiObjectAs<IconObject>(handle); }

bool CursorImageAt(HCURSOR cursor, uint32_t elapsedMs, CursorImage& out) {
  auto icon = LookupIcon(cursor);
  if (!icon || icon->frames.empty()) return false;
  int step = 0;
  if (!icon->rates.empty()) {
    uint64_t period = 0;
    for (int rate : icon->rates) period += std::max(rate, 1);
    uint64_t at = (uint64_t{elapsedMs} * 60 / 1000) % period;
    while (at >= static_cast<uint64_t>(std::max(icon->rates[step], 1))) at -= std::max(icon->rates[step++], 1);
  }
  const IconFrame& frame = icon->frameAtStep(step);
  out.width = frame.width;
  out.height = frame.height;
  out.hotspot = icon->hotspot;
  out.pixels.resize(frame.color.size());
  for (size_t i = 0; i < frame.color.size(); ++i) {
    uint32_t c = frame.color[i];
    if (frame.hasAlpha) out.pixels[i] = c;
    else if (!frame.mask[i]) out.pixels[i] = c | 0xFF000000u;
    else out.pixels[i] = (c & 0xFFFFFF) ? 0xFF000000u : 0;  // screen inversion shown as black
  }
  return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

std::atomic<HCURSOR> currentCursor{nullptr};

HICON Register(std::shared_ptr<IconObject> icon) {
  if (!icon) return nullptr;
  return static_cast<HICON>(RegisterGdiObject(std::move(icon)));
}

// Standard cursors and icons are made once and shared, like the system's.
HICON Standard(WORD id, bool cursor) {
  static std::mutex lock;
  static std::vector<std::pair<uint32_t, HICON>> made;
  std::lock_guard guard(lock);
  uint32_t key = id | (cursor ? 0x10000u : 0);
  for (auto& [k, handle] : made)
    if (k == key) return handle;
  auto icon = cursor ? MakeStandardCursor(id) : MakeStandardIcon(id);
  if (!icon) return nullptr;
  icon->stock = true;
  HICON handle = Register(icon);
  made.emplace_back(key, handle);
  return handle;
}

IconFrame FrameFromBitmaps(const Bitmap* color, const Bitmap& mask) {
  IconFrame frame;
  frame.width = mask.width();
  frame.height = color ? mask.height() : mask.height() / 2;
  size_t count = static_cast<size_t>(frame.width) * frame.height;
  frame.color.assign(count, 0);
  frame.mask.assign(count, 0);
  frame.monochrome = !color;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      frame.mask[y * frame.width + x] = (mask.surface().at(x, y) & 0xFFFFFF) ? 1 : 0;
      uint32_t c = color ? (color->surface().contains(x, y) ? color->surface().at(x, y) : 0)
                         : mask.surface().at(x, y + frame.height) & 0xFFFFFF;
      frame.color[y * frame.width + x] = c;
      if (color && color->bitsPixel() == 32 && (c >> 24)) frame.hasAlpha = true;
    }
  return frame;
}

HBITMAP MaskBitmap(const IconFrame& frame) {
  int rows = frame.monochrome ? 2 * frame.height : frame.height;
  auto bitmap = Bitmap::createDevice(frame.width, rows, 1);
  if (!bitmap) return nullptr;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      size_t i = static_cast<size_t>(y) * frame.width + x;
      bitmap->surface().at(x, y) = frame.mask[i] ? 0xFFFFFF : 0;
      if (frame.monochrome) bitmap->surface().at(x, y + frame.height) = (frame.color[i] & 0xFFFFFF) ? 0xFFFFFF : 0;
    }
  return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}

HBITMAP ColorBitmap(const IconFrame& frame) {
  if (frame.monochrome) return nullptr;
  auto bitmap = Bitmap::createDevice(frame.width, frame.height, 32);
  if (!bitmap) return nullptr;
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(bitmap->surface().row(y), frame.color.data() + static_cast<size_t>(y) * frame.width, 4 * static_cast<size_t>(frame.width));
  return static_cast<HBITMAP>(RegisterGdiObject(bitmap));
}

HICON LoadStandard(HINSTANCE instance, LPCSTR name, bool cursor) {
  if (instance || !IS_INTRESOURCE(name)) return platform::resources::LoadIconResource(instance, name, cursor);
  HICON handle = Standard(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)), cursor);
  if (!handle) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return handle;
}

}  // namespace

extern "C" {

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) { return LoadStandard(instance, name, true); }

HICON LoadIcon(HINSTANCE instance, LPCSTR name) { return LoadStandard(instance, name, false); }

HCURSOR LoadCursorFromFile(LPCSTR fileName) {
  std::vector<uint8_t> data;
  if (!fileName || !ReadWholeFile(fileName, kMaxIconFile, data)) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto icon = data.size() >= 4 && std::memcmp(data.data(), "RIFF", 4) == 0 ? ParseAniFile(data.data(), data.size())
                                                                           : ParseIconFile(data.data(), data.size());
  if (!icon) {
    SetLastError(ERROR_FILE_CORRUPT);
    return nullptr;
  }
  icon->isIcon = false;
  return Register(icon);
}

HICON CreateIconIndirect(PICONINFO info) {
  auto mask = info ? LookupBitmap(info->hbmMask) : nullptr;
  auto color = info && info->hbmColor ? LookupBitmap(info->hbmColor) : nullptr;
  if (!mask || (info->hbmColor && !color) || (!color && mask->height() < 2)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  mask->pull();
  if (color) color->pull();
  auto icon = std::make_shared<IconObject>();
  icon->isIcon = info->fIcon != FALSE;
  icon->frames.push_back(FrameFromBitmaps(color.get(), *mask));
  const IconFrame& frame = icon->frames.front();
  icon->hotspot = icon->isIcon ? POINT{frame.width / 2, frame.height / 2}
                               : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return Register(icon);
}

BOOL GetIconInfo(HICON handle, PICONINFO info) {
  auto icon = LookupIcon(handle);
  if (!icon || !info) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const IconFrame& frame = icon->frames.front();
  info->fIcon = icon->isIcon;
  info->xHotspot = static_cast<DWORD>(icon->hotspot.x);
  info->yHotspot = static_cast<DWORD>(icon->hotspot.y);
  info->hbmMask = MaskBitmap(frame);
  info->hbmColor = ColorBitmap(frame);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int width, int height, UINT step, HBRUSH, UINT flags) {
  auto dc = LookupDC(hdc);
  auto icon = LookupIcon(handle);
  if (!dc || !icon || !dc->bitmap()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
  const IconFrame& frame = icon->frameAtStep(static_cast<int>(step));
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? 32 : frame.width;
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? 32 : frame.height;
  const Surface* s = dc->surface();
  RECT dest = dc->toSurface(RECT{x, y, x + width, y + height});
  bool mono = dc->bitmap()->monochrome();
  ForEachClipped(*dc, dest, [&](const RECT& piece) {
    for (int py = piece.top; py < piece.bottom; ++py) {
      int fy = static_cast<int>(int64_t{py - dest.top} * frame.height / height);
      uint32_t* row = s->row(py);
      for (int px = piece.left; px < piece.right; ++px) {
        int fx = static_cast<int>(int64_t{px - dest.left} * frame.width / width);
        size_t i = static_cast<size_t>(fy) * frame.width + fx;
        uint32_t d = row[px], c = frame.color[i];
        if (frame.hasAlpha && (flags & DI_NORMAL) == DI_NORMAL) {
          uint32_t a = c >> 24, out = 0;
          for (int k = 0; k < 24; k += 8)
            out |= ((((c >> k) & 0xFF) * a + ((d >> k) & 0xFF) * (255 - a) + 127) / 255) << k;
          d = out;
        } else {
          if (flags & DI_MASK) d = frame.mask[i] ? d : 0;
          if (flags & DI_IMAGE) d ^= c & 0xFFFFFF;
        }
        row[px] = mono ? ToMonochrome(d) : d & 0xFFFFFF;
      }
    }
  });
  dc->markDirty();
  dc->flush();
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DestroyIcon(HICON handle) {
  auto icon = LookupIcon(handle);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (icon->stock) return TRUE;  // shared standard images stay
  if (currentCursor.load() == handle) currentCursor = nullptr;
  return ForgetGdiObject(handle);
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON CopyIcon(HICON handle) {
  auto icon = LookupIcon(handle);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto copy = std::make_shared<IconObject>();
  copy->isIcon = icon->isIcon;
  copy->hotspot = icon->hotspot;
  copy->frames = icon->frames;
  copy->sequence = icon->sequence;
  copy->rates = icon->rates;
  return Register(copy);
}

HCURSOR SetCursor(HCURSOR cursor) {
  if (cursor && !LookupIcon(cursor)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return currentCursor.exchange(cursor);
}

HCURSOR GetCursor(void) { return currentCursor.load(); }

}  // extern "C"
