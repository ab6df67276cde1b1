// Helpers shared by the glyphmesh tests: requests, slot views and mesh measures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry.h"
#include "glyph_context.h"
#include "records/text_mesh_request.h"

namespace glyphmesh::test {

constexpr const char* kLiberationSans = "Liberation Sans";
constexpr const char* kLiberationSerif = "Liberation Serif";
constexpr const char* kDejaVuSans = "DejaVu Sans";
constexpr const char* kDroidFallback = "Droid Sans Fallback";

// True when the font file of `face` is installed where the Debian package puts it.
bool FontInstalled(const char* face);

struct RequestSettings {
  std::string text = "A";
  std::string face = kLiberationSans;
  int size = 5;
  int style = 0;
  int smoothness = 2;
  float depth = 0.7f;
  float bevel = 0.05f;
  int flags = 0;
  int charset = 1;
};

std::unique_ptr<TextMeshRequest> MakeRequest(const RequestSettings& settings);

std::vector<Vector3> Vertices(const MeshSlot& slot);
std::vector<Vector3> Normals(const MeshSlot& slot);
std::vector<Face> Faces(const MeshSlot& slot);

// The y of the front (or back) cap plane for an extrusion `depth`.
float CapY(float depth, bool front);
// Area of the faces lying in the plane y = `y` whose winding faces `facing` (-1 or +1 in y).
double CapArea(const MeshSlot& slot, float y, int facing);
// Every edge is used by exactly two faces, once in each direction (collapsed faces aside).
bool Watertight(const MeshSlot& welded, std::string* problem);
// Six times the enclosed volume (positive when faces wind outward).
double SignedVolume(const MeshSlot& welded);

// The filled area of a glyph in model units, from its own outline read here with its curves
// integrated exactly (outer contours clockwise), and how far a mesh that flattens each curve
// into smoothness + 1 steps may differ from it.
struct AreaReference {
  double exact;
  double flatteningBound;
};
AreaReference GlyphFilledArea(const char* face, unsigned code, int size, int smoothness, bool bold = false);

}  // namespace glyphmesh::test
