// The palette of a GIF file: every colour of the pages when they fit, else a median cut.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "imagelib/glib_records.h"

namespace vxgif {

class PaletteBuilder {
 public:
  void AddPixels(const glib::RGB32* pixels, size_t count);
  // Builds at most `colours` entries, one of them transparent when any pixel was marked.
  void Build(int colours);

  // The palette's colours as 0x00RRGGBB, the transparent entry last.
  const std::vector<uint32_t>& Colours() const { return m_palette; }
  int TransparentIndex() const { return m_transparent; }
  bool Exact() const { return m_exact; }
  // Bits of the GIF colour table: 1 to 8.
  int Bits() const;
  uint8_t IndexOf(glib::RGB32 pixel);

 private:
  struct Entry {
    uint32_t rgb;
    uint32_t count;
  };
  void MedianCut(std::vector<Entry> entries, size_t slots);
  uint8_t Nearest(uint32_t rgb) const;

  std::unordered_map<uint32_t, uint32_t> m_histogram;
  bool m_anyTransparent = false;
  std::vector<uint32_t> m_palette;
  int m_transparent = -1;
  bool m_exact = true;
  std::unordered_map<uint32_t, uint8_t> m_lookup;
};

}  // namespace vxgif
