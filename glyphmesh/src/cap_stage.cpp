#include "cap_stage.h"

#include "contour_tree.h"
#include "triangulator.h"

namespace glyphmesh {
namespace {

constexpr double kCapScale = 10.0;

std::vector<ContourNode*> OuterWithHoles(ContourNode* top) {
  std::vector<ContourNode*> list{top};
  for (ContourNode* hole = top->firstChild; hole; hole = hole->next) list.push_back(hole);
  return list;
}

void CapOne(GlyphContext& context, Triangulator& triangulator, ContourNode* top) {
  const int32_t base = static_cast<int32_t>(context.vertices.size());
  const std::vector<ContourNode*> list = OuterWithHoles(top);
  std::vector<std::vector<Vector3>> input;
  for (ContourNode* c : list) {
    std::vector<Vector3> scaled;
    for (const Vector3& p : c->points) scaled.push_back({float(p.x * kCapScale), float(p.y * kCapScale), 0});
    input.push_back(std::move(scaled));
  }
  triangulator.Reset();
  triangulator.Load(input);
  std::vector<std::vector<Vector3>> polygons;
  std::vector<Face> triangles;
  if (triangulator.Triangulate()) triangulator.Output(polygons, triangles);
  polygons.resize(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    ContourNode& c = *list[i];
    c.points.clear();
    for (const Vector3& p : polygons[i]) {
      const Vector3 q{float(p.x * (1 / kCapScale)), float(p.y * (1 / kCapScale)), 0};
      context.vertices.push_back(q);
      context.normals.push_back({0, 0, 1});
      c.points.push_back(q);
    }
    c.links.assign(c.points.size(), ContourLink{});
    ComputeOffsets(c);
  }
  for (const Face& t : triangles) context.faces.push_back({t.a + base, t.c + base, t.b + base});
}

}  // namespace

void RunCapStage(GlyphContext& context) {
  // Kept per thread: its arrays keep their capacity from one character to the next.
  thread_local Triangulator triangulator;
  for (ContourNode* top = context.first; top; top = top->next) CapOne(context, triangulator, top);
  const int32_t n = static_cast<int32_t>(context.vertices.size());
  context.capVertexCount = n;
  const float depth = context.settings.depth;
  const size_t frontFaces = context.faces.size();
  for (int32_t i = 0; i < n; ++i) {
    const Vector3 p = context.vertices[i];
    context.vertices.push_back({p.x, p.y, p.z - depth});
    context.normals.push_back({0, 0, -1});
  }
  for (size_t f = 0; f < frontFaces; ++f) {
    const Face t = context.faces[f];
    context.faces.push_back({t.a + n, t.c + n, t.b + n});
  }
}

}  // namespace glyphmesh
