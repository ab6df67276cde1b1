#include <vector>

#include "kit_fixture.h"

namespace {

class TextureTest : public RasterTest {
 protected:
  void TearDown() override {
    for (VQ_TEXTURE* t : textures_) vqDeleteTexture(t);
    RasterTest::TearDown();
  }
  // A 32-bit texture whose texel (c, r) is 0xFF000000 | r << 8 | c.
  VQ_TEXTURE* Coded(int w, int h) {
    VQ_TEXTURE* t = vqCreateTexture(VQ_TEXFMT_ARGB32, w, h, 0);
    std::vector<uint32_t> px(w * h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) px[r * w + c] = 0xFF000000u | r << 8 | c;
    EXPECT_EQ(vqTextureImage(t, VQ_IMAGE_BGRA32, px.data()), 1);
    textures_.push_back(t);
    return t;
  }
  // Draws the equal-y span from x0 (u0) to x1 (u1) on row 0 with the texture bound.
  void Span(VQ_TEXTURE* t, float x0, float u0, float x1, float u1, float v = 0) {
    _vqPrepareTexture(t);
    const VQ_WORKVERTEX tri[3] = {WV(x0, 0, 0xFFFFFFFF, 0.5f, u0, v), WV(x0, 0, 0xFFFFFFFF, 0.5f, u0, v),
                                  WV(x1, 0, 0xFFFFFFFF, 0.5f, u1, v)};
    halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
  }
  std::vector<VQ_TEXTURE*> textures_;
};

TEST_F(TextureTest, ColumnsAcrossATriangle) {
  Start(8, 2);
  vqSetRenderState(VQRS_PERSPECTIVE, 0);
  vqSetRenderState(VQRS_TEXTUREBLEND, VQ_TEXBLEND_REPLACE);
  Span(Coded(8, 8), 0, 0.0f, 7, 1.0f);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(x, 0), 0xFF000000u | x) << x;  // texel 7 at u = 1
  // The same coordinates through the "perspective" path at constant depth.
  vqSetRenderState(VQRS_PERSPECTIVE, 1);
  vqClear(3);
  Span(textures_[0], 0, 0.0f, 7, 1.0f);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(x, 0), 0xFF000000u | x) << x;
}

TEST_F(TextureTest, RepeatNonPowerOfTwoAndSeam) {
  Start(8, 2);
  vqSetRenderState(VQRS_PERSPECTIVE, 0);
  vqSetRenderState(VQRS_TEXTUREBLEND, VQ_TEXBLEND_REPLACE);
  // 4 x 4, u = 1.25: U = 960, column ((960 + 128) >> 8) & 3 = 0.
  Span(Coded(4, 4), 0, 1.25f, 3, 1.25f);
  EXPECT_EQ(Pixel(2, 0), 0xFF000000u);
  // A 5 x 4 texture is never bound: the triangle is drawn in its vertex colour.
  Span(Coded(5, 4), 0, 0.5f, 3, 0.5f);
  EXPECT_EQ(Pixel(2, 0), 0xFFFFFFFFu);
  // Seam: u 0.1 -> 0.9 sweeps back across an 8-texel texture; with WRAPU the 0.1 becomes 1.1.
  VQ_TEXTURE* t = Coded(8, 1);
  const VQ_WORKVERTEX tri[3] = {WV(0, 0, ~0u, 0.5f, 0.1f), WV(0, 0, ~0u, 0.5f, 0.1f), WV(7, 0, ~0u, 0.5f, 0.9f)};
  _vqPrepareTexture(t);
  halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
  EXPECT_EQ(Pixel(0, 0) & 0xFF, 1u);
  EXPECT_EQ(Pixel(3, 0) & 0xFF, 3u);
  EXPECT_EQ(Pixel(7, 0) & 0xFF, 6u);
  vqSetRenderState(VQRS_WRAPU, 1);
  halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
  EXPECT_EQ(Pixel(0, 0) & 0xFF, 0u);  // 1.1 repeats to 0.1
  EXPECT_EQ(Pixel(7, 0) & 0xFF, 6u);
  EXPECT_EQ(Pixel(3, 0) & 0xFF, 7u);  // 0.9 .. 1.1 passes the last texel and wraps
  EXPECT_EQ(Pixel(5, 0) & 0xFF, 7u);
}

TEST_F(TextureTest, ModulateAndAlpha) {
  Start(4, 2);
  vqSetRenderState(VQRS_PERSPECTIVE, 0);
  VQ_TEXTURE* t24 = vqCreateTexture(VQ_TEXFMT_RGB24, 2, 2, 0);
  textures_.push_back(t24);
  const uint8_t bgr[12] = {200, 100, 50, 200, 100, 50, 200, 100, 50, 200, 100, 50};
  ASSERT_EQ(vqTextureImage(t24, VQ_IMAGE_BGR24, bgr), 1);
  _vqPrepareTexture(t24);
  const VQ_WORKVERTEX tri[3] = {WV(0, 0, 0x40808080), WV(0, 0, 0x40808080), WV(3, 0, 0x40808080)};
  halDrawVertices(VQ_DRAW_TRIANGLES, tri, 3);
  // Modulate: texel x colour >> 8, alpha the texel's (255 for 24-bit texels).
  EXPECT_EQ(Pixel(1, 0), 0xFF000000u | (50 * 128 >> 8) << 16 | (100 * 128 >> 8) << 8 | (200 * 128 >> 8));
  halSampleTexture(0, 0, 0, 0);
  int texel[4];
  halGetTexel(texel);
  EXPECT_EQ(texel[3], 255);
  // A 32-bit texture filled from a 24-bit image has alpha 0.
  VQ_TEXTURE* t32 = vqCreateTexture(VQ_TEXFMT_ARGB32, 2, 2, 0);
  textures_.push_back(t32);
  ASSERT_EQ(vqTextureImage(t32, VQ_IMAGE_BGR24, bgr), 1);
  _vqPrepareTexture(t32);
  halSampleTexture(1, 1, 0, 0);
  halGetTexel(texel);
  EXPECT_EQ(texel[0], 200);
  EXPECT_EQ(texel[3], 0);
}

TEST_F(TextureTest, Filters) {
  Start(2, 2);
  VQ_TEXTURE* t = vqCreateTexture(VQ_TEXFMT_ARGB32, 4, 2, 0);
  textures_.push_back(t);
  // Blue channel 0, 40, 80, 120 / 160, 200, 240, 255; alpha 255.
  const uint32_t px[8] = {0xFF000000, 0xFF000028, 0xFF000050, 0xFF000078, 0xFF0000A0, 0xFF0000C8, 0xFF0000F0, 0xFF0000FF};
  vqTextureImage(t, VQ_IMAGE_BGRA32, px);
  _vqPrepareTexture(t);
  const struct {
    const char* name;
    int filter, smooth, c, r, fc, fr;
    int blue;
  } cases[] = {
      {"nearest", 510, 0, 1, 1, 200, 200, 200},
      {"bilinear", 511, 0, 1, 0, 128, 64, (40 * 128 * 192 + 80 * 128 * 192 + 200 * 128 * 64 + 240 * 128 * 64) >> 16},
      {"bilinear last column", 511, 0, 3, 0, 128, 0, 120},
      {"five-tap", 512, 0, 1, 0, 0, 0, (4 * 40 + 0 + 80 + 40 + 200) >> 3},
      {"four-neighbour", 513, 0, 2, 1, 0, 0, (200 + 255 + 80 + 240) >> 2},
      {"smoothed", 510, 1, 1, 0, 64, 192, ((192 * 40 + 64 * 0) + (192 * 40 + 64 * 200)) >> 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vqSetRenderState(VQRS_TEXTUREFILTER, c.filter);
    vqSetRenderState(VQRS_SMOOTHSAMPLE, c.smooth);
    halSampleTexture(c.c, c.r, c.fc, c.fr);
    int texel[4];
    halGetTexel(texel);
    EXPECT_EQ(texel[0], c.blue);
  }
}

TEST_F(TextureTest, RefusedFormats) {
  Start(2, 2);
  EXPECT_EQ(vqCreateTexture(7, 4, 4, 0), nullptr);
  EXPECT_EQ(vqCreateTexture(VQ_TEXFMT_RGB24, 0, 4, 0), nullptr);
  VQ_TEXTURE* t = Coded(2, 2);
  uint32_t px[4] = {};
  EXPECT_EQ(vqTextureImageEx(t, 9, 1, px), 0);
  EXPECT_EQ(vqTextureImageEx(t, VQ_IMAGE_BGR24, 1, nullptr), 0);
  EXPECT_EQ(_vqPrepareTexture(nullptr), 0);
  EXPECT_EQ(_vqPrepareTexture(t), 1);
  t->format = 7;
  EXPECT_EQ(_vqPrepareTexture(t), 0);
  t->format = VQ_TEXFMT_ARGB32;
  EXPECT_EQ(vqCommitTexture(t), 1);
  EXPECT_EQ(debug_.text(),
            "VQ:vqCreateTexture:Unsupported texture format : 7\n"
            "VQ:vqCreateTexture:Invalid texture size : 0 x 4\n"
            "VQ:vqTextureImageEx:Unsupported image format : 9\n"
            "VQ:_vqPrepareTexture:Unsupported text format : 7\n\n");
}

TEST_F(TextureTest, BackgroundImageStretchedNearest) {
  Start(4, 2);
  const uint8_t rgb[6] = {10, 20, 30, 40, 50, 60};  // 2 x 1, red first
  const PX_IMAGE image = {2, 1, 24, 2, nullptr, const_cast<uint8_t*>(rgb)};
  ASSERT_EQ(vqSetBackgroundImage(&image), 1);
  vqSetClearColor(1, 1, 1);
  ASSERT_EQ(vqBeginScene(nullptr), 1);
  const uint32_t expected[4] = {0x000A141E, 0x000A141E, 0x0028323C, 0x0028323C};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), expected[x]) << x << "," << y;
  ASSERT_EQ(vqSetBackgroundImage(nullptr), 1);
  vqBeginScene(nullptr);
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFFFu);
  // Before the context is ready the background is switched on but not filled.
  ctx_->ready = 0;
  const uint8_t other[6] = {99, 99, 99, 99, 99, 99};
  const PX_IMAGE second = {2, 1, 24, 2, nullptr, const_cast<uint8_t*>(other)};
  EXPECT_EQ(vqSetBackgroundImage(&second), 1);
  EXPECT_EQ(ctx_->backgroundOn, 1);
  EXPECT_EQ(ctx_->backgroundBuffer[0], 0x000A141Eu);
  ctx_->ready = 1;
  const PX_IMAGE empty = {0, 1, 24, 2, nullptr, nullptr};
  EXPECT_EQ(vqSetBackgroundImage(&empty), 0);
  vqCloseRenderer();
  EXPECT_EQ(vqSetBackgroundImage(nullptr), 0);
}

}  // namespace
