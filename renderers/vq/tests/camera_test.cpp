#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "kit_fixture.h"

using ::testing::MatchesRegex;

namespace {

VQ_CAMERA MakeCamera() {
  VQ_CAMERA c{};
  c.eye[2] = -10.0f;
  c.dir[2] = 1.0f;
  c.up[1] = 1.0f;
  c.nearZ = 1.0f;
  c.farZ = 100.0f;
  c.fov = 1.0f;
  c.aspect = 0.75f;
  return c;
}

TEST(Projection, Elements) {
  float m[16];
  BuildProjectionMatrix(2.0f, 10.0f, 1.2f, 0.5f, m);
  EXPECT_FLOAT_EQ(m[0], 1.0f / std::tan(0.6f));
  EXPECT_FLOAT_EQ(m[5], 1.0f / std::tan(0.3f));
  EXPECT_FLOAT_EQ(m[10], 10.0f / 8.0f);
  EXPECT_EQ(m[11], 1.0f);
  EXPECT_FLOAT_EQ(m[14], -20.0f / 8.0f);
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(m[i], 0.0f) << i;
  // Depth 0 at the near distance, 1 at the far distance.
  float out[3];
  const float nearPoint[3] = {0, 0, 2}, farPoint[3] = {0, 0, 10};
  vqTransformPoint(out, nearPoint, m);
  EXPECT_NEAR(out[2], 0.0f, 1e-6f);
  vqTransformPoint(out, farPoint, m);
  EXPECT_NEAR(out[2], 1.0f, 1e-6f);
}

TEST(Projection, NearEqualsFarIsRefused) {
  DebugCapture capture;
  float m[16], identity[16];
  BuildProjectionMatrix(5.0f, 5.0f, 1.0f, 1.0f, m);
  vqMatIdentity(identity);
  EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
  EXPECT_THAT(capture.text(), MatchesRegex("VQ:BuildProjectionMatrix fail.*\\(vqUtil:[0-9]+\\)\n"));
}

TEST(ViewMatrix, UpFallbacks) {
  const struct {
    const char* name;
    float dir[3], up[3];
    float unitDir[3], right[3], upOut[3];
  } cases[] = {
      {"plain", {0, 0, 2}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"up not perpendicular", {0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      // up parallel to dir: the y axis made perpendicular.
      {"up along dir", {3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      // dir along y with up along y: the x axis.
      {"dir along y", {0, 5, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebugCapture capture;
    const float eye[3] = {1, 2, 3};
    float dir[3] = {c.dir[0], c.dir[1], c.dir[2]};
    float m[16];
    BuildViewMatrix(eye, dir, c.up, m);
    EXPECT_EQ(capture.text(), "");
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(dir[i], c.unitDir[i], 1e-6f);
      EXPECT_NEAR(m[i * 4 + 0], c.right[i], 1e-6f);
      EXPECT_NEAR(m[i * 4 + 1], c.upOut[i], 1e-6f);
      EXPECT_NEAR(m[i * 4 + 2], c.unitDir[i], 1e-6f);
    }
    // The eye lands at the origin of view space.
    float out[3];
    vqTransformPoint(out, eye, m);
    for (float v : out) EXPECT_NEAR(v, 0.0f, 1e-5f);
  }
}

TEST(ViewMatrix, ZeroDirectionFails) {
  DebugCapture capture;
  const float eye[3] = {1, 2, 3}, up[3] = {0, 1, 0};
  float dir[3] = {0, 0, 0}, m[16], identity[16];
  BuildViewMatrix(eye, dir, up, m);
  vqMatIdentity(identity);
  EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
  EXPECT_THAT(capture.text(), MatchesRegex("VQ:BuildViewMatrix fail\\. \\(vqUtil:[0-9]+\\)\n"));
}

class SceneTest : public KitTest {};

TEST_F(SceneTest, BeginSceneBuildsMatricesAndClears) {
  Init(8, 6);
  EXPECT_EQ(vqBeginScene(nullptr), 1);
  VQ_CAMERA cam = MakeCamera();
  cam.dir[2] = 4.0f;
  vqSetClearColor(0, 1, 0);
  ctx_->depthBuffer[3] = 5;
  ASSERT_EQ(vqBeginScene(&cam), 1);
  EXPECT_EQ(cam.dir[2], 4.0f);  // the caller's camera is left alone
  EXPECT_EQ(ctx_->camera.dir[2], 1.0f);
  EXPECT_EQ(Pixel(7, 5), 0xFF00FF00u);
  EXPECT_EQ(ctx_->depthBuffer[3], 0xFFFFFFFFu);
  float projection[16], view[16], mirror[16], expectedView[16];
  BuildProjectionMatrix(1.0f, 100.0f, 1.0f, 0.75f, projection);
  ASSERT_EQ(vqGetTransform(VQ_PROJECTION, ctx_->world), 1);  // scratch use of world
  EXPECT_EQ(std::memcmp(ctx_->world, projection, sizeof projection), 0);
  float dir[3] = {0, 0, 1};
  BuildViewMatrix(cam.eye, dir, cam.up, view);
  vqMirrorMatrix(mirror);
  vqMatMultiply(expectedView, view, mirror);
  float got[16];
  vqGetTransform(VQ_VIEW, got);
  EXPECT_EQ(std::memcmp(got, expectedView, sizeof got), 0);
  EXPECT_EQ(got[0], -1.0f);  // the mirror negates x
}

TEST_F(SceneTest, ViewportRuleAndClipVolume) {
  Init(40, 30);
  const struct {
    const char* name;
    int vx, vy, vw, vh;
    int ex, ey, ew, eh;
    float clip[4];  // top, bottom, left, right
  } cases[] = {
      {"empty width", 5, 5, 0, 30, 0, 0, 40, 30, {1, -1, -1, 1}},
      {"empty height", 0, 0, 40, 0, 0, 0, 40, 30, {1, -1, -1, 1}},
      {"whole", 0, 0, 40, 30, 0, 0, 40, 30, {1, -1, -1, 1}},
      // Twice the buffer: the buffer shows the image's top-left quarter.
      {"double", 0, 0, 80, 60, 0, 0, 80, 60, {1, 0, -1, 0}},
      {"offset", 40, 30, 80, 60, 40, 30, 80, 60, {0, -1, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VQ_CAMERA cam = MakeCamera();
    cam.viewportX = c.vx;
    cam.viewportY = c.vy;
    cam.viewportWidth = c.vw;
    cam.viewportHeight = c.vh;
    ASSERT_EQ(vqBeginScene(&cam), 1);
    EXPECT_EQ(ctx_->camera.viewportX, c.ex);
    EXPECT_EQ(ctx_->camera.viewportY, c.ey);
    EXPECT_EQ(ctx_->camera.viewportWidth, c.ew);
    EXPECT_EQ(ctx_->camera.viewportHeight, c.eh);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ctx_->clipVolume[i], c.clip[i]) << i;
    EXPECT_EQ(ctx_->clipVolume[VQ_CLIP_FAR], 1.0f);
    EXPECT_FLOAT_EQ(ctx_->clipVolume[VQ_CLIP_NEAR], 0.01f);
  }
}

TEST_F(SceneTest, NullCameraKeepsCameraAndUsesBackground) {
  Init(4, 2);
  VQ_CAMERA cam = MakeCamera();
  cam.viewportWidth = 8;
  cam.viewportHeight = 4;
  ASSERT_EQ(vqBeginScene(&cam), 1);
  float view[16];
  vqGetTransform(VQ_VIEW, view);
  for (int i = 0; i < 8; ++i) ctx_->backgroundBuffer[i] = 0x10000000u + i;
  ctx_->backgroundOn = 1;
  ASSERT_EQ(vqBeginScene(nullptr), 1);
  EXPECT_EQ(ctx_->camera.viewportWidth, 8);
  float again[16];
  vqGetTransform(VQ_VIEW, again);
  EXPECT_EQ(std::memcmp(view, again, sizeof view), 0);
  EXPECT_EQ(Pixel(3, 1), 0x10000007u);
  EXPECT_EQ(Depth(3, 1), 0xFFFFFFFFu);
}

TEST_F(SceneTest, SetAndGetTransform) {
  Init(2, 2);
  float m[16], out[16], identity[16];
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
  vqMatIdentity(identity);
  for (int which : {VQ_WORLD, VQ_VIEW, VQ_PROJECTION}) {
    ASSERT_EQ(vqSetTransform(which, m), 1);
    ASSERT_EQ(vqGetTransform(which, out), 1);
    EXPECT_EQ(std::memcmp(out, m, sizeof m), 0) << which;
  }
  for (int which : {0, 3, 8}) {
    EXPECT_EQ(vqSetTransform(which, identity), 1);
    for (float& v : out) v = 42;
    EXPECT_EQ(vqGetTransform(which, out), 1);
    EXPECT_EQ(std::memcmp(out, identity, sizeof out), 0) << which;
  }
  vqCloseRenderer();
  EXPECT_EQ(vqSetTransform(VQ_WORLD, m), 0);
  EXPECT_EQ(vqGetTransform(VQ_WORLD, out), 0);
  EXPECT_EQ(vqBeginScene(nullptr), 0);
}

}  // namespace
