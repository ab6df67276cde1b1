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
