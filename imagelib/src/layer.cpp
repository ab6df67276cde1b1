#include "imagelib/film.h"
#include "imagelib/metafile.h"

namespace glib {

void Layer::SetPixels(RGB32* pixels, int x, int y, int width, int height) {
  Release();
  m_pixels = pixels;
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
}

void Layer::SetMetafile(HENHMETAFILE metafile, int x, int y, int width, int height) {
  Release();
  m_metafile = metafile;
  m_x = x;
  m_y = y;
  m_width = width;
  m_height = height;
}

void Layer::Release() {
  FreePixels(m_pixels);
  m_pixels = nullptr;
  DeleteMetafile(m_metafile);
  m_metafile = nullptr;
}

}  // namespace glib
