// A bounded mutation loop over the scene geometry (indices out of range, degenerate and
// coincident triangles, positions that are not numbers or huge) rendered in every style under
// the sanitizers: every render ends, without a crash, with a result of 0 or 1.
#include <cmath>
#include <limits>

#include "internal_fixture.h"
#include "renderer_common/param_value.h"
#include "renderer_common/rand_range.h"
#include "test_scenes/render_case.h"
#include "test_scenes/test_scene.h"

namespace inkline_internal {
namespace {

constexpr int kSide = 40;
constexpr int kMutations = 4;

class InklineGeometryMutation : public InklineInternal {};

void Mutate(VQ_PRIMITIVE& p, RandRange& r) {
  if (p.vertexCount <= 0 || p.indexCount <= 0) return;
  const float kValues[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f,
                           -1.0e30f, 0.0f, 1.0e-30f};
  for (int m = 0; m < kMutations; ++m) {
    const int index = r.Next() % p.indexCount;
    const int vertex = r.Next() % p.vertexCount;
    switch (r.Next() % 6) {
      case 0: p.indices[index] = static_cast<uint32_t>(p.vertexCount + r.Next() % 3); break;  // outside
      case 1: p.indices[index - index % 3 + 1] = p.indices[index - index % 3]; break;        // degenerate
      case 2: p.vertices[vertex] = p.vertices[r.Next() % p.vertexCount]; break;              // coincident
      case 3: (&p.vertices[vertex].x)[r.Next() % 3] = kValues[r.Next() % 6]; break;          // position
      case 4: (&p.vertices[vertex].nx)[r.Next() % 3] = kValues[r.Next() % 6]; break;         // normal
      default: p.indexCount -= p.indexCount > 3 ? 1 + r.Next() % 2 : 0; break;               // cut list
    }
  }
}

TEST_F(InklineGeometryMutation, EveryStyleSurvivesBrokenGeometry) {
  RandRange r(20);
  ASSERT_EQ(InitRenderer(kSide, kSide, 32), 1);
  for (int round = 0; round < 8; ++round) {
    for (int style = 0; style < 19; ++style) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", style " << style);
      testscenes::RenderRequest request;
      request.style = style;
      request.options.width = request.options.height = kSide;
      auto scene = testscenes::MakeCubeScene(request.options);
      request.settings = {{"Wavy", BitsFromFloat(0.4f)}};
      PX_SCENE& s = scene->record();
      // The scene primitives and the welded geometry are broken independently.
      for (int k = 0; k < s.primitiveCount; ++k) Mutate(*s.primitives[k], r);
      for (int k = 0; k < s.geometryCount; ++k) Mutate(*s.geometry[k], r);
      testscenes::RenderResult result;
      ASSERT_TRUE(testscenes::RenderSceneWith(InProcessRenderer(), request, *scene, &result));
      EXPECT_TRUE(result.rendered == 0 || result.rendered == 1);
      EXPECT_TRUE(result.loaded >= -3 && result.loaded <= 1);
    }
  }
}

}  // namespace
}  // namespace inkline_internal
