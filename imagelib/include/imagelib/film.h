// The image model of Vexl: a film of slides, each holding layers of pixels or a metafile.
#pragma once

#include "imagelib/filter_manager.h"
#include "imagelib/gen.h"
#include "imagelib/glib_records.h"

namespace glib {

class Layer {
 public:
  Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  virtual ~Layer() { Release(); }

  // Each setter first releases what the layer held.
  void SetPixels(RGB32* pixels, int x, int y, int width, int height);
  void SetMetafile(HENHMETAFILE metafile, int x, int y, int width, int height);
  void Release();

  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
  RGB32* m_pixels = nullptr;
  HENHMETAFILE m_metafile = nullptr;
};

class Slide {
 public:
  Slide() = default;
  Slide(const Slide&) = delete;
  Slide& operator=(const Slide&) = delete;
  virtual ~Slide() = default;

  gen::basic_string<char> m_name;
  gen::array_ptr<Layer> m_layers;
  int m_delay = kDefaultDelay;
  double m_xResolution = kDefaultResolution;
  double m_yResolution = kDefaultResolution;
};

class Film {
 public:
  // The film's state: the filter host first.
  struct State {
    explicit State(const char* folder) : manager(folder) {}
    FilterManager manager;
    gen::array_ptr<Slide> slides;
    gen::basic_string<char> message;
    Layer* preview = new Layer;
    uint32_t background;
    ImageDataExchange::ProgressProc progress = nullptr;
    void* progressContext = nullptr;
  };

  // Loads the filter modules of the folder.
  explicit Film(const char* filterFolder);
  Film(const Film&) = delete;
  Film& operator=(const Film&) = delete;
  virtual ~Film();

  virtual bool Reload(const char* path, int flag);
  virtual bool Load(const char* path, int flag);
  virtual bool LoadAt(const char* path, int flag, unsigned index);
  virtual bool LoadThumbnail(const char* path);
  virtual bool QueryFileInfo(const char* path, IMGInfo** out);
  virtual bool Save(const char* path, BaseFormatDesc* options);
  virtual void Clear();

  unsigned GetSlideCount() const { return m_state->slides.GetCount(); }
  Slide* GetSlide(unsigned index) const { return m_state->slides[index]; }
  void SetBackground(uint32_t colour) { m_state->background = colour; }
  uint32_t GetBackground() const { return m_state->background; }
  const char* GetMessage() const { return m_state->message.c_str(); }
  const Layer& GetPreview() const { return *m_state->preview; }
  FilterManager& GetFilterManager() { return m_state->manager; }

 private:
  void PrepareExchange(ImageDataExchange& x, bool withBackground) const;
  static void ReleasePages(ImageDataExchange& x);

  State* m_state;
};

}  // namespace glib
