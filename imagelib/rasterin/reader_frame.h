// What rasterin's six readers share: the input stream, the pixel block with its progress
// calls and the page, and the information record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "imagelib/glib_records.h"
#include "platform/image_limits.h"

namespace rasterin {

// Format ids, in registration order.
constexpr unsigned kGemImg = 18;
constexpr unsigned kIff = 19;
constexpr unsigned kSunRaster = 20;
constexpr unsigned kSgi = 21;
constexpr unsigned kXbm = 22;
constexpr unsigned kXpm = 23;

// A header asking for more than platform::kMaxImagePixels is refused before any block is
// allocated (a tiny hostile file must not cost a multi-gigabyte temporary file).

uint16_t BigEndian16(const uint8_t* p);
uint32_t BigEndian32(const uint8_t* p);

// A file opened "rb", with a 32 KB stream buffer unless told otherwise.
class InputFile {
 public:
  InputFile(const char* path, bool buffered = true);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  explicit operator bool() const { return m_file != nullptr; }
  FILE* Get() const { return m_file; }
  // Reads exactly n bytes; false on a short read.
  bool Read(void* buffer, size_t n);
  // Bytes read, up to n.
  size_t ReadSome(void* buffer, size_t n);
  int Byte() { return std::fgetc(m_file); }
  bool Seek(uint64_t offset);
  uint64_t Tell() const;
  uint64_t Length() const { return m_length; }
  uint64_t Remaining() const;
  // True once a read has hit the end, as feof.
  bool Ended() const { return std::feof(m_file) != 0; }

 private:
  FILE* m_file = nullptr;
  std::unique_ptr<char[]> m_buffer;
  uint64_t m_length = 0;
};

// The one page a reader delivers: the pixel block, its rows and the progress calls.
class PageTarget {
 public:
  PageTarget(glib::ImageDataExchange* x, uint32_t width, uint32_t height);
  ~PageTarget();
  PageTarget(const PageTarget&) = delete;
  PageTarget& operator=(const PageTarget&) = delete;

  // False for an empty or oversized image or when the exchange gives no block.
  bool Allocate();
  glib::RGB32* Row(uint32_t y) { return m_pixels + static_cast<size_t>(y) * m_width; }
  uint32_t Width() const { return m_width; }
  uint32_t Height() const { return m_height; }

  // Progress: once before the first row, then before each row whose index is a multiple
  // of the step (reporting `reported`); false when the callback asks to stop.
  void BeginRows();
  bool BeforeRow(uint32_t index, int reported);
  bool BeforeRow(uint32_t index) { return BeforeRow(index, static_cast<int>(index)); }
  // Closes the progress, appends the page and returns !cancelled.
  bool Finish(bool cancelled);

  // What filling one row found: the row is whole, the data end before it (the rows so far
  // make the page), or the file is damaged (no page).
  enum class RowResult { kFilled, kDataEnded, kDamaged };
  // The row loop of the readers that deliver rows top to bottom: progress, then
  // fill(y, row) for each row, then Finish. False when damaged or cancelled.
  template <typename Fill>
  bool FillRows(Fill&& fill) {
    BeginRows();
    bool cancelled = false;
    for (uint32_t y = 0; y < m_height; ++y) {
      if (!BeforeRow(y)) {
        cancelled = true;
        break;
      }
      RowResult result = fill(y, Row(y));
      if (result == RowResult::kDamaged) return false;
      if (result == RowResult::kDataEnded) break;
    }
    return Finish(cancelled);
  }

 private:
  bool Report(int row);

  glib::ImageDataExchange* m_x;
  uint32_t m_width;
  uint32_t m_height;
  glib::RGB32* m_pixels = nullptr;
  uint64_t m_rowsPerStep = 0;
};

// Creates the information record and hands it out before anything can fail.
glib::IMGInfo* BeginInfo(glib::IMGInfo** out);
bool FillInfo(glib::IMGInfo* info, unsigned formatId, uint32_t width, uint32_t height, int bits, uint64_t length);

}  // namespace rasterin
