#include "crossing_parity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "predicates.h"

namespace glyphmesh {
namespace {

using Polygon = std::vector<Vector3>;

// Every edge against every point: what the banded edges must answer, point for point.
bool InsideByAllEdges(const std::vector<Polygon>& polygons, const Vector3& g) {
  int plusX = 0, minusX = 0, plusY = 0, minusY = 0;
  for (const Polygon& list : polygons) {
    for (size_t k = 0; k + 1 < list.size(); ++k) {
      const Vector3 &p = list[k], &q = list[k + 1];
      const bool row = (p.y > g.y) != (q.y > g.y), column = (p.x > g.x) != (q.x > g.x);
      if (!row && !column) continue;
      const double o = Orient2d(p.x, p.y, q.x, q.y, g.x, g.y);
      if (o == 0) continue;
      if (row) ((q.y > p.y) == (o > 0) ? plusX : minusX)++;
      if (column) ((q.x > p.x) == (o < 0) ? plusY : minusY)++;
    }
  }
  return std::min(plusX, minusX) % 2 == 1 && std::min(plusY, minusY) % 2 == 1;
}

Polygon Closed(Polygon p) {
  p.push_back(p.front());
  return p;
}

// A wavy ring with a hole, a square on a lattice (points on its edges and corners), and a
// polygon of one repeated height (all edges in one band).
std::vector<std::vector<Polygon>> Shapes() {
  Polygon outer, hole;
  for (int i = 0; i < 90; ++i) {
    const double a = 2 * M_PI * i / 90, r = 1 + 0.3 * std::sin(7 * a);
    outer.push_back({float(r * std::cos(a)), float(r * std::sin(a)), 0});
    hole.push_back({float(0.4 * std::cos(-a)), float(0.4 * std::sin(-a)), 0});
  }
  const Polygon square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
  const Polygon flat{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  return {{Closed(outer), Closed(hole)}, {Closed(square)}, {Closed(flat)}, {}};
}

TEST(CrossingParity, AgreesWithEveryEdgeTest) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-1.5f, 4.5f);
  std::uniform_int_distribution<int> lattice(-1, 5);
  for (const auto& polygons : Shapes()) {
    CrossingParity parity;
    parity.Build(polygons);
    int inside = 0;
    for (int i = 0; i < 4000; ++i) {
      // Half the points on the integer lattice, where they meet vertices and edges exactly.
      const Vector3 g = i % 2 ? Vector3{coordinate(random), coordinate(random), 0}
                              : Vector3{float(lattice(random)) * 0.5f, float(lattice(random)) * 0.5f, 0};
      const bool expected = InsideByAllEdges(polygons, g);
      ASSERT_EQ(parity.Inside(g), expected) << g.x << ", " << g.y;
      inside += expected;
    }
    if (!polygons.empty() && polygons[0].size() > 5) {
      EXPECT_GT(inside, 100);
    }
  }
}

}  // namespace
}  // namespace glyphmesh
