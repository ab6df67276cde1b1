// Feature edges in renders (the cube seen along a face normal and from a corner) and the edge
// chains of styles 10 and 16 over hand-made polylines.
#include <algorithm>
#include <cmath>
#include <vector>

#include "feature_edges.h"
#include "internal_fixture.h"
#include "renderer_common/param_value.h"
#include "renderer_common/work_frames.h"
#include "test_scenes/render_case.h"
#include "test_scenes/test_scene.h"
#include "vq/vq.h"

namespace inkline_internal {
namespace {

constexpr int kSide = 96;

class InklineEdges : public InklineInternal {
 protected:
  // Style 0 with straight strokes of width 1; the stroke bits of the mask.
  std::vector<uint8_t> StrokeMask(const float eye[3], VQ_CAMERA* camera) {
    testscenes::RenderRequest request;
    request.style = 0;
    request.options.width = request.options.height = kSide;
    std::copy(eye, eye + 3, request.options.eye);
    request.settings = {{"Wavy", 0}, {"LineWidth", 1}};
    EXPECT_EQ(InitRenderer(kSide, kSide, 32), 1);
    scene_ = testscenes::MakeCubeScene(request.options);
    testscenes::RenderResult result;
    EXPECT_TRUE(testscenes::RenderSceneWith(InProcessRenderer(), request, *scene_, &result));
    EXPECT_EQ(result.rendered, 1);
    *camera = scene_->record().camera;
    std::vector<uint8_t> strokes;
    for (uint8_t m : result.mask) strokes.push_back(m & PX_MASK_STROKE);
    return strokes;
  }
  static bool StrokeNear(const std::vector<uint8_t>& mask, float x, float y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
        if (px >= 0 && py >= 0 && px < kSide && py < kSide && mask[py * kSide + px]) return true;
      }
    return false;
  }
  // Screen positions of world points through the render's camera.
  static std::vector<VQ_VERTEX> Project(const std::vector<VQ_VERTEX>& points, VQ_CAMERA camera) {
    TestMesh mesh(points, {});
    vqProjectPrimitive(&mesh.primitive, nullptr, &camera, VQ_PROJECT_VIEW | VQ_PROJECT_PROJECTION | VQ_PROJECT_FROM_CONTEXT);
    return mesh.vertices;
  }
  std::unique_ptr<testscenes::Scene> scene_;
};

// Along the normal of the face at y = -1 only its square is stroked.
TEST_F(InklineEdges, CubeAlongAFaceNormal) {
  const float eye[3] = {0, -6, 0};
  VQ_CAMERA camera;
  const std::vector<uint8_t> mask = StrokeMask(eye, &camera);
  const std::vector<VQ_VERTEX> p = Project({At(0, -1, 1), At(0, -1, -1), At(1, -1, 0), At(-1, -1, 0), At(0, -1, 0),
                                           At(1, -1, 1), At(-1, -1, -1)},
                                          camera);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(StrokeNear(mask, p[i].x, p[i].y, 1)) << "side " << i;
  EXPECT_FALSE(StrokeNear(mask, p[4].x, p[4].y, 6));  // the face centre
  // Every stroke pixel lies on the square between the projected corners.
  const float left = p[6].x, right = p[5].x, top = p[5].y, bottom = p[6].y;
  int strokes = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      if (!mask[y * kSide + x]) continue;
      ++strokes;
      const bool onVertical = (std::fabs(x - left) <= 2 || std::fabs(x - right) <= 2) && y >= top - 2 && y <= bottom + 2;
      const bool onHorizontal = (std::fabs(y - top) <= 2 || std::fabs(y - bottom) <= 2) && x >= left - 2 && x <= right + 2;
      EXPECT_TRUE(onVertical || onHorizontal) << x << ", " << y;
    }
  EXPECT_GT(strokes, 4 * 40);
}

// From a corner: the nine visible cube edges, not the three hidden ones nor the diagonals.
TEST_F(InklineEdges, CubeFromACorner) {
  const float eye[3] = {3.2f, -4.6f, 3.0f};
  VQ_CAMERA camera;
  const std::vector<uint8_t> mask = StrokeMask(eye, &camera);
  // Each edge as its two corners; the hidden corner is (-1, 1, -1).
  std::vector<VQ_VERTEX> visible, hidden;
  for (int axis = 0; axis < 3; ++axis)
    for (int a = -1; a <= 1; a += 2)
      for (int b = -1; b <= 1; b += 2) {
        float q[3];
        q[(axis + 1) % 3] = static_cast<float>(a);
        q[(axis + 2) % 3] = static_cast<float>(b);
        q[axis] = 0;
        const int far = (q[0] == -1) + (q[1] == 1) + (q[2] == -1);
        for (int end = -1; end <= 1; end += 2) {
          q[axis] = static_cast<float>(end);
          (far == 2 ? hidden : visible).push_back(At(q[0], q[1], q[2]));
        }
      }
  ASSERT_EQ(visible.size(), 18u);
  const std::vector<VQ_VERTEX> shown = Project(visible, camera), behind = Project(hidden, camera);
  auto along = [](const VQ_VERTEX& a, const VQ_VERTEX& b, float t) {
    return std::make_pair(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
  };
  auto distanceToShown = [&](float x, float y) {
    float best = 1e9f;
    for (size_t e = 0; e < shown.size(); e += 2)
      for (float t = 0; t <= 1.0f; t += 0.01f) {
        const auto [px, py] = along(shown[e], shown[e + 1], t);
        best = std::min(best, std::hypot(px - x, py - y));
      }
    return best;
  };
  for (size_t e = 0; e < shown.size(); e += 2)
    for (float t : {0.3f, 0.5f, 0.7f}) {
      const auto [x, y] = along(shown[e], shown[e + 1], t);
      EXPECT_TRUE(StrokeNear(mask, x, y, 1)) << "visible edge " << e / 2 << " at " << x << ", " << y;
    }
  int checked = 0;
  for (size_t e = 0; e < behind.size(); e += 2)
    for (float t = 0.1f; t < 0.95f; t += 0.1f) {
      const auto [x, y] = along(behind[e], behind[e + 1], t);
      if (distanceToShown(x, y) < 4.0f) continue;
      ++checked;
      EXPECT_FALSE(StrokeNear(mask, x, y, 1)) << "hidden edge " << e / 2 << " at " << x << ", " << y;
    }
  EXPECT_GT(checked, 3);
  const std::vector<VQ_VERTEX> faceCentres = {At(1, 0, 0), At(0, -1, 0), At(0, 0, 1)};
  for (const VQ_VERTEX& v : Project(faceCentres, camera)) EXPECT_FALSE(StrokeNear(mask, v.x, v.y, 2)) << v.x << ", " << v.y;
}

// Polylines as a projected clone: vertex i at the given screen points.
struct Polyline {
  TestMesh mesh;
  explicit Polyline(const std::vector<std::pair<float, float>>& points) : mesh(Vertices(points), {}) {}
  static std::vector<VQ_VERTEX> Vertices(const std::vector<std::pair<float, float>>& points) {
    std::vector<VQ_VERTEX> v;
    for (const auto& [x, y] : points) v.push_back(At(x, y, 0.5f));
    return v;
  }
};

std::vector<int> SegmentCounts(const std::vector<EdgeChainPath>& chains) {
  std::vector<int> counts;
  for (const EdgeChainPath& c : chains) counts.push_back(static_cast<int>(c.vertices.size()) - 1);
  return counts;
}

TEST_F(InklineEdges, FountainChainsHoldElevenSegments) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 26; ++i) points.emplace_back(static_cast<float>(i * 3), static_cast<float>((i % 2) * 3));
  Polyline line(points);
  VQ_PRIMITIVE* clones[] = {&line.mesh.primitive};
  ClearChainEdges(25);
  // Listed out of order and twice: the chains still follow the line.
  for (int e : {0, 5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 3})
    CollectChainEdge(0, e, e + 1, e);
  const std::vector<EdgeChainPath> chains = LinkChainEdges(clones, 10);
  EXPECT_EQ(SegmentCounts(chains), (std::vector<int>{11, 11, 3}));
  EXPECT_EQ(chains[0].vertices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_NEAR(chains[0].length, 11 * std::sqrt(18.0f), 1e-3);
}

TEST_F(InklineEdges, LineChainsStopAtSharpTurns) {
  // Turns of 30 degrees continue the chain, the turn of 60 degrees at vertex 3 ends it.
  const double kDeg = 3.14159265358979 / 180;
  std::vector<std::pair<float, float>> points = {{0, 0}};
  const double headings[] = {0, 30, 0, 60, 90, 60};
  for (double h : headings)
    points.emplace_back(points.back().first + 10 * static_cast<float>(std::cos(h * kDeg)),
                        points.back().second + 10 * static_cast<float>(std::sin(h * kDeg)));
  Polyline zigzag(points);
  VQ_PRIMITIVE* clones[] = {&zigzag.mesh.primitive};
  ClearChainEdges(6);
  for (int e = 0; e < 6; ++e) CollectChainEdge(0, e, e + 1, e);
  const std::vector<EdgeChainPath> chains = LinkChainEdges(clones, 16);
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(chains[0].vertices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(chains[1].vertices, (std::vector<int>{3, 4, 5, 6}));
  // Style 10 takes the whole line.
  EXPECT_EQ(SegmentCounts(LinkChainEdges(clones, 10)), std::vector<int>{6});
}

// A style-10 or 16 render in which no edge qualifies draws no strokes: the cube from inside.
TEST_F(InklineEdges, NothingQualifiesNothingDrawn) {
  for (int style : {10, 16}) {
    testscenes::RenderRequest request;
    request.style = style;
    request.options.width = request.options.height = 32;
    request.options.eye[0] = 0.1f;
    request.options.eye[1] = -0.2f;
    request.options.eye[2] = 0.1f;
    request.settings = {{"Crease", BitsFromFloat(1.0f)}};
    auto scene = testscenes::MakeCubeScene(request.options);
    testscenes::RenderResult result;
    ASSERT_EQ(InitRenderer(32, 32, 32), 1);
    ASSERT_TRUE(testscenes::RenderSceneWith(InProcessRenderer(), request, *scene, &result));
    int strokes = 0;
    for (uint8_t m : result.mask) strokes += (m & PX_MASK_STROKE) != 0;
    EXPECT_EQ(strokes, 0) << style;
  }
}

}  // namespace
}  // namespace inkline_internal
