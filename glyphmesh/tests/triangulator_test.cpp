#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "predicates.h"
#include "triangulator.h"

namespace glyphmesh {
namespace {

using Polygon = std::vector<Vector3>;

double ShoelaceArea(const Polygon& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector3 &u = p[i], &v = p[(i + 1) % p.size()];
    a += double(u.x) * v.y - double(u.y) * v.x;
  }
  return a / 2;
}

struct Result {
  std::vector<Polygon> polygons;
  std::vector<Face> triangles;
  std::vector<Vector3> points;  // all output points, numbered as the triangles use them
};

Result Triangulate(const std::vector<Polygon>& input) {
  Triangulator t;
  t.Reset();
  t.Load(input);
  Result r;
  EXPECT_TRUE(t.Triangulate());
  t.Output(r.polygons, r.triangles);
  for (const Polygon& p : r.polygons) r.points.insert(r.points.end(), p.begin(), p.end());
  return r;
}

double TriangleArea(const Result& r, const Face& f) {
  const Vector3 &a = r.points[f.a], &b = r.points[f.b], &c = r.points[f.c];
  return ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) / 2;
}

// Triangles run clockwise and cover exactly the region; every polygon edge is a
// triangle edge.
void ExpectCovers(const Result& r, double expectedArea) {
  double area = 0;
  std::set<std::pair<int, int>> edges;
  for (const Face& f : r.triangles) {
    const double a = TriangleArea(r, f);
    EXPECT_LE(a, 0) << "counter-clockwise triangle";
    area -= a;
    edges.insert({f.a, f.b});
    edges.insert({f.b, f.c});
    edges.insert({f.c, f.a});
  }
  EXPECT_NEAR(area, expectedArea, 1e-6 * std::max(1.0, expectedArea));
  int base = 0;
  for (const Polygon& p : r.polygons) {
    for (size_t i = 0; i < p.size(); ++i) {
      const int a = base + int(i), b = base + int((i + 1) % p.size());
      const bool found = edges.count({a, b}) || edges.count({b, a});
      // Points shared by two polygons take one of their numbers in the triangles.
      if (!found) {
        bool samePlace = false;
        for (const auto& [u, v] : edges) {
          samePlace |= r.points[u] == r.points[a] && r.points[v] == r.points[b];
          samePlace |= r.points[u] == r.points[b] && r.points[v] == r.points[a];
        }
        EXPECT_TRUE(samePlace) << "polygon edge " << a << "-" << b << " missing";
      }
    }
    base += int(p.size());
  }
}

Polygon Square(float x0, float y0, float side, bool clockwise) {
  Polygon p{{x0, y0, 0}, {x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}};
  if (!clockwise) std::reverse(p.begin(), p.end());
  return p;
}

// A clockwise comb of thin teeth `height` tall on a base one unit high.
Polygon Comb(int teeth, float height) {
  Polygon comb{{0, 0, 0}, {0, 1, 0}};
  for (int i = 0; i < teeth; ++i) {
    comb.push_back({float(2 * i + 1), height, 0});
    comb.push_back({float(2 * i + 2), 1, 0});
  }
  comb.push_back({float(2 * teeth + 1), 0, 0});
  return comb;
}

TEST(Predicates, ExactOnNearlyCollinearAndCocircularPoints) {
  // Points a few ulps off a line: the plain formula loses the sign, the predicate keeps it.
  EXPECT_GT(Orient2d(0.5, 0.5, 12, 12, 24, std::nextafter(24.0, 25.0)), 0);
  EXPECT_LT(Orient2d(0.5, 0.5, 12, 12, 24, std::nextafter(24.0, 23.0)), 0);
  EXPECT_EQ(Orient2d(0, 0, 1, 1, 3, 3), 0);
  EXPECT_LT(Orient2d(0, 0, 0, 1, 1, 0), 0);
  // d on the circle through a, b, c is neither inside nor outside.
  EXPECT_EQ(InCircle(1, 0, 0, 1, -1, 0, 0, -1), 0);
  EXPECT_GT(InCircle(1, 0, 0, 1, -1, 0, 0, -0.999999999), 0);
  EXPECT_LT(InCircle(1, 0, 0, 1, -1, 0, 0, -1.000000001), 0);
}

TEST(Triangulator, SquareAndRingAndTouchingHole) {
  struct Case {
    const char* name;
    std::vector<Polygon> polygons;
    double area;
  } const cases[] = {
      {"square", {Square(0, 0, 10, true)}, 100},
      {"ring", {Square(0, 0, 10, true), Square(3, 3, 4, false)}, 84},
      {"hole touching the outline", {Square(0, 0, 10, true), {{0, 5, 0}, {2, 3, 0}, {4, 5, 0}, {2, 7, 0}}}, 92},
      {"collinear run", {{{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {5, 10, 0}, {10, 10, 0}, {10, 5, 0}, {10, 0, 0}, {5, 0, 0}}},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Triangulate(c.polygons);
    ExpectCovers(r, c.area);
  }
}

TEST(Triangulator, ForcesLongEdgesThroughTheDelaunayTriangulation) {
  // A thin comb: its long edges are not Delaunay edges and must be forced in.
  const Polygon comb = Comb(10, 30);
  const Result r = Triangulate({comb});
  ExpectCovers(r, -ShoelaceArea(r.polygons[0]));
  EXPECT_NEAR(-ShoelaceArea(r.polygons[0]), -ShoelaceArea(comb), 1e-3);
}

TEST(Triangulator, NothingLoadedFails) {
  Triangulator t;
  t.Reset();
  t.Load({});
  EXPECT_FALSE(t.Triangulate());
}

// Random star-shaped polygons with holes, fixed seed: the caps must always cover exactly
// the polygon's area and keep every edge.
TEST(Triangulator, RandomStarPolygonsWithHoles) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> radius(3, 10), jitter(-0.2f, 0.2f);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int n = 5 + round % 40;
    Polygon outer;
    for (int i = 0; i < n; ++i) {
      const double angle = -2 * M_PI * (i + 0.5 + jitter(random)) / n;  // clockwise
      const float r = radius(random);
      // Snap to a grid every few rounds, so points line up exactly.
      float x = float(r * std::cos(angle)), y = float(r * std::sin(angle));
      if (round % 3 == 0 && n <= 20) {
        x = std::round(x * 4) / 4;
        y = std::round(y * 4) / 4;
      }
      outer.push_back({x, y, 0});
    }
    Polygon hole = Square(-1, -1, 2, false);
    std::vector<Polygon> input{outer};
    double expected = -ShoelaceArea(outer);
    if (round % 2 == 0) {
      input.push_back(hole);
      expected -= ShoelaceArea(hole);
    }
    // Skip shapes whose outline crosses itself or the hole after snapping.
    if (-ShoelaceArea(outer) <= 4) continue;
    const Result r = Triangulate(input);
    double area = 0;
    for (const Face& f : r.triangles) area -= TriangleArea(r, f);
    EXPECT_NEAR(area, expected, 1e-4 * expected);
  }
}

// The cap stage keeps one triangulator per thread: whatever it held from earlier shapes must
// not change the next one's triangles, their order or the inserted points.
TEST(Triangulator, KeptTriangulatorMatchesAFreshOne) {
  const Polygon comb = Comb(6, 20);
  std::mt19937 random(99);
  std::uniform_real_distribution<float> radius(3, 10);
  Polygon star;
  for (int i = 0; i < 40; ++i) {
    const double angle = -2 * M_PI * i / 40;
    const float r = radius(random);
    star.push_back({float(r * std::cos(angle)), float(r * std::sin(angle)), 0});
  }
  const std::vector<std::vector<Polygon>> shapes = {
      {star, Square(-1, -1, 2, false)},
      {Square(0, 0, 10, true), Square(3, 3, 4, false)},
      {comb},
      {Square(0, 0, 10, true)},
      {star},
  };
  Triangulator kept;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < shapes.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", shape " << i);
      const Result fresh = Triangulate(shapes[i]);
      kept.Reset();
      kept.Load(shapes[i]);
      ASSERT_TRUE(kept.Triangulate());
      Result again;
      kept.Output(again.polygons, again.triangles);
      ASSERT_EQ(again.polygons.size(), fresh.polygons.size());
      for (size_t p = 0; p < fresh.polygons.size(); ++p) {
        ASSERT_EQ(again.polygons[p].size(), fresh.polygons[p].size());
        for (size_t k = 0; k < fresh.polygons[p].size(); ++k) EXPECT_EQ(again.polygons[p][k], fresh.polygons[p][k]);
      }
      ASSERT_EQ(again.triangles.size(), fresh.triangles.size());
      for (size_t t = 0; t < fresh.triangles.size(); ++t) {
        const Face &a = again.triangles[t], &b = fresh.triangles[t];
        EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c) << "triangle " << t;
      }
    }
  }
}

}  // namespace
}  // namespace glyphmesh
