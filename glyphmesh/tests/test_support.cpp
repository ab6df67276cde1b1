/*
 * Builds requests for the glyphmesh tests and measures the meshes that come back. Slot arrays are
 * first copied into vectors, and cap area, edge pairing and volume are worked out from those
 * copies. GlyphFilledArea gives an independent figure to hold against CapArea: it reads the
 * glyph's outline through GDI calls and integrates the curves in closed form, without flattening
 * or triangulating anything.
 */
#include "test_support.h"

#include <cmath>
#include <cstring>
#include <map>
#include <sys/stat.h>

#include "grow_array_ops.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"

namespace glyphmesh::test {

// Only faces in this table can be found: one that is installed but not listed counts as missing,
// so a test with a new face needs an entry here.
bool FontInstalled(const char* face) {
  static const std::map<std::string, std::string> files = {
      {kLiberationSans, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
      {kLiberationSerif, "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"},
      {kDejaVuSans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {kDroidFallback, "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
  };
  auto it = files.find(face);
  struct stat info;
  // The order matters: the path may be read only after the lookup is known to have succeeded.
  return it != files.end() && stat(it->second.c_str(), &info) == 0;
}

std::unique_ptr<TextMeshRequest> MakeRequest(const RequestSettings& s) {
  auto request = std::make_unique<TextMeshRequest>();
  request->kind = TEXTMESH_KIND_MESH;
  request->charset = s.charset;
  // strncpy writes no terminator when the text fills its limit, so the last byte is held back and
  // keeps the value make_unique gave it.
  std::strncpy(request->text, s.text.c_str(), sizeof request->text - 1);
  request->textLength = static_cast<int32_t>(s.text.size());
  std::strncpy(request->faceName, s.face.c_str(), sizeof request->faceName - 1);
  request->size = s.size;
  request->styleFlags = s.flags;
  request->smoothness = s.smoothness;
  request->depth = s.depth;
  request->profileStyle = s.style;
  request->bevelWidth = s.bevel;
  request->engineFlag = 1;
  // Unit scale keeps the mesh in model units, the units in which CapY and GlyphFilledArea give
  // their results.
  request->scaleX = request->scaleY = request->scaleZ = 1.0f;
  return request;
}

// Copies the elements of an array into a vector; length counts elements, not bytes. An array with
// no storage gives an empty vector, so an unfilled slot reads as an empty mesh.
template <typename T>
std::vector<T> Items(const GrowArray& array) {
  const T* items = GrowArrayItems<T>(array);
  if (!items) return {};
  return std::vector<T>(items, items + array.length);
}

std::vector<Vector3> Vertices(const MeshSlot& slot) { return Items<Vector3>(slot.vertices); }
std::vector<Vector3> Normals(const MeshSlot& slot) { return Items<Vector3>(slot.normals); }
std::vector<Face> Faces(const MeshSlot& slot) { return Items<Face>(slot.faces); }

namespace {

// Double copy of a Vector3, so differences and products of close float coordinates keep their
// digits.
struct D3 {
  double x, y, z;
};
D3 Of(const Vector3& v) { return {v.x, v.y, v.z}; }
D3 Minus(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 CrossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

}  // namespace

// The result must equal the mesh's coordinates bit for bit, because CapArea compares with ==. The
// back plane stays at 0.7 and depth moves the front: depth 1 gives t = 0.3, so front -0.3 and back
// 1 - 0.3 = 0.7. At depth 0 both planes are at 0.7.
float CapY(float depth, bool front) {
  const double t = double(depth) - 0.7;
  return front ? float(-0.0 - t) : float(-double(0.0f - depth) - t);
}

double CapArea(const MeshSlot& slot, float y, int facing) {
  const auto v = Vertices(slot);
  double area = 0;
  for (const Face& f : Faces(slot)) {
    const Vector3 &a = v[f.a], &b = v[f.b], &c = v[f.c];
    if (a.y != y || b.y != y || c.y != y) continue;
    const D3 n = CrossD(Minus(Of(b), Of(a)), Minus(Of(c), Of(a)));
    // A face in a plane of constant y has a cross product along y alone, so half of |n.y| is its
    // area. Corners at (x, z) = (0, 0), (1, 0), (0, 1) give n.y = -1: area 0.5, facing -1.
    if (n.y * facing > 0) area += std::fabs(n.y) / 2;
  }
  return area;
}

// Counts each edge by direction and wants exactly one use each way. An open border shows as 1+0,
// two neighbours wound against each other as 2+0. Edges are matched by vertex number, not
// position, so the mesh must be welded. A mesh without faces passes.
bool Watertight(const MeshSlot& welded, std::string* problem) {
  std::map<std::pair<int, int>, int> directed;
  for (const Face& f : Faces(welded)) {
    // A face collapsed onto an edge (a profile segment of zero length) covers nothing.
    if (f.a == f.b || f.b == f.c || f.c == f.a) continue;
    const int idx[3] = {f.a, f.b, f.c};
    for (int k = 0; k < 3; ++k) ++directed[{idx[k], idx[(k + 1) % 3]}];
  }
  for (const auto& [edge, count] : directed) {
    auto reverse = directed.find({edge.second, edge.first});
    const int back = reverse == directed.end() ? 0 : reverse->second;
    if (count != 1 || back != 1) {
      if (problem) {
        const auto v = Vertices(welded);
        const Vector3 &a = v[edge.first], &b = v[edge.second];
        *problem = "edge (" + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z) + ")-(" +
                   std::to_string(b.x) + "," + std::to_string(b.y) + "," + std::to_string(b.z) + ") used " +
                   std::to_string(count) + "+" + std::to_string(back) + " times";
      }
      return false;
    }
  }
  return true;
}

// Adds a . (b x c) per face, six times the signed volume of the tetrahedron from the origin. Parts
// outside the body cancel between faces, but only if the mesh is closed. The tetrahedron with
// corners at the origin and one unit along each axis gives 1, for a volume of 1/6.
double SignedVolume(const MeshSlot& welded) {
  const auto v = Vertices(welded);
  double volume = 0;
  for (const Face& f : Faces(welded)) {
    const D3 a = Of(v[f.a]), b = Of(v[f.b]), c = Of(v[f.c]);
    const D3 n = CrossD(b, c);
    volume += a.x * n.x + a.y * n.y + a.z * n.z;
  }
  return volume;
}

namespace {

struct P2 {
  double x, y;
};

// The fraction is unsigned and is added to a signed whole part, so -0.25 is stored as value -1 and
// fract 49152.
P2 FromFixed(const POINTFX& p) {
  return {p.x.value + p.x.fract / 65536.0, p.y.value + p.y.fract / 65536.0};
}

double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }

// Signed area (counter-clockwise positive) enclosed by one polygon record, its quadratic
// segments integrated exactly: a segment P0 P1 P2 adds (P0xP1 + P1xP2) / 3 + (P0xP2) / 6.
// `bound` grows by how far from that area a polyline of `pieces` equal steps in t per segment
// can be: such a polyline cuts off (2/3)|triangle P0 P1 P2| / pieces^2 of each segment.
double PolygonArea(const uint8_t* at, const uint8_t* end, P2 start, int pieces, double* bound) {
  double twice = 0;  // twice the signed area
  P2 from = start;
  while (at + 4 <= end) {
    uint16_t type, count;
    std::memcpy(&type, at, 2);
    std::memcpy(&count, at + 2, 2);
    std::vector<P2> curve(count);
    for (int i = 0; i < count; ++i) {
      POINTFX fx;
      // Copied out with memcpy because a byte buffer does not promise the alignment of POINTFX.
      std::memcpy(&fx, at + 4 + 8 * i, 8);
      curve[i] = FromFixed(fx);
    }
    at += 4 + 8 * count;
    for (int i = 0; i < count; ++i) {
      if (type == TT_PRIM_LINE) {
        twice += Cross(from, curve[i]);
        from = curve[i];
        continue;
      }
      // The last point of a curve record is an end point, already used by the segment before it,
      // and starts none of its own.
      if (i + 1 == count) break;
      const P2 control = curve[i];
      // Between two control points the curve passes through their midpoint, which the record
      // leaves out. Three points c0, c1, p give two segments: from, c0, midpoint of c0 and c1;
      // then that midpoint, c1, p.
      const P2 to = i + 2 == count ? curve[i + 1] : P2{(curve[i].x + curve[i + 1].x) / 2, (curve[i].y + curve[i + 1].y) / 2};
      // Twice the formula above, as the sum holds double the area. With the control point midway
      // on the chord it reduces to Cross(from, to), the same as a line.
      twice += 2 * (Cross(from, control) + Cross(control, to)) / 3 + Cross(from, to) / 3;
      // Taken as an absolute value below, so curves bending inward and outward add to the bound
      // instead of cancelling. Three pieces leave a ninth of what one piece does.
      const double triangle = Cross({control.x - from.x, control.y - from.y}, {to.x - from.x, to.y - from.y}) / 2;
      *bound += (2.0 / 3) * std::fabs(triangle) / (double(pieces) * pieces);
      from = to;
    }
  }
  // Closes the polygon; if the last point is already the start, this adds 0.
  twice += Cross(from, start);
  return twice / 2;
}

}  // namespace

AreaReference GlyphFilledArea(const char* face, unsigned code, int size, int smoothness, bool bold) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(2048, 0, 0, 0, bold ? 900 : 100, 0, 0, 0, 1, OUT_TT_ONLY_PRECIS, 0, 0, 0, face);
  HGDIOBJ old = SelectObject(dc, font);
  MAT2 identity{};
  identity.eM11.value = identity.eM22.value = 1;
  GLYPHMETRICS metrics;
  const DWORD bytes = GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
  std::vector<uint8_t> data(bytes == GDI_ERROR ? 0 : bytes);
  if (!data.empty()) GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, bytes, data.data(), &identity);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  double area = 0, bound = 0;
  for (size_t pos = 0; pos + sizeof(TTPOLYGONHEADER) <= data.size();) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, data.data() + pos, sizeof header);
    area += PolygonArea(data.data() + pos + sizeof header, data.data() + pos + header.cb, FromFixed(header.pfxStart),
                        smoothness + 1, &bound);
    // cb covers the header and all its records, so it leads straight to the next polygon.
    pos += header.cb;
  }
  // 2048 is the font height requested above, so this turns outline units into model units.
  const double scale = double(size) / 2048;
  // Outer contours run clockwise and sum negative while holes sum positive, so the negated total
  // is the filled area. Areas take the scale squared: at size 5, a square of 1024 units has side
  // 2.5 and area 6.25.
  return {-area * scale * scale, bound * scale * scale};
}

}  // namespace glyphmesh::test
