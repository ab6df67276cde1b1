#include "fonts/glyph_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::fonts {

double FixedToDouble(FIXED value) { return value.value + value.fract / 65536.0; }

FIXED FixedFromDouble(double value) {
  auto raw = static_cast<int32_t>(std::lround(std::clamp(value, -32768.0, 32767.99998) * 65536.0));
  FIXED fixed;
  fixed.fract = static_cast<WORD>(raw & 0xFFFF);
  fixed.value = static_cast<SHORT>(raw >> 16);
  return fixed;
}

void GlyphOutline::transform(const MAT2& matrix) {
  const double m11 = FixedToDouble(matrix.eM11), m12 = FixedToDouble(matrix.eM12);
  const double m21 = FixedToDouble(matrix.eM21), m22 = FixedToDouble(matrix.eM22);
  for (Point& p : points) {
    const double x = p.x, y = p.y;
    p.x = m11 * x + m21 * y;
    p.y = m12 * x + m22 * y;
  }
}

namespace {

using Point = GlyphOutline::Point;

POINTFX ToPointFx(const Point& p) { return {FixedFromDouble(p.x), FixedFromDouble(p.y)}; }
Point Midpoint(const Point& a, const Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, true}; }

class RecordWriter {
 public:
  explicit RecordWriter(std::vector<uint8_t>& out) : out_(out) {}

  void beginPolygon(const Point& start) {
    header_ = out_.size();
    TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, ToPointFx(start)};
    append(&header, sizeof header);
  }
  void endPolygon() {
    auto cb = static_cast<DWORD>(out_.size() - header_);
    std::memcpy(out_.data() + header_ + offsetof(TTPOLYGONHEADER, cb), &cb, sizeof cb);
  }
  void curve(WORD type, const std::vector<Point>& points) {
    if (points.empty()) return;
    WORD head[2] = {type, static_cast<WORD>(points.size())};
    append(head, sizeof head);
    for (const Point& p : points) {
      POINTFX fx = ToPointFx(p);
      append(&fx, sizeof fx);
    }
  }

 private:
  void append(const void* data, size_t size) {
    auto bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
  }
  std::vector<uint8_t>& out_;
  size_t header_ = 0;
};

// A quadratic run (control points, then the end point) as cubic pieces, three points each.
std::vector<Point> CubicFromQuadratic(const Point& start, const std::vector<Point>& run) {
  std::vector<Point> cubic;
  Point from = start;
  for (size_t i = 0; i + 1 < run.size(); ++i) {
    const Point& control = run[i];
    Point to = (i + 2 == run.size()) ? run[i + 1] : Midpoint(control, run[i + 1]);
    cubic.push_back({from.x + 2.0 / 3.0 * (control.x - from.x), from.y + 2.0 / 3.0 * (control.y - from.y), false});
    cubic.push_back({to.x + 2.0 / 3.0 * (control.x - to.x), to.y + 2.0 / 3.0 * (control.y - to.y), false});
    cubic.push_back(to);
    from = to;
  }
  return cubic;
}

void WriteContour(RecordWriter& writer, const Point* points, int count, bool bezier) {
  int first = 0;
  while (first < count && !points[first].onCurve) ++first;
  // The points after the start, in order; the contour closes back to the start.
  std::vector<Point> rest;
  Point start{};
  if (first == count) {
    start = Midpoint(points[count - 1], points[0]);
    rest.assign(points, points + count);
  } else {
    start = points[first];
    for (int step = 1; step < count; ++step) rest.push_back(points[(first + step) % count]);
  }
  writer.beginPolygon(start);
  Point last = start;
  std::vector<Point> run;
  for (size_t i = 0; i < rest.size();) {
    run.clear();
    const Point runStart = last;
    if (rest[i].onCurve) {
      while (i < rest.size() && rest[i].onCurve) run.push_back(rest[i++]);
      writer.curve(TT_PRIM_LINE, run);
    } else {
      while (i < rest.size() && !rest[i].onCurve) run.push_back(rest[i++]);
      run.push_back(i < rest.size() ? rest[i++] : start);
      writer.curve(bezier ? TT_PRIM_CSPLINE : TT_PRIM_QSPLINE, bezier ? CubicFromQuadratic(runStart, run) : run);
    }
    last = run.back();
  }
  writer.endPolygon();
}

}  // namespace

std::vector<uint8_t> SerializeOutline(const GlyphOutline& outline, bool bezier) {
  std::vector<uint8_t> out;
  RecordWriter writer(out);
  int begin = 0;
  for (int end : outline.contourEnds) {
    if (end >= begin) WriteContour(writer, outline.points.data() + begin, end - begin + 1, bezier);
    begin = end + 1;
  }
  return out;
}

void BlackBox(const GlyphOutline& outline, GLYPHMETRICS& metrics) {
  if (outline.empty()) {
    metrics.gmBlackBoxX = metrics.gmBlackBoxY = 1;
    metrics.gmptGlyphOrigin = {0, 0};
    return;
  }
  double minX = outline.points[0].x, maxX = minX, minY = outline.points[0].y, maxY = minY;
  for (const Point& p : outline.points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const auto left = static_cast<LONG>(std::floor(minX)), right = static_cast<LONG>(std::ceil(maxX));
  const auto bottom = static_cast<LONG>(std::floor(minY)), top = static_cast<LONG>(std::ceil(maxY));
  metrics.gmBlackBoxX = static_cast<UINT>(std::max<LONG>(1, right - left));
  metrics.gmBlackBoxY = static_cast<UINT>(std::max<LONG>(1, top - bottom));
  metrics.gmptGlyphOrigin = {left, top};
}

}  // namespace platform::fonts
