#include "renderer_common/mask_marking.h"

#include <gtest/gtest.h>

#include <vector>

#include "renderer_common/rand_range.h"

namespace {

struct Window {
  int width, height, radius, step;
};

// A sparse random source pattern, with the corners set so the border rule is exercised.
std::vector<uint8_t> Sources(int width, int height, uint32_t seed) {
  RandRange random(seed);
  std::vector<uint8_t> sources(static_cast<size_t>(width) * height);
  for (auto& s : sources) s = random.Next() % 23 == 0;
  sources[0] = 1;
  sources.back() = 1;
  return sources;
}

const Window kWindows[] = {{1, 1, 0, 1},  {1, 7, 3, 1},   {17, 9, 0, 1}, {17, 9, 1, 1}, {40, 31, 5, 1},
                           {40, 31, 6, 2}, {40, 31, 7, 2}, {33, 20, 8, 4}, {33, 20, 3, 4}, {12, 12, 20, 3}};

TEST(MaskMarking, DilationEqualsMarkingEverySourcePixel) {
  for (const Window& w : kWindows) {
    const auto sources = Sources(w.width, w.height, 7 + w.radius);
    std::vector<uint8_t> reference(sources.size(), 0x40), fast(sources.size(), 0x40);
    for (int y = 0; y < w.height; ++y)
      for (int x = 0; x < w.width; ++x)
        if (sources[static_cast<size_t>(y) * w.width + x])
          MarkMaskSquare(reference.data(), 0x02, x, y, w.width, w.height, w.radius, w.step);
    MarkMaskSquares(fast.data(), 0x02, sources.data(), w.width, w.height, w.radius, w.step);
    EXPECT_EQ(fast, reference) << w.width << "x" << w.height << " r" << w.radius << " s" << w.step;
  }
}

TEST(MaskMarking, WindowCountsEqualDirectCounts) {
  for (const Window& w : kWindows) {
    auto mask = Sources(w.width, w.height, 11 + w.step);
    for (auto& m : mask) m = m ? 0x21 : 0x20;  // other bits must not count
    WindowCounts counts;
    CountWindowBits(counts, mask.data(), 0x01, w.width, w.height, w.radius, w.step);
    for (int y = 0; y < w.height; ++y) {
      for (int x = 0; x < w.width; ++x) {
        int inside = 0, marked = 0;
        for (int dy = -w.radius; dy <= w.radius; dy += w.step)
          for (int dx = -w.radius; dx <= w.radius; dx += w.step) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= w.width || sy >= w.height) continue;
            ++inside;
            marked += mask[static_cast<size_t>(sy) * w.width + sx] & 1;
          }
        const size_t i = static_cast<size_t>(y) * w.width + x;
        ASSERT_EQ(counts.inside(i), inside) << x << "," << y << " r" << w.radius << " s" << w.step;
        ASSERT_EQ(counts.marked[i], marked) << x << "," << y << " r" << w.radius << " s" << w.step;
      }
    }
  }
}

TEST(MaskMarking, SquareAtTheBorderIsPulledOntoIt) {
  std::vector<uint8_t> mask(5 * 4, 0);
  MarkMaskSquare(mask.data(), 0x20, 0, 0, 5, 4, 2, 1);
  const std::vector<uint8_t> expected = {0x20, 0x20, 0x20, 0, 0, 0x20, 0x20, 0x20, 0, 0,
                                         0x20, 0x20, 0x20, 0, 0, 0,    0,    0,    0, 0};
  EXPECT_EQ(mask, expected);
}

TEST(RandRange, FollowsTheRunTimeLibrarySequence) {
  // The first values of the classic generator after srand(1).
  RandRange random(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int value : expected) EXPECT_EQ(random.Next(), value);
  RendererSrand(1);
  EXPECT_EQ(RendererRand(), 41);
  RandRange other(12345);
  for (int i = 0; i < 1000; ++i) {
    const int v = other.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, RandRange::kMax);
  }
}

}  // namespace
