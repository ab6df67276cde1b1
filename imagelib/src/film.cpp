#include "imagelib/film.h"

#include "imagelib/metafile.h"
#include "runtime/brisk.h"

namespace glib {
namespace {

// The window colour the film starts with, as a COLORREF.
constexpr uint32_t kWindowColour = 0x00FFFFFF;

}  // namespace

Film::Film(const char* filterFolder) : m_state(new State(filterFolder)) { m_state->background = kWindowColour; }

Film::~Film() {
  delete m_state->preview;
  delete m_state;
}

void Film::PrepareExchange(ImageDataExchange& x, bool withBackground) const {
  x.m_formatId = kExchangeFormatId;
  x.m_progress = m_state->progress;
  x.m_progressContext = m_state->progressContext;
  x.m_message = &m_state->message;
  if (withBackground) x.m_background = m_state->background;
}

// Frees whatever a failed module call left in the exchange, owned or not.
void Film::ReleasePages(ImageDataExchange& x) {
  for (unsigned i = 0; i < x.m_pages.GetCount(); ++i) {
    ImageDataExchange::Page& page = x.m_pages[i];
    FreePixels(page.pixels);
    DeleteMetafile(page.metafile);
    page.pixels = nullptr;
    page.metafile = nullptr;
    page.ownsPixels = 0;
  }
}

bool Film::Reload(const char* path, int flag) {
  Clear();
  return Load(path, flag);
}

bool Film::Load(const char* path, int flag) {
  m_state->message.Empty();
  ImageDataExchange x;
  PrepareExchange(x, true);
  if (!m_state->manager.LoadImage(path, &x, flag)) {
    ReleasePages(x);
    return false;
  }
  for (unsigned i = 0; i < x.m_pages.GetCount(); ++i) {
    ImageDataExchange::Page& page = x.m_pages[i];
    auto* layer = new Layer;
    if (page.pixels)
      layer->SetPixels(page.pixels, 0, 0, page.width, page.height);
    else
      layer->SetMetafile(page.metafile, 0, 0, page.width, page.height);
    // The layer owns the content now.
    page.pixels = nullptr;
    page.metafile = nullptr;
    page.ownsPixels = 0;
    auto* slide = new Slide;
    slide->m_delay = page.delay;
    if (path) slide->m_name.Assign(path);
    slide->m_xResolution = page.xResolution;
    slide->m_yResolution = page.yResolution;
    slide->m_layers.Add(layer);
    m_state->slides.Add(slide);
  }
  return true;
}

bool Film::LoadAt(const char* path, int flag, unsigned index) {
  unsigned oldCount = GetSlideCount();
  if (index >= oldCount) return false;
  bool loaded = Load(path, flag);
  for (unsigned i = oldCount; i < GetSlideCount(); ++i) m_state->slides.Swap(index++, i);
  return loaded;
}

bool Film::LoadThumbnail(const char* path) {
  m_state->message.Empty();
  ImageDataExchange x;
  PrepareExchange(x, true);
  if (!m_state->manager.LoadThumbnail(path, &x)) {
    ReleasePages(x);
    return false;
  }
  ImageDataExchange::Page& page = x.m_pages[0];
  if (page.pixels)
    m_state->preview->SetPixels(page.pixels, 0, 0, page.width, page.height);
  else
    m_state->preview->SetMetafile(page.metafile, 0, 0, page.width, page.height);
  page.pixels = nullptr;
  page.metafile = nullptr;
  page.ownsPixels = 0;
  // Further pages are not used.
  ReleasePages(x);
  return true;
}

bool Film::QueryFileInfo(const char* path, IMGInfo** out) {
  m_state->message.Empty();
  return m_state->manager.GetFileInfo(path, out);
}

bool Film::Save(const char* path, BaseFormatDesc* options) {
  m_state->message.Empty();
  ImageDataExchange x;
  PrepareExchange(x, false);
  unsigned count = GetSlideCount();
  unsigned rangeEnd = options->m_firstSlide + options->m_slideCount;
  unsigned end = rangeEnd < count ? rangeEnd : count;
  for (unsigned i = options->m_firstSlide; i < end; ++i) {
    Slide* slide = m_state->slides[i];
    Layer* layer = slide->m_layers[0];
    if (layer->m_width <= 0 || layer->m_height <= 0) continue;
    ImageDataExchange::Page page;
    page.pixels = layer->m_pixels;
    page.metafile = layer->m_metafile;
    page.width = layer->m_width;
    page.height = layer->m_height;
    page.delay = slide->m_delay;
    page.xResolution = options->m_xResolution != 0.0 ? options->m_xResolution : slide->m_xResolution;
    page.yResolution = options->m_yResolution != 0.0 ? options->m_yResolution : slide->m_yResolution;
    if (layer->m_metafile && !(options->m_formatId & kMetafileFormatBit)) {
      page.pixels = EMF2RGB(layer->m_metafile, slide->m_yResolution, slide->m_xResolution, &page.width,
                            &page.height, m_state->background, nullptr, nullptr);
      // A metafile that cannot be drawn leaves nothing to save for this slide.
      if (!page.pixels) return false;
      page.ownsPixels = 1;
    }
    x.m_pages.Add(std::move(page));
  }
  if (x.m_pages.GetCount() == 0) return false;
  return m_state->manager.SaveImage(path, &x, options);
}

void Film::Clear() {
  m_state->message.Empty();
  m_state->preview->Release();
  m_state->slides.RemoveAll();
}

}  // namespace glib
