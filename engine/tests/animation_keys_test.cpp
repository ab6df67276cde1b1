// Keys, timelines and the lattice against values worked out by hand or by an independent
// formula (Rodrigues' rotation, the Bernstein sum written out).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ffd.h"
#include "quaternion.h"
#include "timeline.h"
#include "track_channels.h"
#include "track_keys.h"

namespace engine_test {
namespace {

using engine::Mat4;
using engine::ModelTrack;
using engine::Vec3;

ModelTrack Track(uint8_t channel, uint8_t interpolation, std::vector<float> keys) {
  ModelTrack t;
  t.target = engine::TARGET_PART;
  t.channel = channel;
  t.interpolation = interpolation;
  t.components = engine::kChannels[channel].width;
  t.keys = std::move(keys);
  return t;
}

double At(const ModelTrack& track, double frame) {
  double v[4];
  engine::EvaluateTrack(track, frame, v);
  return v[0];
}

TEST(TrackKeys, StepLinearAndCatmullRomHeldOutsideTheKeys) {
  const ModelTrack step = Track(engine::CHANNEL_OPACITY, engine::INTERP_STEP, {0, 0, 10, 10, 20, 0, 30, 10});
  const ModelTrack linear = Track(engine::CHANNEL_OPACITY, engine::INTERP_LINEAR, step.keys);
  const ModelTrack catmull = Track(engine::CHANNEL_OPACITY, engine::INTERP_CATMULL_ROM, step.keys);
  // Visibility never blends, whatever the track asks.
  const ModelTrack visible = Track(engine::CHANNEL_VISIBILITY, engine::INTERP_LINEAR, {0, 0, 10, 1});
  struct Case {
    const ModelTrack* track;
    double frame, value;
  } const cases[] = {
      {&step, -5, 0},      {&step, 9.9, 0},      {&step, 10, 10},     {&step, 25, 0},       {&step, 99, 10},
      {&linear, -5, 0},    {&linear, 2.5, 2.5},  {&linear, 15, 5},    {&linear, 27, 7},     {&linear, 31, 10},
      // 0.5 (2 P1 + (P2 - P0) u + (2 P0 - 5 P1 + 4 P2 - P3) u^2 + (3 P1 - P0 - 3 P2 + P3) u^3), ends repeated
      {&catmull, 5, 5.625}, {&catmull, 15, 5},   {&catmull, 10, 10},  {&catmull, 25, 4.375}, {&catmull, 40, 10},
      {&visible, 9.99, 0}, {&visible, 10, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(At(*c.track, c.frame), c.value, 1e-9) << "interp " << int(c.track->interpolation) << " frame " << c.frame;
  // Three values move together; an empty track gives zeros.
  const ModelTrack colour = Track(engine::CHANNEL_COLOR, engine::INTERP_LINEAR, {0, 0, 1, 0.5f, 4, 1, 0, 0.5f});
  double v[4];
  engine::EvaluateTrack(colour, 1, v);
  EXPECT_NEAR(v[0], 0.25, 1e-9);
  EXPECT_NEAR(v[1], 0.75, 1e-9);
  EXPECT_NEAR(v[2], 0.5, 1e-9);
  EXPECT_EQ(At(Track(engine::CHANNEL_OPACITY, engine::INTERP_LINEAR, {}), 3), 0);
}

// Rotation by `degrees` about the unit `axis`, row-vector form.
Mat4 Rodrigues(Vec3 axis, double degrees) {
  axis = axis.Normalized();
  const double a = engine::Radians(degrees), c = std::cos(a), s = std::sin(a), t = 1 - c;
  const double col[3][3] = {{t * axis.x * axis.x + c, t * axis.x * axis.y - s * axis.z, t * axis.x * axis.z + s * axis.y},
                            {t * axis.x * axis.y + s * axis.z, t * axis.y * axis.y + c, t * axis.y * axis.z - s * axis.x},
                            {t * axis.x * axis.z - s * axis.y, t * axis.y * axis.z + s * axis.x, t * axis.z * axis.z + c}};
  Mat4 m;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m.m[j * 4 + i] = col[i][j];
  }
  return m;
}

void ExpectSameRotation(const Mat4& a, const Mat4& b, const char* what) {
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_NEAR(a.m[i], b.m[i], 1e-6) << what << " element " << i;
}

TEST(TrackKeys, RotationKeysTurnAlongTheShorterArc) {
  // Euler keys of a turn about a slanted axis: halfway is half the turn about the same axis,
  // which blending the three angles would not give.
  const Vec3 axis{1, 1, 0.5};
  double end[3];
  engine::EulerFromMatrix(Rodrigues(axis, 120), end);
  ExpectSameRotation(Mat4::RotationXYZ(end), Rodrigues(axis, 120), "Euler round trip");
  ModelTrack turn = Track(engine::CHANNEL_ROTATION, engine::INTERP_LINEAR,
                          {0, 0, 0, 0, 10, float(end[0]), float(end[1]), float(end[2])});
  turn.target = engine::TARGET_ROOT;
  ExpectSameRotation(engine::EvaluateRotation(turn, 5), Rodrigues(axis, 60), "halfway");
  ExpectSameRotation(engine::EvaluateRotation(turn, 2.5), Rodrigues(axis, 30), "a quarter");
  ExpectSameRotation(engine::EvaluateRotation(turn, -1), Mat4{}, "before the first key");
  ExpectSameRotation(engine::EvaluateRotation(turn, 11), Rodrigues(axis, 120), "after the last key");
  // 350 and 10 degrees are 20 apart: the blend passes through 0, not 180.
  const ModelTrack wrap = Track(engine::CHANNEL_ROTATION, engine::INTERP_LINEAR, {0, 0, 0, 350, 10, 0, 0, 10});
  ExpectSameRotation(engine::EvaluateRotation(wrap, 5), Mat4{}, "across 0");
  // Catmull-Rom blends the angles themselves: a full turn in two keys.
  const ModelTrack spin = Track(engine::CHANNEL_ROTATION, engine::INTERP_CATMULL_ROM, {0, 0, 0, 0, 10, 0, 0, 360});
  ExpectSameRotation(engine::EvaluateRotation(spin, 5), Mat4::RotationZ(180), "spin halfway");
}

TEST(Timeline, RepeatModesAndTheStartValue) {
  struct Case {
    int frame, frames, mode;
    double tau;
  } const cases[] = {
      {0, 31, 0, 0},   {15, 31, 0, 0.5},  {30, 31, 0, 1},  {45, 31, 0, 1},   {-3, 31, 0, 0},
      {0, 31, 1, 1},   {15, 31, 1, 0.5},  {30, 31, 1, 0},  {0, 31, 2, 0},    {15, 31, 2, 1},
      {30, 31, 2, 0},  {6, 31, 2, 0.4},   {24, 31, 2, 0.4}, {15, 31, 7, 0.5}, {15, 31, -1, 0.5},
      {0, 1, 1, 1},    {5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(engine::RepeatedTime(c.frame, c.frames, c.mode), c.tau, 1e-12) << c.frame << " of " << c.frames << " mode " << c.mode;
  }
  struct Start {
    double tau;
    float factor;
    bool takes;
    double result;
  } const starts[] = {
      {0, 0.5f, true, 0.5},  {1, 0.5f, true, 1}, {0.5, 0.5f, true, 0.75}, {0.5, 0.5f, false, 0.5},
      {0, 1.0f, true, 0},    {0.2, NAN, true, 0.2}, {0.2, 0.001f, true, 0.2}, {0.2, 3.0f, true, 0.2},
  };
  for (const Start& s : starts) EXPECT_NEAR(engine::StartedTime(s.tau, s.factor, s.takes), s.result, 1e-6) << s.tau << " " << s.factor;
}

TEST(Timeline, CharactersStartByOrderSpreadAndRank) {
  struct Case {
    size_t n;
    uint8_t order;
    double spread;
    std::vector<double> starts;
  } const cases[] = {
      {5, 0, 0.8, {0, 0.2, 0.4, 0.6, 0.8}}, {5, 1, 0.8, {0.8, 0.6, 0.4, 0.2, 0}}, {5, 2, 0.8, {0.8, 0.4, 0, 0.4, 0.8}},
      {4, 2, 0.9, {0.9, 0.3, 0.3, 0.9}},    {5, 0, 0, {0, 0, 0, 0, 0}},           {1, 0, 0.95, {0}},
      {1, 3, 0.95, {0}},                    {0, 0, 0.5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> starts = engine::CharacterStarts(c.n, c.order, 1, c.spread);
    ASSERT_EQ(starts.size(), c.starts.size());
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 1e-12) << "order " << int(c.order) << " char " << i;
  }
  // Random: a permutation of the ranks, the same for the same seed, another for another.
  const std::vector<double> a = engine::CharacterStarts(8, 3, 7, 0.7), again = engine::CharacterStarts(8, 3, 7, 0.7);
  EXPECT_EQ(a, again);
  std::vector<double> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(sorted[i], 0.1 * double(i), 1e-12);
  EXPECT_NE(a, engine::CharacterStarts(8, 0, 7, 0.7));
  EXPECT_NE(a, engine::CharacterStarts(8, 3, 8, 0.7));
  // A character's own time: waits for its start, then runs over 1 - spread.
  struct Own {
    double tau, start, spread, result;
  } const own[] = {{0.5, 0.4, 0.8, 0.5}, {0.3, 0.4, 0.8, 0}, {1, 0.8, 0.8, 1}, {0.9, 0.0, 0.8, 1},
                   {0.5, 0, 0, 0.5},     {0.975, 0.95, 0.95, 0.5}};
  for (const Own& o : own) EXPECT_NEAR(engine::CharacterTime(o.tau, o.start, o.spread), o.result, 1e-9);
}

double Binomial(int n, int k) { return n == 3 && (k == 1 || k == 2) ? 3 : n == 2 && k == 1 ? 2 : 1; }
double Weight(int i, int degree, double t) { return Binomial(degree, i) * std::pow(t, i) * std::pow(1 - t, degree - i); }

TEST(Lattice, IdentityChangesNothingAndOnePointMovesByItsWeight) {
  engine::Box box;
  box.Add({-0.5, -0.25, -0.1});
  box.Add({0.5, 0.25, 0.1});
  const Vec3 points[] = {{0, 0, 0}, {0.5, 0.25, 0.1}, {-0.5, -0.25, -0.1}, {0.123, -0.2, 0.05}, {0.3, 0.1, -0.07}};
  engine::ModelLattice shape{4, 3, 2, {0, 0, 0}, {0, 0, 0}};
  const engine::Lattice identity(shape, box);
  EXPECT_FALSE(identity.Moved());
  for (const Vec3& p : points) {
    const Vec3 q = identity.Deform(p);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
    EXPECT_EQ(q.z, p.z);
  }
  // Point (2, 1, 1) of the 4 x 3 x 2 lattice moved by (0.1, 0, 0.5) box units.
  engine::Lattice bent(shape, box);
  bent.SetOffset(bent.Index(2, 1, 1), {0.1, 0, 0.5});
  EXPECT_TRUE(bent.Moved());
  for (const Vec3& p : points) {
    const double s = (p.x + 0.5) / 1.0, t = (p.y + 0.25) / 0.5, u = (p.z + 0.1) / 0.2;
    const double w = Weight(2, 3, s) * Weight(1, 2, t) * Weight(1, 1, u);
    const Vec3 q = bent.Deform(p);
    EXPECT_NEAR(q.x, p.x + 0.1 * 1.0 * w, 1e-12);
    EXPECT_NEAR(q.y, p.y, 1e-12);
    EXPECT_NEAR(q.z, p.z + 0.5 * 0.2 * w, 1e-12);
  }
  // Outside the box a point moves as the nearest point of the box.
  const Vec3 outside = bent.Deform({2, 0, 0.1}), edge = bent.Deform({0.5, 0, 0.1});
  EXPECT_NEAR(outside.z - 0.1, edge.z - 0.1, 1e-12);
  // A box of its own.
  engine::Lattice own({2, 2, 2, {0, 0, 0}, {2, 2, 2}}, box);
  own.SetOffset(own.Index(1, 1, 1), {0, 0, 1});
  EXPECT_NEAR(own.Deform({1, 1, 1}).z, 1 + 2 * 0.125, 1e-12);
}

TEST(Lattice, ABentMeshGetsNormalsOfItsBentFaces) {
  // A flat square facing +z, its far edge lifted: the normals tilt towards -y.
  engine::ModelMesh square;
  square.positions = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
  square.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  square.indices = {0, 1, 2, 0, 2, 3};
  engine::Box box;
  box.Add({-0.5, -0.5, -0.5});
  box.Add({0.5, 0.5, 0.5});
  engine::Lattice lattice({2, 2, 2, {0, 0, 0}, {0, 0, 0}}, box);
  const engine::ModelMesh same = engine::DeformedMesh(square, Mat4{}, lattice);
  EXPECT_EQ(same.positions, square.positions);
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(same.normals[i], square.normals[i], 1e-6);
  for (int i : {0, 1}) {
    for (int k : {0, 1}) lattice.SetOffset(lattice.Index(i, 1, k), {0, 0, 1});
  }
  const engine::ModelMesh bent = engine::DeformedMesh(square, Mat4{}, lattice);
  EXPECT_NEAR(bent.positions[2], 0, 1e-6);   // near edge stays
  EXPECT_NEAR(bent.positions[8], 1, 1e-6);   // far edge up by one box side
  const Vec3 expected = Vec3{0, -1, 1}.Normalized();
  for (int v = 0; v < 4; ++v) {
    EXPECT_NEAR(bent.normals[v * 3], expected.x, 1e-6);
    EXPECT_NEAR(bent.normals[v * 3 + 1], expected.y, 1e-6);
    EXPECT_NEAR(bent.normals[v * 3 + 2], expected.z, 1e-6);
  }
}

}  // namespace
}  // namespace engine_test
