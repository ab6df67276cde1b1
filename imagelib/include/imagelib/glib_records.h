// Records that cross between Vexl and its filter modules in memory. Both sides compile this
// header, so field order is fixed; sizes are checked below for the native build.
#pragma once

#include <cstdint>
#include <utility>

#include "imagelib/gen.h"
#include "imagelib/pixel_memory.h"
#include "platform/types.h"
#include "runtime/pixel.h"

namespace glib {

// The format id of the GIF filter module's one format.
constexpr unsigned kGifFormatId = 2;
// Format ids with this bit take metafiles unrasterised at save time.
constexpr unsigned kMetafileFormatBit = 0x8000;
// The id the library writes into every exchange before detection.
constexpr unsigned kExchangeFormatId = 0x8006;
// Saves are refused above this id.
constexpr unsigned kLastSavableFormatId = 0x8004;
constexpr int kDefaultDelay = 10;
// Filter modules that read transparency give such pixels the exchange's background colour and
// set their fourth byte to this mark, so a module that writes transparency can keep it.
constexpr uint8_t kTransparentMark = 0xFF;
constexpr double kDefaultResolution = 72.0;

}  // namespace glib

// Handed by a module to the exchange's progress callback.
struct FilterProgress {
  int totalRows;
  int currentRow;  // -1 before the first row, -2 after the last
  void* context;
  int one = 1;
  gen::basic_string<char> text;
};

namespace glib {

class ImageDataExchange {
 public:
  using AllocProc = RGB32* (*)(int pixelCount);
  using ProgressProc = bool (*)(const FilterProgress* progress);

  // One decoded or to-be-saved image.
  struct Page {
    Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    Page(Page&& other) noexcept { *this = std::move(other); }
    // Ownership of the pixels moves with the page.
    Page& operator=(Page&& other) noexcept {
      if (this != &other) {
        Release();
        pixels = other.pixels;
        metafile = other.metafile;
        ownsPixels = other.ownsPixels;
        width = other.width;
        height = other.height;
        delay = other.delay;
        xResolution = other.xResolution;
        yResolution = other.yResolution;
        other.ownsPixels = 0;
      }
      return *this;
    }
    ~Page() { Release(); }
    void Release() {
      if (ownsPixels) FreePixels(pixels);
      ownsPixels = 0;
    }

    RGB32* pixels = nullptr;
    HENHMETAFILE metafile = nullptr;
    uint8_t ownsPixels = 0;
    uint8_t reserved[3] = {};
    int width = 0;
    int height = 0;
    int delay = kDefaultDelay;
    double xResolution = kDefaultResolution;
    double yResolution = kDefaultResolution;
  };

  ImageDataExchange() = default;
  ImageDataExchange(const ImageDataExchange&) = delete;
  ImageDataExchange& operator=(const ImageDataExchange&) = delete;
  virtual ~ImageDataExchange() = default;

  unsigned m_formatId = kExchangeFormatId;
  AllocProc m_allocPixels = nullptr;
  ProgressProc m_progress = nullptr;
  void* m_progressContext = nullptr;
  gen::array<Page> m_pages;
  gen::basic_string<char>* m_message = nullptr;
  uint32_t m_background = 0;
};

class BaseFormatDesc {
 public:
  explicit BaseFormatDesc(unsigned formatId) : m_formatId(formatId) {}
  BaseFormatDesc(const BaseFormatDesc&) = delete;
  BaseFormatDesc& operator=(const BaseFormatDesc&) = delete;
  virtual ~BaseFormatDesc() = default;

  uint32_t m_reserved = 0;
  unsigned m_formatId;
  int m_width = 0;
  int m_height = 0;
  int m_bitsPerPixel = 0;
  int m_option1 = 1;
  int m_fileLength = 0;
  double m_xResolution = 0.0;  // 0.0 keeps each slide's own
  double m_yResolution = 0.0;
  unsigned m_firstSlide = 0;
  unsigned m_slideCount = 0xFFFFFFFFu;  // with first slide 0: all
  uint8_t m_optionByte1 = 0;
  uint8_t m_optionByte2 = 1;
  uint8_t m_optionByte3 = 0;
  uint8_t m_optionByte4 = 0;
  int m_option2 = 8;
};

// Save options that only the GIF module reads.
class GIFSave : public BaseFormatDesc {
 public:
  explicit GIFSave(unsigned formatId) : BaseFormatDesc(formatId) {}

  uint8_t m_gifByte = 0;
  int m_colorCount = 256;
  uint8_t m_optimize = 0;
};

// File information, created by a module's GetFileInfo and deleted by the receiver.
class IMGInfo : public BaseFormatDesc {
 public:
  explicit IMGInfo(unsigned formatId) : BaseFormatDesc(formatId) {}
};

// One run-length encoded row: start offset and length.
struct StrRLE {
  uint32_t start = 0;
  uint32_t length = 0;
};
static_assert(sizeof(StrRLE) == 8, "StrRLE layout");

struct FilterFormatDesc;

}  // namespace glib

// The filter module interface, exported by name from every module.
using FilterRegisterProc = glib::FilterFormatDesc* (*)(unsigned formatId, int headerBytes, int patternLength,
                                                        const char* pattern, const char* extensions,
                                                        const char* dialogFilter);
using LoadImageDataProc = bool (*)(char* path, glib::ImageDataExchange* x, int flag);
using GetFileInfoProc = bool (*)(const char* path, unsigned formatId, glib::IMGInfo** out);
using GetFilterInfoProc = int (*)(FilterRegisterProc reg, gen::array_ptr<glib::FilterFormatDesc>* list);
using SaveImageDataProc = bool (*)(const char* path, glib::ImageDataExchange* x, glib::BaseFormatDesc* options);
using LoadImageThumbnailProc = bool (*)(const char* path, glib::ImageDataExchange* x);

namespace glib {

// One registered format.
struct FilterFormatDesc {
  unsigned formatId = 0;
  int headerBytes = 0;
  int patternLength = 0;  // -1: the pattern is a NUL-terminated text
  gen::basic_string<char> pattern;
  gen::basic_string<char> extensions;  // lower case, no dots, "\n"-separated
  gen::basic_string<char> dialogFilter;
  uint8_t decideByExtension = 0;
  uint8_t readOnly = 0;
  uint8_t reserved[2] = {};
  HMODULE module = nullptr;  // only on a module's first format, so it is freed once
  LoadImageThumbnailProc loadImageThumbnail = nullptr;
  GetFileInfoProc getFileInfo = nullptr;
  LoadImageDataProc loadImageData = nullptr;
  SaveImageDataProc saveImageData = nullptr;
};

// Native sizes of the shared records; a change here breaks every built module.
static_assert(sizeof(gen::base_array) == 24 && sizeof(gen::array<char>) == 32 &&
                  sizeof(gen::basic_string<char>) == 32 && sizeof(gen::array_ptr<int>) == 40,
              "gen container layouts");
static_assert(sizeof(ImageDataExchange::Page) == 48, "Page layout");
static_assert(sizeof(ImageDataExchange) == 88, "ImageDataExchange layout");
static_assert(sizeof(FilterProgress) == 56, "FilterProgress layout");
static_assert(sizeof(BaseFormatDesc) == 72, "BaseFormatDesc layout");
static_assert(sizeof(GIFSave) == 88, "GIFSave layout");
static_assert(sizeof(IMGInfo) == 72, "IMGInfo layout");
static_assert(sizeof(FilterFormatDesc) == 160, "FilterFormatDesc layout");

}  // namespace glib
