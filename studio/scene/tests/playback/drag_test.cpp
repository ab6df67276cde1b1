// Object and light drags: the projection of each axis, the three modes and their limits,
// and slow drags that only add up through the kept fractions.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/drag.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"

namespace {

constexpr float kPi = 3.1415926535f;
// About 1.5597 radians, slightly short of a right angle, so even an upright axis keeps a small
// horizontal share: cos is 0.0111 and sin is 0.99994.
const float kUp = std::atan(90.0f);  // an axis pointing straight up

struct AngleCase {
  float u, v, theta;
};

class AxisAngleCases : public testing::TestWithParam<AngleCase> {};

TEST_P(AxisAngleCases, PlacesEachEndInTheQuadrantOfItsVector) {
  EXPECT_NEAR(AxisAngle(GetParam().u, GetParam().v), GetParam().theta, 1e-5);
}

// The expected values fit atan(90 x |v| / |u|), then mirrored into the quadrant: (90, 0.5) gives
// atan(0.5), while the diagonal (30, 30) gives atan(90), the same as a vertical vector. Vectors
// with u = 0 are listed because that quotient does not exist for them.
INSTANTIATE_TEST_SUITE_P(Cases, AxisAngleCases,
                         testing::Values(AngleCase{50, 0, 0}, AngleCase{0, 50, kUp}, AngleCase{-50, 0, kPi},
                                         AngleCase{30, 30, kUp}, AngleCase{-30, 30, kPi - kUp},
                                         AngleCase{30, -30, 2 * kPi - kUp}, AngleCase{-30, -30, kPi + kUp},
                                         AngleCase{0, -50, 2 * kPi - kUp}, AngleCase{90, 0.5f, std::atan(0.5f)}));

// Gives each drag test a reset scene and known axis projections, so expected movements can be
// worked out by hand.
class Drag : public testing::Test {
 protected:
  void SetUp() override {
    ResetImageDesc(1);
    CopyDescForDrag();
    // Origin (100, 100); axis 0 right, axis 1 up and to the left, axis 2 straight up.
    int points[8] = {150, 100, 60, 60, 100, 40, 100, 100};
    // Four x, y pairs: the ends of axes 0, 1 and 2, then the shared origin. Screen y grows
    // downwards, so the end at y = 40 lies 60 pixels above the origin. They are set after
    // CopyDescForDrag because they belong in the drag copy.
    std::copy(points, points + 8, g_dragDesc.oSceneDesc.aiAxisPoints);
  }
  // Returns a reference into the drag copy, so tests both prepare and inspect the values
  // DragObject works on.
  AnmDesc& Anm() { return g_dragDesc.oAnmDesc; }
};

TEST_F(Drag, MovingFollowsEachSelectedAxisProjection) {
  // A marker on the unselected axis, which must come through unchanged.
  Anm().fPosition[1] = 7;
  // Shifting DRAG_AXIS_0 left by n selects axis n, so this moves axes 0 and 2 in a single call.
  // For axis 2 the result is 0.111 - 4.000, about -3.89.
  DragObject(DRAG_MOVE | DRAG_AXIS_0 | DRAG_AXIS_0 << 2, 10, 4);
  EXPECT_FLOAT_EQ(Anm().fPosition[0], 10);  // level axis: dx only
  EXPECT_NEAR(Anm().fPosition[2], std::cos(kUp) * 10 - std::sin(kUp) * 4, 1e-5);  // mostly -dy
  EXPECT_FLOAT_EQ(Anm().fPosition[1], 7);
}

TEST_F(Drag, MoveAndScaleBitsTogetherOnlyMove) {
  DragObject(DRAG_MOVE | DRAG_SCALE | DRAG_AXIS_0, 3, 50);
  EXPECT_FLOAT_EQ(Anm().fPosition[0], 3);
  // Compared with the main description, which the drag does not write to, so it still holds the
  // scale from before.
  EXPECT_FLOAT_EQ(Anm().fScale[0], m_oImageDesc.oAnmDesc.fScale[0]);
}

TEST_F(Drag, ScalingStopsAtItsLimitsForEveryAxis) {
  Anm().fScale[0] = 0.05f;
  Anm().fScale[1] = 150;  // above the limit before the drag, axis not selected
  Anm().fScale[2] = 1;
  // One pixel is worth 0.01, so 0.05 - 0.10 = -0.05 would turn the scale negative and is held at
  // 0.01. Axis 1 was not selected, yet its 150 is brought down to 99.99 in the same call.
  DragObject(DRAG_SCALE | DRAG_AXIS_0, 0, -10);
  EXPECT_FLOAT_EQ(Anm().fScale[0], 0.01f);
  EXPECT_FLOAT_EQ(Anm().fScale[1], 99.99f);
  EXPECT_FLOAT_EQ(Anm().fScale[2], 1);
  DragObject(DRAG_SCALE | DRAG_AXIS_0 << 2, 99, 20);  // only vertical motion scales
  EXPECT_FLOAT_EQ(Anm().fScale[2], 1.2f);
}

struct RotationCase {
  float before;
  int dy;  // along axis 0, which is level: the turn is dy
  float after;
};

// Takes the parameter through WithParamInterface because Drag already derives from testing::Test,
// and TestWithParam would bring in that base a second time.
class DragRotation : public Drag, public testing::WithParamInterface<RotationCase> {};

TEST_P(DragRotation, RotationsEndAsWholeDegrees) {
  Anm().fRotation[0] = GetParam().before;
  // 360.7 wraps to 0.7 and loses its fraction, giving 0.
  Anm().fRotation[1] = 360.7f;  // not selected, still brought to 0..359
  DragObject(DRAG_ROTATE | DRAG_AXIS_0, 0, GetParam().dy);
  EXPECT_FLOAT_EQ(Anm().fRotation[0], GetParam().after);
  EXPECT_FLOAT_EQ(Anm().fRotation[1], 0);
}

// Wrapping has to cope with several turns in both directions: -725 + 3 x 360 = 355, and 720 - 1 =
// 719 becomes 359.
INSTANTIATE_TEST_SUITE_P(Cases, DragRotation,
                         testing::Values(RotationCase{0, -1, 359}, RotationCase{359, 2, 1}, RotationCase{10, 5, 15},
                                         RotationCase{-725, 0, 355}, RotationCase{720, -1, 359}));

TEST_F(Drag, ASlowDragStillTurnsTheObject) {
  // Along an upright axis one pixel of dx turns sin(atan 90) = 0.99994 degrees.
  for (int step = 0; step < 100; ++step) {
    DragObject(DRAG_ROTATE | DRAG_AXIS_0 << 2, 1, 0);
    // The visible angle must be whole after each step, although the sum behind it is not.
    ASSERT_EQ(Anm().fRotation[2], std::trunc(Anm().fRotation[2]));
  }
  // 100 x 0.99994 = 99.994, cut to 99. If the fraction were dropped at each step, the angle would
  // still be 0.
  EXPECT_FLOAT_EQ(Anm().fRotation[2], 99);
}

TEST_F(Drag, ANewDragStartsFromWholeDegrees) {
  DragObject(DRAG_ROTATE | DRAG_AXIS_0 << 2, 1, 0);  // 0.99994: still 0
  EXPECT_FLOAT_EQ(Anm().fRotation[2], 0);
  // Starting a new drag has to discard the kept fraction. Carried over, the second pixel would
  // bring the sum to 1.99988 and the angle to 1.
  CopyDescForDrag();
  int points[8] = {150, 100, 60, 60, 100, 40, 100, 100};
  std::copy(points, points + 8, g_dragDesc.oSceneDesc.aiAxisPoints);
  DragObject(DRAG_ROTATE | DRAG_AXIS_0 << 2, 1, 0);
  EXPECT_FLOAT_EQ(Anm().fRotation[2], 0);
}

// Axis bits alone are not a drag. The whole record is compared, so the tidying of unselected axes
// must not happen either.
TEST_F(Drag, NoModeBitChangesNothing) {
  AnmDesc before = Anm();
  DragObject(DRAG_AXIS_0 | DRAG_AXIS_0 << 1, 20, 20);
  EXPECT_EQ(std::memcmp(&before, &Anm(), sizeof before), 0);
}

TEST_F(Drag, ALightAt359DraggedOnePixelRightBecomes0) {
  g_currentLight.fLightAngle1[2] = 359;
  g_currentLight.fLightAngle2[2] = 10;
  // RENDER_CLEAR is set beforehand so that the last check can show it being removed, while
  // RENDER_NORMAL stays and the lights-changed bit is added.
  g_dragDesc.oSceneDesc.iRenderFlags = RENDER_CLEAR | RENDER_NORMAL;
  // One pixel is 1.40625 degrees, which is 360 / 256. The result has to reach both the current
  // light and the drag copy of the scene.
  RotateLightByDrag(2, &g_dragDesc, 1, -1);
  EXPECT_FLOAT_EQ(g_currentLight.fLightAngle1[2], 0);  // 360.40625
  EXPECT_FLOAT_EQ(g_currentLight.fLightAngle2[2], 8);  // 8.59375
  EXPECT_FLOAT_EQ(g_dragDesc.oSceneDesc.fLightAngle1[2], 0);
  EXPECT_FLOAT_EQ(g_dragDesc.oSceneDesc.fLightAngle2[2], 8);
  EXPECT_EQ(g_dragDesc.oSceneDesc.iRenderFlags, RENDER_NORMAL | RENDER_LIGHTS_CHANGED);
}

TEST_F(Drag, ASlowLightDragKeepsItsFractions) {
  g_currentLight.fLightAngle1[0] = 0;
  for (int step = 0; step < 10; ++step) RotateLightByDrag(0, &g_dragDesc, 1, 0);
  EXPECT_FLOAT_EQ(g_currentLight.fLightAngle1[0], 14);  // 14.0625, not 10 steps of 1
}

// 4 and -1 are the first indices outside 0 to 3 on either side.
TEST_F(Drag, ALightOutsideTheFourIsIgnored) {
  LightRecord before = g_currentLight;
  RotateLightByDrag(4, &g_dragDesc, 30, 30);
  RotateLightByDrag(-1, &g_dragDesc, 30, 30);
  EXPECT_EQ(std::memcmp(&before, &g_currentLight, sizeof before), 0);
}

}  // namespace
