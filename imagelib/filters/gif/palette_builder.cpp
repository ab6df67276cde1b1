#include "palette_builder.h"

#include <algorithm>
#include <array>

namespace vxgif {
namespace {

int Channel(uint32_t rgb, int c) { return static_cast<int>(rgb >> (16 - 8 * c) & 0xFF); }

struct Box {
  std::vector<uint32_t> rgb;
  std::vector<uint32_t> count;
  int WidestChannel(int& range) const {
    int best = 0;
    range = -1;
    for (int c = 0; c < 3; ++c) {
      int lo = 255, hi = 0;
      for (uint32_t v : rgb) {
        lo = std::min(lo, Channel(v, c));
        hi = std::max(hi, Channel(v, c));
      }
      if (hi - lo > range) {
        range = hi - lo;
        best = c;
      }
    }
    return best;
  }
  uint32_t Average() const {
    uint64_t sum[3] = {}, total = 0;
    for (size_t i = 0; i < rgb.size(); ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += uint64_t(Channel(rgb[i], c)) * count[i];
      total += count[i];
    }
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= static_cast<uint32_t>((sum[c] + total / 2) / total) << (16 - 8 * c);
    return out;
  }
};

}  // namespace

void PaletteBuilder::AddPixels(const glib::RGB32* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (pixels[i].reserved == glib::kTransparentMark) {
      m_anyTransparent = true;
      continue;
    }
    ++m_histogram[glib::RgbFromPixel(pixels[i])];
  }
}

void PaletteBuilder::Build(int colours) {
  size_t slots = static_cast<size_t>(std::max(1, colours - (m_anyTransparent ? 1 : 0)));
  std::vector<Entry> entries;
  entries.reserve(m_histogram.size());
  for (const auto& [rgb, count] : m_histogram) entries.push_back({rgb, count});
  // Frequent colours first; ties by value so the palette does not depend on hashing.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.count != b.count ? a.count > b.count : a.rgb < b.rgb; });
  m_exact = entries.size() <= slots;
  if (m_exact) {
    for (const Entry& e : entries) m_palette.push_back(e.rgb);
  } else {
    MedianCut(std::move(entries), slots);
  }
  if (m_palette.empty() && !m_anyTransparent) m_palette.push_back(0);
  if (m_anyTransparent) {
    m_transparent = static_cast<int>(m_palette.size());
    m_palette.push_back(0);
  }
}

void PaletteBuilder::MedianCut(std::vector<Entry> entries, size_t slots) {
  std::vector<Box> boxes(1);
  for (const Entry& e : entries) {
    boxes[0].rgb.push_back(e.rgb);
    boxes[0].count.push_back(e.count);
  }
  while (boxes.size() < slots) {
    // Split the box with the widest channel range at its weighted median.
    size_t pick = 0;
    int pickRange = -1, pickChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].rgb.size() < 2) continue;
      int range;
      int channel = boxes[b].WidestChannel(range);
      if (range > pickRange) {
        pickRange = range;
        pick = b;
        pickChannel = channel;
      }
    }
    if (pickRange < 0) break;
    Box& box = boxes[pick];
    std::vector<size_t> order(box.rgb.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return Channel(box.rgb[a], pickChannel) < Channel(box.rgb[b], pickChannel);
    });
    uint64_t total = 0, running = 0;
    for (uint32_t c : box.count) total += c;
    size_t split = 1;
    for (; split < order.size() - 1; ++split) {
      running += box.count[order[split - 1]];
      if (running * 2 >= total) break;
    }
    Box low, high;
    for (size_t i = 0; i < order.size(); ++i) {
      Box& to = i < split ? low : high;
      to.rgb.push_back(box.rgb[order[i]]);
      to.count.push_back(box.count[order[i]]);
    }
    boxes[pick] = std::move(low);
    boxes.push_back(std::move(high));
  }
  for (const Box& box : boxes) m_palette.push_back(box.Average());
}

int PaletteBuilder::Bits() const {
  int bits = 1;
  while ((size_t(1) << bits) < m_palette.size()) ++bits;
  return bits;
}

uint8_t PaletteBuilder::Nearest(uint32_t rgb) const {
  size_t opaque = m_palette.size() - (m_transparent >= 0 ? 1 : 0);
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < opaque; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
      int delta = Channel(rgb, c) - Channel(m_palette[i], c);
      d += delta * delta;
    }
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t PaletteBuilder::IndexOf(glib::RGB32 pixel) {
  if (pixel.reserved == glib::kTransparentMark && m_transparent >= 0) return static_cast<uint8_t>(m_transparent);
  uint32_t rgb = glib::RgbFromPixel(pixel);
  auto found = m_lookup.find(rgb);
  if (found != m_lookup.end()) return found->second;
  uint8_t index = Nearest(rgb);
  m_lookup.emplace(rgb, index);
  return index;
}

}  // namespace vxgif
