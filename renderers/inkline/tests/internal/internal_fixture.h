// The renderer's state reached in process: the shipped parameter file loaded as at load time
// and the kit started.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "buffer_readback.h"
#include "descriptors.h"
#include "imaging/image.h"
#include "inkline_params.h"
#include "parameter_file.h"
#include "parameters.h"
#include "renderer_lifecycle.h"
#include "scene_render.h"
#include "test_scenes/renderer_plugin.h"
#include "vq/vq_records.h"

namespace inkline_internal {

// The renderer functions of this process, as the shared render cases call them.
inline testscenes::RendererFunctions InProcessRenderer() {
  testscenes::RendererFunctions ri;
  ri.riInitRenderer = InitRenderer;
  ri.riCloseRenderer = CloseRenderer;
  ri.riGetRendererDesc = GetRendererDesc;
  ri.riGetStyleDesc = GetStyleDesc;
  ri.riGetParameterDesc = GetParameterDesc;
  ri.riLoadScene = LoadScene;
  ri.riRenderScene = RenderScene;
  ri.riSetParameter = SetParameter;
  ri.riGetParameter = GetParameter;
  ri.riGetBuffer = [](int flags, void* dst) { return GetBuffer(static_cast<uint32_t>(flags), dst); };
  return ri;
}

// An indexed triangle list over its own arrays.
struct TestMesh {
  std::vector<VQ_VERTEX> vertices;
  std::vector<uint32_t> indices;
  VQ_PRIMITIVE primitive{};
  TestMesh(std::vector<VQ_VERTEX> v, std::vector<uint32_t> i) : vertices(std::move(v)), indices(std::move(i)) { Bind(); }
  TestMesh(const TestMesh& other) : vertices(other.vertices), indices(other.indices) { Bind(); }
  void Bind() {
    primitive = {};
    primitive.type = VQ_TRIANGLELIST;
    primitive.mode = VQ_MODE_LIT;
    primitive.flags = VQ_PRIM_INDEXED;
    primitive.vertices = vertices.data();
    primitive.vertexCount = primitive.vertexCapacity = static_cast<int>(vertices.size());
    primitive.indices = indices.data();
    primitive.indexCount = primitive.indexCapacity = static_cast<int>(indices.size());
  }
};

inline VQ_VERTEX At(float x, float y, float z) {
  VQ_VERTEX v{};
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

class InklineInternal : public ::testing::Test {
 protected:
  void SetUp() override {
    imaging::Initialize();
    ResetInklineState();
    RegisterParameterHandles();
    ASSERT_TRUE(LoadParameterFile(LUMORA_SOURCE_DIR "/assets/renderer_params/Inkline_par.ini"));
    ASSERT_EQ(InitRenderer(32, 32, 32), 1);
  }
  void TearDown() override {
    CloseRenderer();
    ReleaseParameterHandles();
  }
};

}  // namespace inkline_internal
