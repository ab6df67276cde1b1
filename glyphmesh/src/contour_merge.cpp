#include "contour_merge.h"

#include <algorithm>
#include <cmath>

namespace glyphmesh {
namespace {

constexpr double kParallel = 1e-6;
constexpr double kMinParameter = 1e-6;

struct Side {
  ContourNode* contour;
  int edge;
  double parameter;  // 2.0 once inserted
  int index;         // the inserted point's index
};

struct ContourCrossing {
  Vector3 point;
  Side sides[2];  // 0: the member of S's group, 1: T
};

struct Box {
  float minX, minY, maxX, maxY;
};

Box BoxOf(const ContourNode& c) {
  Box b{c.points[0].x, c.points[0].y, c.points[0].x, c.points[0].y};
  for (const Vector3& p : c.points) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

bool Overlap(const Box& a, const Box& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

void AddCrossing(std::vector<ContourCrossing>& found, const ContourCrossing& c) {
  for (ContourCrossing& old : found) {
    if (old.point.x != c.point.x || old.point.y != c.point.y) continue;
    for (int s = 0; s < 2; ++s) {
      if (c.sides[s].parameter < old.sides[s].parameter) old.sides[s] = c.sides[s];
    }
    return;
  }
  found.push_back(c);
  ++c.sides[0].contour->crossingCount;
  ++c.sides[1].contour->crossingCount;
}

void CollectCrossings(ContourNode* s, ContourNode* t, std::vector<ContourCrossing>& found) {
  if (!Overlap(BoxOf(*s), BoxOf(*t))) return;
  const int n = s->count(), m = t->count();
  for (int i = 0; i < n; ++i) {
    const Vector3& p = s->points[i];
    const Vector3& p1 = s->points[(i + 1) % n];
    const double dpx = double(p1.x) - p.x, dpy = double(p1.y) - p.y;
    for (int j = 0; j < m; ++j) {
      const Vector3& q = t->points[j];
      const Vector3& q1 = t->points[(j + 1) % m];
      const double dqx = double(q1.x) - q.x, dqy = double(q1.y) - q.y;
      const double h = dpy * dqx - dpx * dqy;
      if (std::fabs(h) <= kParallel) continue;
      const double rx = double(p.x) - q.x, ry = double(p.y) - q.y;
      const double tp = (dqy * rx - dqx * ry) / h;
      const double tq = (dpy * rx - dpx * ry) / h;
      if (tp < kMinParameter || tp > 1 || tq < kMinParameter || tq > 1) continue;
      const Vector3 point{float(p.x + tp * dpx), float(p.y + tp * dpy), 0};
      AddCrossing(found, {point, {{s, i, tp, -1}, {t, j, tq, -1}}});
    }
  }
}

// Inserts the crossings of one side into their contours, in edge and parameter order.
void InsertSide(std::vector<ContourCrossing>& crossings, int side) {
  std::vector<ContourCrossing*> order;
  for (ContourCrossing& c : crossings) {
    c.sides[side].contour->insertCount = 0;
    order.push_back(&c);
  }
  std::stable_sort(order.begin(), order.end(), [side](const ContourCrossing* a, const ContourCrossing* b) {
    const Side& x = a->sides[side];
    const Side& y = b->sides[side];
    if (x.contour != y.contour) return x.contour < y.contour;
    if (x.edge != y.edge) return x.edge < y.edge;
    return x.parameter < y.parameter;
  });
  for (ContourCrossing* c : order) {
    Side& s = c->sides[side];
    ContourNode& contour = *s.contour;
    const int at = s.edge + 1 + contour.insertCount;
    contour.points.insert(contour.points.begin() + at, c->point);
    contour.links.insert(contour.links.begin() + at, ContourLink{});
    ++contour.insertCount;
    s.index = at;
    s.parameter = 2.0;
  }
}

Vector3 Direction(const ContourNode& c, int i) {
  return Subtract(c.points[(i + 1) % c.count()], c.points[i]);
}

// >= 0 when the walk should leave `a` for `b` at their common crossing.
double TurnTest(const ContourNode& a, int i, const ContourNode& b, int j) {
  const Vector3 c = Direction(a, i), g = Direction(b, j);
  const double k = double(c.x) * g.y - double(c.y) * g.x;
  return (!a.clockwise && !b.clockwise) ? -k : k;
}

std::vector<std::vector<Vector3>> TraceUnion(ContourNode* t, int totalPoints) {
  std::vector<std::vector<Vector3>> results;
  for (int p = 0; p < t->count(); ++p) {
    ContourLink& start = t->links[p];
    if (start.partnerIndex < 0 || !start.partner) continue;
    ContourNode* cur = start.partner;
    int i = start.partnerIndex;
    if (cur->links[i].visited || TurnTest(*t, p, *cur, i) < 0) continue;
    start.visited = 1;
    cur->links[i].partnerIndex = -1;
    std::vector<Vector3> out;
    // Every point is appended at most once, so the walk ends within the point total.
    for (int steps = 0; steps <= totalPoints; ++steps) {
      ContourLink& link = cur->links[i];
      if (link.visited) break;
      out.push_back(cur->points[i]);
      link.visited = 1;
      if (link.partnerIndex >= 0 && link.partner) {
        ContourNode* other = link.partner;
        const int j = link.partnerIndex;
        if (!other->links[j].visited && TurnTest(*cur, i, *other, j) >= 0) {
          other->links[j].visited = 1;
          cur = other;
          i = j;
        }
      }
      i = (i + 1) % cur->count();
    }
    // Crossings at an edge's end repeat the point that follows them.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    if (out.size() >= 3) results.push_back(std::move(out));
  }
  return results;
}

std::vector<ContourNode*> GroupOf(ContourNode* s) {
  std::vector<ContourNode*> group{s};
  for (ContourNode* c = s->firstChild; c; c = c->next) group.push_back(c);
  return group;
}

// Leaves the pair alone: crossing points that were inserted stay as plain points.
void ForgetCrossings(const std::vector<ContourNode*>& contours) {
  for (ContourNode* c : contours) {
    c->crossingCount = 0;
    c->insertCount = 0;
    for (ContourLink& link : c->links) link = ContourLink{};
  }
}

ContourNode* MakeContour(ContourPool& pool, std::vector<Vector3>&& points) {
  ContourNode* node = pool.Create();
  node->points = std::move(points);
  node->links.assign(node->points.size(), ContourLink{});
  node->UpdateOrientation();
  return node;
}

// Puts the union in S's place: the first result in the list, the other results and the
// untouched members of S's group below it.
ContourNode* ReplaceGroup(ContourPool& pool, ContourNode*& first, ContourNode* s,
                          const std::vector<ContourNode*>& group, std::vector<std::vector<Vector3>>& results) {
  ContourNode* merged = MakeContour(pool, std::move(results[0]));
  merged->prev = s->prev;
  merged->next = s->next;
  if (s->prev) s->prev->next = merged;
  if (s->next) s->next->prev = merged;
  if (first == s) first = merged;
  ContourNode* children = nullptr;
  for (size_t r = 1; r < results.size(); ++r) AppendSibling(children, MakeContour(pool, std::move(results[r])));
  for (size_t g = 1; g < group.size(); ++g) {
    if (group[g]->crossingCount == 0) AppendSibling(children, group[g]);
  }
  merged->firstChild = children;
  if (children) children->parent = merged;
  return merged;
}

}  // namespace

void MergeOverlappingContours(ContourPool& pool, ContourNode*& first) {
  for (ContourNode* s = first; s; s = s->next) {
    ContourNode* t = s->next;
    while (t) {
      ContourNode* nextT = t->next;
      std::vector<ContourNode*> group = GroupOf(s);
      std::vector<ContourCrossing> crossings;
      for (ContourNode* member : group) CollectCrossings(member, t, crossings);
      std::vector<ContourNode*> involved = group;
      involved.push_back(t);
      if (crossings.size() < 2) {
        ForgetCrossings(involved);
        t = nextT;
        continue;
      }
      InsertSide(crossings, 0);
      InsertSide(crossings, 1);
      for (const ContourCrossing& c : crossings) {
        const Side& a = c.sides[0];
        const Side& b = c.sides[1];
        a.contour->links[a.index] = ContourLink{b.index, 0, b.contour};
        b.contour->links[b.index] = ContourLink{a.index, 0, a.contour};
      }
      int totalPoints = 0;
      for (ContourNode* c : involved) totalPoints += c->count();
      std::vector<std::vector<Vector3>> results = TraceUnion(t, totalPoints);
      if (results.empty()) {
        // Tracing found no way round: keep both contours as they are.
        ForgetCrossings(involved);
        t = nextT;
        continue;
      }
      UnlinkSibling(t, first);
      s = ReplaceGroup(pool, first, s, group, results);
      t = nextT;
    }
  }
}

}  // namespace glyphmesh
