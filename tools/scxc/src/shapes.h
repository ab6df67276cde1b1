// Mesh generators of the scene compiler beyond box, sphere and plane: torus, rounded box,
// extruded outlines, and the border and picture panel of flat picture frames.
//
// Outlines lie in the x-z plane (x right, z up, seen from the front, -y), counter-clockwise,
// centred on the origin. Every triangle is wound counter-clockwise seen from outside.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace scxc {

struct Point2 {
  double x = 0, z = 0;
};

// A named outline (rect, round, oval, star, heart, hexagon, diamond, arch) of width w and
// height h; empty for an unknown name.
std::vector<Point2> NamedOutline(const std::string& name, double w, double h);

// A torus about the z axis.
void Torus(engine::ModelMesh& mesh, double major, double minor, int rings, int segments);

// A box of the given sides whose edges and corners are rounded with radius r.
void RoundedBox(engine::ModelMesh& mesh, const double size[3], double radius, int steps);

// The outline as a solid of the given depth along y: front and back caps and walls.
// false when the outline is not a simple polygon of three points or more.
bool Extrude(engine::ModelMesh& mesh, const std::vector<Point2>& outline, double depth);

// A ring of the given width inside the outline, `depth` deep, its front at y = -depth / 2.
void FrameBorder(engine::ModelMesh& mesh, const std::vector<Point2>& outline, double width, double depth);

// The outline moved `width` inwards (mitred corners).
std::vector<Point2> InsetOutline(const std::vector<Point2>& outline, double width);

// The outline filled as a flat face facing the front at y = 0, UVs 0..1 over its bounds.
bool Panel(engine::ModelMesh& mesh, const std::vector<Point2>& outline);

}  // namespace scxc
