// The axis cross against an independent double-precision projection, and the kit's
// picture against the same projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine_fixture.h"
#include "scx_format.h"

namespace engine_test {
namespace {

struct V {
  double x, y, z;
};
V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V Add(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V Mul(V a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V Unit(V a) { return Mul(a, 1 / std::sqrt(Dot(a, a))); }

// A camera on the sphere round the origin: x to the right, z up at elevation 0, rolled
// clockwise on screen for a positive roll.
struct Camera {
  double distance, azimuth, elevation, roll, fov, panX, panY;
};

struct Point {
  double x, y;
};

// Builds the camera's three axes, divides by depth for the perspective and maps the result to
// pixels with y running down. With distance 2.4 and all angles zero, the eye is at (2.4, 0, 0),
// forward is (-1, 0, 0), up is (0, 0, 1) and right is (0, 1, 0), so the world origin lands at
// (100, 100) for a side of 200. The point must lie in front of the eye: at the eye itself the
// depth is zero.
Point Project(const Camera& c, int side, V world) {
  const double d2r = M_PI / 180;
  const double az = c.azimuth * d2r, el = c.elevation * d2r, roll = c.roll * d2r;
  const V eye = Mul(V{std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)}, c.distance);
  const V forward = Unit(Mul(eye, -1));
  // This is the eye direction differentiated by elevation, so it is of unit length and at right
  // angles to forward at every elevation. Crossing with a fixed world up would break down when
  // looking straight down.
  V up = {-std::sin(el) * std::cos(az), -std::sin(el) * std::sin(az), std::cos(el)};
  V right = Cross(forward, up);
  // The rolled up vector waits in its own variable because the next line still needs the unrolled
  // one.
  const V rolledUp = Add(Mul(up, std::cos(roll)), Mul(right, std::sin(roll)));
  right = Add(Mul(right, std::cos(roll)), Mul(up, -std::sin(roll)));
  up = rolledUp;
  const V rel = Sub(world, eye);
  const double depth = Dot(rel, forward), t = std::tan(c.fov * d2r / 2);
  // The pan is cut toward zero to whole pixels and added after the projection: 10.7 shifts by 10
  // and -7.2 by -7.
  return {(Dot(rel, right) / (depth * t) + 1) * side / 2 + std::trunc(c.panX),
          (1 - Dot(rel, up) / (depth * t)) * side / 2 + std::trunc(c.panY)};
}

// The second camera looks straight down the x axis, so with the object at the origin that axis
// projects to a single point. The fifth repeats the first with a fractional pan, and the sixth is
// almost overhead with a negative roll.
const Camera kCameras[] = {
    {2.4, 295, 20, 0, 40, 0, 0},   {2.4, 0, 0, 0, 40, 0, 0},      {3.0, 90, 60, 30, 40, 0, 0},
    {5.0, 200, -30, 0, 60, 0, 0},  {2.4, 295, 20, 0, 40, 10.7, -7.2}, {2.4, 45, 85, -45, 40, -20, 15},
};
// Record positions are hundredths of a world unit, so the second one is (0.3, -0.2, 0.15) in the
// projection.
const V kPositions[] = {{0, 0, 0}, {30, -20, 15}};

// Writes the camera and the position only, so the rest of the record must be set up before the
// render.
void Place(ImageDesc& desc, const Camera& c, V position) {
  SceneDesc& s = desc.oSceneDesc;
  s.fCamDistance = static_cast<float>(c.distance);
  s.fCamAzimuth = static_cast<float>(c.azimuth);
  s.fCamElevation = static_cast<float>(c.elevation);
  s.fCamRoll = static_cast<float>(c.roll);
  s.fFieldOfView = static_cast<float>(c.fov);
  s.fCamPanX = static_cast<float>(c.panX);
  s.fCamPanY = static_cast<float>(c.panY);
  desc.oAnmDesc.fPosition[0] = static_cast<float>(position.x);
  desc.oAnmDesc.fPosition[1] = static_cast<float>(position.y);
  desc.oAnmDesc.fPosition[2] = static_cast<float>(position.z);
}

TEST(Axes, MatchAnIndependentProjectionOverCamerasAndPans) {
  constexpr int kSide = 200;
  for (const Camera& c : kCameras) {
    for (V position : kPositions) {
      // Each pass resets the same live record, so nothing from the previous camera carries over.
      ImageDesc& desc = DefaultRecord(kSide, kSide);
      desc.oSceneDesc.szModelPath[0] = '\0';
      Place(desc, c, position);
      ASSERT_EQ(GenerateImage2(&desc), 1);
      const V origin = Mul(position, 0.01);
      const Point o = Project(c, kSide, origin);
      double longest = 0;
      Point ends[3];
      for (int k = 0; k < 3; ++k) {
        V axis{0, 0, 0};
        (k == 0 ? axis.x : k == 1 ? axis.y : axis.z) = 0.25;
        const Point e = Project(c, kSide, Add(origin, axis));
        ends[k] = {e.x - o.x, e.y - o.y};
        longest = std::max(longest, std::hypot(ends[k].x, ends[k].y));
      }
      // The three axes share one scale that makes the longest projected one a quarter of the side,
      // here 50 pixels. If the longest measures 25 pixels, all three are doubled and keep their
      // foreshortening relative to each other.
      const double scale = (kSide / 4.0) / longest;
      // Elements 0 to 5 are the x, y pairs of the three axis ends, and 6 and 7 are the origin.
      // They are integers, hence the tolerance of one pixel.
      const int32_t* got = desc.oSceneDesc.aiAxisPoints;
      SCOPED_TRACE(testing::Message() << "camera az " << c.azimuth << " el " << c.elevation << " roll " << c.roll
                                      << " pan " << c.panX << "," << c.panY << " position " << position.x);
      EXPECT_NEAR(got[6], o.x, 1.0);
      EXPECT_NEAR(got[7], o.y, 1.0);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(got[2 * k], o.x + scale * ends[k].x, 1.0) << "axis " << k;
        EXPECT_NEAR(got[2 * k + 1], o.y + scale * ends[k].y, 1.0) << "axis " << k;
      }
    }
  }
}

// A small ball drawn by the plug-in lands where the projection puts the object origin.
TEST(Axes, TheDrawnObjectSitsAtTheProjectedOrigin) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  constexpr int kSide = 160;
  for (const Camera& c : {kCameras[0], kCameras[3], kCameras[4], kCameras[5]}) {
    ImageDesc& desc = DefaultRecord(kSide, kSide);
    std::strcpy(desc.oSceneDesc.szModelPath, ".\\System\\sphere.scx");
    desc.oSceneDesc.oStyle.effectCode = EFFECT_QUICK_PREVIEW;
    GetStyleInfo2(EFFECT_QUICK_PREVIEW, &desc, 0);
    const V position{25, -10, 20};
    Place(desc, c, position);
    // The ball has to stay wholly inside the picture, since a clipped ball would pull the centroid
    // away from its centre.
    for (float& s : desc.oAnmDesc.fScale) s = 0.2f;
    ASSERT_EQ(GenerateImage2(&desc), 1);
    const Picture content = Content(desc);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (content.at(x, y)[3]) {
          // Half a pixel is added because the projection measures from the picture's corner, while
          // x and y count whole pixels.
          sx += x + 0.5;
          sy += y + 0.5;
          n += 1;
        }
    // Stops before the division below if next to nothing was drawn.
    ASSERT_GT(n, 20);
    const Point o = Project(c, kSide, Mul(position, 0.01));
    // The centroid of a perspective sphere is off its centre's projection by a fraction of a pixel at this size.
    EXPECT_NEAR(sx / n, o.x, 1.5) << c.azimuth;
    EXPECT_NEAR(sy / n, o.y, 1.5) << c.azimuth;
  }
}

// The background does not move with a pan; the drawn object moves by the pan in whole pixels.
TEST(Axes, PansShiftTheObjectByWholePixels) {
  if (!Draws(EFFECT_QUICK_PREVIEW)) GTEST_SKIP() << "inkline does not draw style 15 yet";
  ImageDesc& desc = DefaultRecord(128, 96);
  SetText(desc, "Pan", EFFECT_QUICK_PREVIEW);
  ASSERT_EQ(GenerateImage2(&desc), 1);
  const Picture still = Content(desc);
  desc.oSceneDesc.fCamPanX = 7.9f;
  desc.oSceneDesc.fCamPanY = -3.2f;
  ASSERT_EQ(GenerateImage2(&desc), 1);
  const Picture panned = Content(desc);
  int differences = 0;
  for (int y = 0; y < 96; ++y) {
    for (int x = 0; x < 96; ++x) {
      // Pans of 7.9 and -3.2 count as 7 and -3, so the panned pixel (20, 10) must equal the still
      // pixel (13, 13). Background pixels are compared with the same shift, so the test relies on
      // a background that looks alike at both places.
      const int sx = x - 7, sy = y + 3;
      // Only these two edges can be crossed: sx is at most 88 and sy at least 3.
      if (sx < 0 || sy >= 96) continue;
      differences += std::memcmp(panned.at(x, y), still.at(sx, sy), 4) != 0;
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace engine_test
