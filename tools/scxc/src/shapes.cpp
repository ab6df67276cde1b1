/*
 * Builds mesh geometry from parameters by appending to a ModelMesh. Flat shapes start as lists of
 * Point2 in x-z, which are generated, fitted to a box or inset, cut into triangles and then turned
 * into caps and walls; the torus and the rounded box compute their vertex grids directly. Vertices
 * go in through AddVertex and triangles through AddTriangle, which fixes the winding. Outlines are
 * expected counter-clockwise: NamedOutline delivers them so, Extrude and Panel restore the order
 * themselves, and FrameBorder and InsetOutline take it as given.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "matrix.h"

namespace scxc {
namespace {

using engine::ModelMesh;
using engine::Vec3;

uint32_t AddVertex(ModelMesh& mesh, const Vec3& p, const Vec3& n, double u, double v) {
  // Read before the inserts, so it is the number of the vertex being added. The three arrays must
  // grow together, or later indices would pair a position with the wrong normal or UV.
  const auto index = static_cast<uint32_t>(mesh.VertexCount());
  mesh.positions.insert(mesh.positions.end(), {float(p.x), float(p.y), float(p.z)});
  mesh.normals.insert(mesh.normals.end(), {float(n.x), float(n.y), float(n.z)});
  mesh.uvs.insert(mesh.uvs.end(), {float(u), float(v)});
  return index;
}

Vec3 PositionOf(const ModelMesh& mesh, uint32_t i) {
  return {mesh.positions[i * 3], mesh.positions[i * 3 + 1], mesh.positions[i * 3 + 2]};
}

// Adds the triangle wound so that it faces along `facing`: the generators state which way a
// face looks instead of tracking the order of its corners.
void AddTriangle(ModelMesh& mesh, uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
  const Vec3 pa = PositionOf(mesh, a);
  // With a = (0,0,0), b = (1,0,0), c = (0,0,1) the product is (0,-1,0): an order that is
  // counter-clockwise in x-z faces -y. For a facing of +y the dot product is -1, so b and c are
  // swapped. A product of exactly 0 keeps the given order.
  const Vec3 n = (PositionOf(mesh, b) - pa).Cross(PositionOf(mesh, c) - pa);
  if (n.Dot(facing) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Shoelace sum, positive for counter-clockwise order: the square with corners at +-1 adds 2 per
// edge, 8 in total, and gives 4. An empty outline gives 0.
double SignedArea(const std::vector<Point2>& p) {
  double area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % p.size()];
    area += a.x * b.z - b.x * a.z;
  }
  return area / 2;
}

// Twice the signed area of the triangle o, a, b; positive when the path turns left at a.
double Cross(const Point2& o, const Point2& a, const Point2& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a vertex that merely
// touches a candidate ear blocks it.
bool Inside(const Point2& p, const Point2& a, const Point2& b, const Point2& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples.
bool Triangulate(const std::vector<Point2>& p, std::vector<uint32_t>& triangles) {
  // Indices of the points not yet clipped. At least three are needed, since the final insert reads
  // left[0] to left[2]; both callers make sure of that with Simple.
  std::vector<uint32_t> left(p.size());
  for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
  size_t guard = 0;
  while (left.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // Reflex and straight corners cannot be ears; clipping a reflex one would cover area outside
      // the polygon.
      if (Cross(p[a], p[b], p[c]) <= 1e-12) continue;
      bool ear = true;
      for (uint32_t other : left) {
        if (other != a && other != b && other != c && Inside(p[other], p[a], p[b], p[c])) {
          ear = false;
          break;
        }
      }
      if (!ear) continue;
      triangles.insert(triangles.end(), {a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    // A whole pass without an ear means the outline cannot be cut, and looping on would never end.
    // `triangles` may already hold some ears then, so callers must drop it on false.
    if (!clipped || ++guard > p.size() * p.size()) return false;
  }
  // Each clip removes one point and adds one triangle, so n points end up as n - 2 triangles.
  triangles.insert(triangles.end(), {left[0], left[1], left[2]});
  return true;
}

// Scales and moves the outline onto the box of w x h about the origin, counter-clockwise.
std::vector<Point2> FitToBox(std::vector<Point2> p, double w, double h) {
  double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
  for (const Point2& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
  }
  for (Point2& q : p) {
    // Example: the arch spans -1..1 both ways, so with w = 4 and h = 6 its corner (1,-1) lands on
    // (2,-3). The division needs an outline with some extent on both axes.
    q.x = (q.x - (minX + maxX) / 2) * w / (maxX - minX);
    q.z = (q.z - (minZ + maxZ) / 2) * h / (maxZ - minZ);
  }
  // Inset and Walls take the interior to be on the left of each edge, which holds only for this
  // order.
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

std::vector<Point2> Circle(int count, double start, double radiusA, double radiusB) {
  std::vector<Point2> p;
  for (int i = 0; i < count; ++i) {
    // The closing angle is left out, so the first point is not repeated. Odd points use radiusB:
    // the star's 10 points are 36 degrees apart and alternate between 1 and 0.45, which makes five
    // tips.
    const double a = start + 2 * engine::kPi * i / count;
    const double r = i % 2 ? radiusB : radiusA;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}

std::vector<Point2> RoundRect(double w, double h, double r, int steps) {
  std::vector<Point2> p;
  const double cx[4] = {w / 2 - r, -w / 2 + r, -w / 2 + r, w / 2 - r};
  const double cz[4] = {h / 2 - r, h / 2 - r, -h / 2 + r, -h / 2 + r};
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of each quarter arc are kept, because the straight sides run from the end of one
    // arc to the start of the next. Six steps give 4 x 7 = 28 points.
    for (int s = 0; s <= steps; ++s) {
      const double a = engine::kPi / 2 * (corner + double(s) / steps);
      p.push_back({cx[corner] + r * std::cos(a), cz[corner] + r * std::sin(a)});
    }
  }
  return p;
}

// A square on its corner with a half disc on each upper side: the notch at the top stays a
// clear angle, so the outline can be inset.
std::vector<Point2> Heart() {
  // The square has side 1, so its corners lie at distance a from the origin, and r is half a side.
  // The upper sides have their midpoints at (+-a/2, a/2), which are the centres of the two arcs.
  const double a = 1 / std::sqrt(2.0), r = 0.5;
  std::vector<Point2> p = {{0, -a}};
  auto arc = [&](double cx, double from, double to) {
    // Stops short of `to`: the first arc would end in the notch at (0, a), which the second arc
    // adds as its first point. A doubled point would give Inset an edge of length zero.
    for (int i = 0; i < 20; ++i) {
      const double t = (from + (to - from) * i / 20) * engine::kPi / 180;
      p.push_back({cx + r * std::cos(t), a / 2 + r * std::sin(t)});
    }
  };
  arc(a / 2, -45, 135);
  arc(-a / 2, 45, 225);
  return p;
}

std::vector<Point2> Arch() {
  std::vector<Point2> p = {{1, -1}, {1, 0}};
  // The ends of the half circle, i = 0 and i = 24, are left to the explicit points (1, 0) and (-1,
  // 0).
  for (int i = 1; i < 24; ++i) p.push_back({std::cos(engine::kPi * i / 24), std::sin(engine::kPi * i / 24)});
  p.push_back({-1, 0});
  p.push_back({-1, -1});
  return p;
}

// Each vertex moved inwards so that the edges lie `width` inside (mitred, capped at 3 widths).
std::vector<Point2> Inset(const std::vector<Point2>& p, double width) {
  // One result per input point, in the same order; FrameBorder relies on this to join outline[i]
  // to inner[i]. Neighbouring points must differ, as `inward` divides by the edge length.
  std::vector<Point2> inner(p.size());
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2& prev = p[(i + n - 1) % n];
    const Point2& next = p[(i + 1) % n];
    auto inward = [](const Point2& a, const Point2& b) {
      const double dx = b.x - a.x, dz = b.z - a.z, l = std::hypot(dx, dz);
      return Point2{-dz / l, dx / l};
    };
    const Point2 n1 = inward(prev, p[i]), n2 = inward(p[i], next);
    Point2 bisector{n1.x + n2.x, n1.z + n2.z};
    const double l = std::hypot(bisector.x, bisector.z);
    // The two normals cancel where the outline doubles back on itself, leaving no direction to
    // normalise.
    if (l < 1e-9) bisector = n1;
    else bisector = {bisector.x / l, bisector.z / l};
    const double cosHalf = bisector.x * n1.x + bisector.z * n1.z;
    // The move along the bisector must be longer than `width` for the edges to end up `width`
    // away. At a square corner cosHalf is 0.707, so the point moves 1.414 x width, which is
    // `width` along each axis. The cap takes over below a cosHalf of 1/3, at turns of more than
    // about 141 degrees.
    const double reach = std::min(width / std::max(cosHalf, 1e-3), 3 * width);
    inner[i] = {p[i].x + bisector.x * reach, p[i].z + bisector.z * reach};
  }
  return inner;
}

// Walls along the outline between y0 and y1, facing out of the outline (or into it with
// inward set); neighbouring segments that turn by less than 40 degrees share their normal.
void Walls(ModelMesh& mesh, const std::vector<Point2>& p, double y0, double y1, bool inward) {
  const size_t n = p.size();
  std::vector<Vec3> normals(n);
  for (size_t i = 0; i < n; ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % n];
    // The right-hand side of the edge, which is outside for a counter-clockwise outline: an edge
    // along +x gives (0,0,-1).
    Vec3 out = Vec3{b.z - a.z, 0, -(b.x - a.x)}.Normalized();
    normals[i] = inward ? out * -1 : out;
  }
  // Compared with dot products of unit normals. The unstretched 64-point oval turns 5.6 degrees
  // per segment and is shaded smoothly; the hexagon's 60 degrees stay a hard edge.
  const double smooth = std::cos(40 * engine::kPi / 180);
  for (size_t i = 0; i < n; ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % n];
    const Vec3& here = normals[i];
    const Vec3& before = normals[(i + n - 1) % n];
    const Vec3& after = normals[(i + 1) % n];
    const Vec3 na = here.Dot(before) > smooth ? (here + before).Normalized() : here;
    const Vec3 nb = here.Dot(after) > smooth ? (here + after).Normalized() : here;
    // Each segment gets four vertices of its own, since a hard corner needs two normals at one
    // place and U restarts at 0 on each segment. The winding follows the flat normal `here`, not
    // the blended ones.
    const uint32_t v0 = AddVertex(mesh, {a.x, y0, a.z}, na, 0, 0);
    const uint32_t v1 = AddVertex(mesh, {b.x, y0, b.z}, nb, 1, 0);
    const uint32_t v2 = AddVertex(mesh, {b.x, y1, b.z}, nb, 1, 1);
    const uint32_t v3 = AddVertex(mesh, {a.x, y1, a.z}, na, 0, 1);
    AddTriangle(mesh, v0, v1, v2, here);
    AddTriangle(mesh, v0, v2, v3, here);
  }
}

// A flat cap of the outline at depth y facing `facing` (0, +-1, 0), UVs over the bounds.
void Cap(ModelMesh& mesh, const std::vector<Point2>& p, const std::vector<uint32_t>& triangles, double y, double facing) {
  double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
  for (const Point2& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minZ = std::min(minZ, q.z), maxZ = std::max(maxZ, q.z);
  }
  const Vec3 normal{0, facing, 0};
  const auto base = static_cast<uint32_t>(mesh.VertexCount());
  // Vertices are added in outline order, so the triangle indices only need `base` added; p must be
  // the same list that was triangulated. V is flipped: the largest z gets 0, the smallest 1.
  for (const Point2& q : p) AddVertex(mesh, {q.x, y, q.z}, normal, (q.x - minX) / (maxX - minX), 1 - (q.z - minZ) / (maxZ - minZ));
  for (size_t t = 0; t < triangles.size(); t += 3)
    AddTriangle(mesh, base + triangles[t], base + triangles[t + 1], base + triangles[t + 2], normal);
}

// Checks only the number of points and that the area is not practically zero; an outline that
// cannot be clipped is turned down later by Triangulate.
bool Simple(const std::vector<Point2>& p) { return p.size() >= 3 && std::abs(SignedArea(p)) > 1e-12; }

}  // namespace

std::vector<Point2> NamedOutline(const std::string& name, double w, double h) {
  // The shapes are in units of their own, as FitToBox sets the final size, stretching each axis
  // separately: the hexagon is 2 wide and 1.73 high here but fills w x h. An unknown name returns
  // an empty outline, which Extrude and Panel refuse.
  static const std::map<std::string, std::function<std::vector<Point2>()>> kOutlines = {
      {"rect", [] { return std::vector<Point2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}; }},
      {"round", [] { return RoundRect(2, 2, 0.35, 6); }},
      {"oval", [] { return Circle(64, 0, 1, 1); }},
      {"star", [] { return Circle(10, engine::kPi / 2, 1, 0.45); }},
      {"heart", [] { return Heart(); }},
      {"hexagon", [] { return Circle(6, 0, 1, 1); }},
      {"diamond", [] { return Circle(4, engine::kPi / 2, 1, 1); }},
      {"arch", [] { return Arch(); }},
  };
  auto it = kOutlines.find(name);
  if (it == kOutlines.end()) return {};
  return FitToBox(it->second(), w, h);
}

void Torus(ModelMesh& mesh, double major, double minor, int rings, int segments) {
  const auto base = static_cast<uint32_t>(mesh.VertexCount());
  // The seam rows are doubled (<= in both loops) so that UVs reach 1 there instead of jumping back
  // to 0. 8 rings of 4 segments make 9 x 5 = 45 vertices. Both counts must be at least 1.
  for (int i = 0; i <= rings; ++i) {
    const double u = 2 * engine::kPi * i / rings;
    const Vec3 around{std::cos(u), std::sin(u), 0};
    for (int j = 0; j <= segments; ++j) {
      const double v = 2 * engine::kPi * j / segments;
      const Vec3 n = around * std::cos(v) + Vec3{0, 0, std::sin(v)};
      AddVertex(mesh, around * major + n * minor, n, double(i) / rings, double(j) / segments);
    }
  }
  const auto at = [&](int i, int j) { return base + static_cast<uint32_t>(i * (segments + 1) + j); };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      // This is the cell's first corner on the surface, not a centre. `out` runs to it from the
      // circle in the middle of the tube, half a ring further on, and serves only to choose the
      // winding; shading uses the normals stored above.
      const Vec3 centre = PositionOf(mesh, at(i, j));
      const double u = 2 * engine::kPi * (i + 0.5) / rings;
      const Vec3 out = centre - Vec3{std::cos(u), std::sin(u), 0} * major;
      AddTriangle(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1), out);
      AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1), out);
    }
  }
}

void RoundedBox(ModelMesh& mesh, const double size[3], double radius, int steps) {
  double half[3], flat[3];
  for (int a = 0; a < 3; ++a) {
    half[a] = size[a] / 2;
    // Ends up at no more than half the shortest side: size 2,4,6 with radius 3 gives 1. `flat`
    // must wait for this final value, hence the second loop.
    radius = std::min(radius, half[a]);
  }
  for (int a = 0; a < 3; ++a) flat[a] = half[a] - radius;
  // Samples along one axis: the rounded stretch at each end in `steps` parts, the flat middle in one.
  auto samples = [&](int a) {
    std::vector<double> s;
    // Half 1, radius 0.25 and 2 steps give -1, -0.875, -0.75, 0.75, 0.875, 1. `steps` must be at
    // least 1. With flat = 0 the two middle samples coincide, and the cell between them is skipped
    // below.
    for (int k = 0; k <= steps; ++k) s.push_back(-half[a] + radius * k / steps);
    for (int k = 0; k <= steps; ++k) s.push_back(flat[a] + radius * k / steps);
    return s;
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const std::vector<double> us = samples(ua), vs = samples(va);
      const auto base = static_cast<uint32_t>(mesh.VertexCount());
      for (double v : vs) {
        for (double u : us) {
          double p[3];
          p[axis] = sign * half[axis], p[ua] = u, p[va] = v;
          double inner[3], d[3];
          for (int a = 0; a < 3; ++a) {
            // p lies on the sharp box; its nearest point on the inner box is the centre of the
            // rounding, and the vertex sits `radius` away from there towards p. Faces sharing an
            // edge compute the same points along it, so they meet without a gap.
            inner[a] = std::clamp(p[a], -flat[a], flat[a]);
            d[a] = p[a] - inner[a];
          }
          Vec3 n = Vec3{d[0], d[1], d[2]}.Normalized();
          // With radius 0 the inner box is the whole box and d is zero, so the face direction
          // serves as the normal and the box stays sharp.
          if (n.Length() == 0) n = Vec3{axis == 0 ? double(sign) : 0, axis == 1 ? double(sign) : 0, axis == 2 ? double(sign) : 0};
          const Vec3 centre{inner[0], inner[1], inner[2]};
          AddVertex(mesh, centre + n * radius, n, (u + half[ua]) / size[ua], (v + half[va]) / size[va]);
        }
      }
      const auto width = static_cast<uint32_t>(us.size());
      Vec3 facing;
      (axis == 0 ? facing.x : axis == 1 ? facing.y : facing.z) = sign;
      for (uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (uint32_t i = 0; i + 1 < width; ++i) {
          const uint32_t a = base + j * width + i;
          // Degenerate cells (where the samples meet on an edge) add nothing.
          if (us[i] == us[i + 1] || vs[j] == vs[j + 1]) continue;
          AddTriangle(mesh, a, a + 1, a + width + 1, facing);
          AddTriangle(mesh, a, a + width + 1, a + width, facing);
        }
      }
    }
  }
}

bool Extrude(ModelMesh& mesh, const std::vector<Point2>& outline, double depth) {
  // A copy, because the order may be reversed. Both checks come before the first Cap, so a false
  // return leaves the mesh as it was.
  std::vector<Point2> p = outline;
  if (!Simple(p)) return false;
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  std::vector<uint32_t> triangles;
  if (!Triangulate(p, triangles)) return false;
  Cap(mesh, p, triangles, -depth / 2, -1);
  Cap(mesh, p, triangles, depth / 2, 1);
  Walls(mesh, p, -depth / 2, depth / 2, false);
  return true;
}

void FrameBorder(ModelMesh& mesh, const std::vector<Point2>& outline, double width, double depth) {
  // The outline must already be counter-clockwise: nothing here reorders it, and otherwise Inset
  // would move the points outwards and the walls would face the wrong way.
  const std::vector<Point2> inner = Inset(outline, width);
  const double y0 = -depth / 2, y1 = depth / 2;
  const size_t n = outline.size();
  for (double y : {y0, y1}) {
    const Vec3 facing{0, y < 0 ? -1.0 : 1.0, 0};
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      // One quad per segment between the outer and the inner ring; U runs along the segment, V
      // from 0 at the outer edge to 1 at the inner.
      const uint32_t a = AddVertex(mesh, {outline[i].x, y, outline[i].z}, facing, 0, 0);
      const uint32_t b = AddVertex(mesh, {outline[j].x, y, outline[j].z}, facing, 1, 0);
      const uint32_t c = AddVertex(mesh, {inner[j].x, y, inner[j].z}, facing, 1, 1);
      const uint32_t d = AddVertex(mesh, {inner[i].x, y, inner[i].z}, facing, 0, 1);
      AddTriangle(mesh, a, b, c, facing);
      AddTriangle(mesh, a, c, d, facing);
    }
  }
  Walls(mesh, outline, y0, y1, false);
  // The inner ring runs the same way round as the outer, so its walls have to be flipped to face
  // the opening.
  Walls(mesh, inner, y0, y1, true);
}

bool Panel(ModelMesh& mesh, const std::vector<Point2>& outline) {
  std::vector<Point2> p = outline;
  if (!Simple(p)) return false;
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
  std::vector<uint32_t> triangles;
  if (!Triangulate(p, triangles)) return false;
  // A single face at y = 0 looking towards -y, with no back or sides. As in Extrude, the mesh is
  // touched only once triangulation has succeeded.
  Cap(mesh, p, triangles, 0, -1);
  return true;
}

// Keeps the number and order of the points; a clockwise outline would grow instead of shrink.
std::vector<Point2> InsetOutline(const std::vector<Point2>& outline, double width) { return Inset(outline, width); }

}  // namespace scxc
