#include "contour_tree.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glyph_context.h"

namespace glyphmesh {
namespace {

double BoxArea(const ContourNode& c) {
  if (c.points.empty()) return 0;
  float minX = c.points[0].x, maxX = minX, minY = c.points[0].y, maxY = minY;
  for (const Vector3& p : c.points) {
    minX = std::fmin(minX, p.x);
    maxX = std::fmax(maxX, p.x);
    minY = std::fmin(minY, p.y);
    maxY = std::fmax(maxY, p.y);
  }
  return (double(maxX) - minX) * (double(maxY) - minY);
}

std::vector<ContourNode*> ListOf(ContourNode* first) {
  std::vector<ContourNode*> list;
  for (ContourNode* c = first; c; c = c->next) list.push_back(c);
  return list;
}

void Relink(const std::vector<ContourNode*>& list, ContourNode*& first) {
  first = nullptr;
  for (ContourNode* c : list) AppendSibling(first, c);
}

void InsertIntoTree(ContourNode* root, ContourNode* p) {
  ContourNode* q = root;
  // Each step descends or moves right, so the walk ends within the tree's size.
  while (true) {
    if (ContourInside(*p, *q)) {
      if (!q->firstChild) {
        q->firstChild = p;
        p->parent = q;
        return;
      }
      q = q->firstChild;
    } else {
      if (!q->next) {
        q->next = p;
        p->prev = q;
        return;
      }
      q = q->next;
    }
  }
}

}  // namespace

void FlattenContours(ContourNode*& first) {
  std::vector<ContourNode*> list = ListOf(first);
  const size_t top = list.size();
  for (size_t i = 0; i < top; ++i) {
    for (ContourNode* c = list[i]->firstChild; c;) {
      ContourNode* next = c->next;
      list.push_back(c);
      c = next;
    }
    list[i]->firstChild = nullptr;
  }
  for (ContourNode* c : list) c->parent = c->firstChild = nullptr;
  Relink(list, first);
}

void SortContoursByBoxArea(ContourNode*& first) {
  std::vector<ContourNode*> list = ListOf(first);
  if (list.size() < 2) return;
  std::vector<double> area;
  for (ContourNode* c : list) area.push_back(BoxArea(*c));
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (area[i] < area[j]) {
        std::swap(list[i], list[j]);
        std::swap(area[i], area[j]);
      }
    }
  }
  Relink(list, first);
}

void SubdivideContour(ContourNode& contour) {
  const int n = contour.count();
  // Pieces are at most one unit long, unless the contour would then pass kMaxContourPoints.
  double perimeter = 0;
  for (int i = 0; i < n; ++i) perimeter += Length(Subtract(contour.points[(i + 1) % n], contour.points[i]));
  const double budget = std::max(kMaxContourPoints - n, 1);
  const double piece = std::isfinite(perimeter) ? std::max(1.0, perimeter / budget) : 0;
  std::vector<Vector3> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    const Vector3& a = contour.points[i];
    const Vector3& b = contour.points[(i + 1) % n];
    out.push_back(a);
    const double length = Length(Subtract(b, a)) / (piece > 0 ? piece : 1.0);
    if (!(length > 1.0) || !(piece > 0)) continue;
    int k = static_cast<int>(std::ceil(length));
    while (length / k > 1.0) ++k;
    while (k > 1 && length / (k - 1) <= 1.0) --k;
    for (int m = 1; m < k; ++m) {
      const double f = double(m) / k;
      out.push_back({float(a.x + (double(b.x) - a.x) * f), float(a.y + (double(b.y) - a.y) * f), 0});
    }
  }
  contour.points = std::move(out);
  contour.links.assign(contour.points.size(), ContourLink{});
}

Vector3 OffsetVector(const Vector3& previous, const Vector3& point, const Vector3& next) {
  const Vector3 up{0, 0, 1};
  const Vector3 e1 = Normalize(Subtract(previous, point));
  const Vector3 e2 = Normalize(Subtract(next, point));
  const Vector3 m1 = Cross(up, e1);
  const Vector3 m2 = Cross(e2, up);
  const Vector3 sum = Add(m1, m2);
  if (IsZero(sum)) {
    // The contour turns straight back (or repeats a point): point away from where it came.
    const Vector3 back = Normalize(Add(e1, e2));
    return IsZero(back) ? Vector3{} : Scale(back, -1.0);
  }
  const double theta = AngleBetween(m1, m2);
  const double s = std::sin(1.5707963 - theta / 2);
  return Scale(Normalize(sum), -(s <= 0 ? 1.0 : 1.0 / s));
}

void ComputeOffsets(ContourNode& contour) {
  const int n = contour.count();
  contour.offsets.resize(n);
  for (int i = 0; i < n; ++i) {
    contour.offsets[i] =
        OffsetVector(contour.points[(i + n - 1) % n], contour.points[i], contour.points[(i + 1) % n]);
  }
}

bool ContourInside(const ContourNode& inner, const ContourNode& outer) {
  if (inner.points.empty()) return false;
  const Vector3& x = inner.points[0];
  const int n = outer.count();
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const Vector3 a = Subtract(outer.points[i], x);
    const Vector3 b = Subtract(outer.points[(i + 1) % n], x);
    const double cross = double(a.x) * b.y - double(a.y) * b.x;
    if (cross == 0) continue;
    sum += cross > 0 ? AngleBetween(a, b) : -AngleBetween(a, b);
  }
  if (outer.clockwise) sum = -sum;
  return sum >= kPi;
}

void NestAndOrient(ContourNode*& first) {
  std::vector<ContourNode*> list = ListOf(first);
  if (list.empty()) return;
  for (ContourNode* c : list) c->next = c->prev = c->firstChild = c->parent = nullptr;
  first = list[0];
  for (size_t i = 1; i < list.size(); ++i) InsertIntoTree(first, list[i]);
  // Islands inside holes become top-level contours, examined in turn as the list grows.
  for (ContourNode* top = first; top; top = top->next) {
    for (ContourNode* hole = top->firstChild; hole; hole = hole->next) {
      while (ContourNode* island = hole->firstChild) {
        hole->firstChild = island->next;
        if (island->next) {
          island->next->prev = nullptr;
          island->next->parent = hole;
        }
        island->parent = nullptr;
        AppendSibling(first, island);
      }
    }
    if (!top->clockwise) {
      top->Reverse();
      top->clockwise = 1;
    }
    for (ContourNode* hole = top->firstChild; hole; hole = hole->next) {
      if (hole->clockwise) {
        hole->Reverse();
        hole->clockwise = 0;
      }
    }
  }
}

std::vector<ContourNode*> ContoursInTreeOrder(const GlyphContext& context) {
  std::vector<ContourNode*> order;
  for (ContourNode* top = context.first; top; top = top->next) {
    order.push_back(top);
    for (ContourNode* hole = top->firstChild; hole; hole = hole->next) order.push_back(hole);
  }
  return order;
}

}  // namespace glyphmesh
