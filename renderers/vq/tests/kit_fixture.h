// Shared helpers for the kit's tests: message capture and a fixture owning one context.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "vq/vq.h"

// Collects everything the kit writes to its debug channel while alive.
class DebugCapture {
 public:
  DebugCapture() { vqSetDebugHook(&DebugCapture::Append, &text_); }
  ~DebugCapture() { vqSetDebugHook(nullptr, nullptr); }
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  static void Append(const char* piece, void* user) { static_cast<std::string*>(user)->append(piece); }
  std::string text_;
};

// A fresh context of the given size for each test, closed afterwards.
class KitTest : public ::testing::Test {
 protected:
  void Init(int width, int height) {
    ctx_ = vqInitRenderer(0, width, height, 32);
    ASSERT_NE(ctx_, nullptr);
  }
  void TearDown() override { vqCloseRenderer(); }

  uint32_t Pixel(int x, int y) const { return ctx_->colorBuffer[y * ctx_->width + x]; }
  uint32_t Depth(int x, int y) const { return ctx_->depthBuffer[y * ctx_->width + x]; }

  VQ_CONTEXT* ctx_ = nullptr;
  DebugCapture debug_;
};

inline VQ_WORKVERTEX WV(float x, float y, uint32_t color = 0xFFFFFFFF, float z = 0.5f, float u = 0, float v = 0) {
  return {x, y, z, color, 0, u, v};
}

// A context whose buffers start black with cleared depth and no culling, for pixel tests.
class RasterTest : public KitTest {
 protected:
  void Start(int width, int height) {
    Init(width, height);
    vqSetClearColor(0, 0, 0);
    vqClear(3);
    vqSetRenderState(VQRS_CULLMODE, VQ_CULL_NONE);
  }
  // One line per row: '#' where the pixel differs from the clear colour.
  std::string Map() const {
    std::string out;
    for (int y = 0; y < ctx_->height; ++y) {
      for (int x = 0; x < ctx_->width; ++x) out += Pixel(x, y) != 0xFF000000u ? '#' : '.';
      out += '\n';
    }
    return out;
  }
  int Count() const {
    int n = 0;
    for (int i = 0; i < ctx_->width * ctx_->height; ++i) n += ctx_->colorBuffer[i] != 0xFF000000u;
    return n;
  }
  // The map of a shape given as one string per row.
  static std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) (out += r) += '\n';
    return out;
  }
};
