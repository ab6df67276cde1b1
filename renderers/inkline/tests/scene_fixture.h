// Renders of the shared test scenes through the loaded plug-in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "inkline_fixture.h"
#include "renderer_common/frame_ops.h"
#include "test_scenes/render_case.h"

namespace inkline_test {

using testscenes::Picture;
using testscenes::RenderRequest;
using testscenes::RenderResult;

class InklineScene : public ::testing::Test {
 protected:
  InklineScene() : host_(ShippedParameterFile().c_str()) {}
  void SetUp() override {
    ASSERT_NE(host_.module(), nullptr);
    ri = host_.Bind();
  }
  void TearDown() override {
    if (ri.riCloseRenderer) ri.riCloseRenderer();
  }

  // Starts the renderer at the request's size and renders it.
  RenderResult Render(const RenderRequest& request) {
    EXPECT_EQ(ri.riInitRenderer(request.options.width, request.options.height, 32), 1);
    return RenderAgain(request);
  }
  // Renders without starting the renderer again.
  RenderResult RenderAgain(const RenderRequest& request) {
    RenderResult result;
    EXPECT_TRUE(testscenes::RenderRequestWith(ri, request, &result)) << result.error;
    return result;
  }

  static RenderRequest Request(int style, int width = 64, int height = 64) {
    RenderRequest r;
    r.style = style;
    r.options.width = width;
    r.options.height = height;
    return r;
  }
  static uint32_t BackgroundOf(const RenderRequest& r) {
    return PackOpaqueColor(r.options.background[0], r.options.background[1], r.options.background[2]);
  }
  // Pixels whose colour differs from the background.
  static int Covered(const Picture& p, uint32_t background) {
    return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(),
                                          [&](uint32_t px) { return (px & 0xFFFFFF) != (background & 0xFFFFFF); }));
  }

  PluginHost host_;
  Inkline ri{};
};

}  // namespace inkline_test
