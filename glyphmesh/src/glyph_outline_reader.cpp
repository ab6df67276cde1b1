#include "glyph_outline_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/gdi_text.h"

namespace glyphmesh {
namespace {

constexpr int kCellHeight = 2048;
constexpr int kSpace = 32;
constexpr int kUnderscore = 95;
constexpr float kUnderlineDrop = 204.8f;

struct RawPoint {
  int32_t x, y;  // 16.16 fixed values
};

struct Curve {
  uint16_t type;
  std::vector<RawPoint> points;
};

struct Polygon {
  RawPoint start;
  std::vector<Curve> curves;
};

int32_t RawFixed(const FIXED& f) { return static_cast<int32_t>((uint32_t(uint16_t(f.value)) << 16) | f.fract); }

// The fraction is divided by 65535, not 65536, as the outlines were always read.
float FixedToFloat(int32_t raw) {
  const auto fract = static_cast<uint16_t>(raw & 0xFFFF);
  const auto whole = static_cast<int16_t>(static_cast<uint32_t>(raw) >> 16);
  return float(fract) / 65535.0f + float(whole);
}

Vector3 ToVector(const RawPoint& p) { return {FixedToFloat(p.x), FixedToFloat(p.y), 0}; }

RawPoint ReadPoint(const uint8_t* at) {
  POINTFX fx;
  std::memcpy(&fx, at, sizeof fx);
  return {RawFixed(fx.x), RawFixed(fx.y)};
}

std::vector<Polygon> ParsePolygons(const uint8_t* data, size_t size) {
  std::vector<Polygon> polygons;
  size_t pos = 0;
  while (pos + sizeof(TTPOLYGONHEADER) <= size) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, data + pos, sizeof header);
    if (header.cb < sizeof header || header.cb > size - pos) break;
    const size_t end = pos + header.cb;
    if (header.dwType == TT_POLYGON_TYPE) {
      Polygon polygon{ReadPoint(data + pos + offsetof(TTPOLYGONHEADER, pfxStart)), {}};
      size_t at = pos + sizeof header;
      while (at + 4 <= end) {
        uint16_t head[2];
        std::memcpy(head, data + at, sizeof head);
        const size_t bytes = 4 + size_t(head[1]) * sizeof(POINTFX);
        if (bytes > end - at) break;
        Curve curve{head[0], {}};
        for (size_t i = 0; i < head[1]; ++i) curve.points.push_back(ReadPoint(data + at + 4 + i * sizeof(POINTFX)));
        polygon.curves.push_back(std::move(curve));
        at += bytes;
      }
      polygons.push_back(std::move(polygon));
    }
    pos = end;
  }
  return polygons;
}

// A flat run between two curves: the curve's second point and the run's first point are
// moved halfway between the two curves' first points, keeping the run exactly horizontal.
void FixHorizontalRuns(Polygon& polygon) {
  auto& curves = polygon.curves;
  for (size_t i = 0; i + 2 < curves.size(); ++i) {
    Curve& first = curves[i];
    Curve& run = curves[i + 1];
    const Curve& second = curves[i + 2];
    if (first.type != TT_PRIM_QSPLINE || run.type != TT_PRIM_LINE || second.type != TT_PRIM_QSPLINE) continue;
    if (first.points.size() < 2 || run.points.empty() || second.points.empty()) continue;
    const int32_t y = first.points[0].y;
    if (first.points[1].y != y || run.points[0].y != y || second.points[0].y != y) continue;
    const RawPoint half{static_cast<int32_t>((int64_t(first.points[0].x) + second.points[0].x) / 2),
                        static_cast<int32_t>((int64_t(first.points[0].y) + second.points[0].y) / 2)};
    first.points[1] = half;
    run.points[0] = half;
  }
}

Vector3 Midpoint(const Vector3& a, const Vector3& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0}; }

void SampleQuadratic(const Vector3& p0, const Vector3& b, const Vector3& p2, int smoothness, std::vector<Vector3>& out) {
  for (int m = 0; m <= smoothness + 1; ++m) {
    const double t = double(m) / (smoothness + 1);
    const double u = 1 - t;
    out.push_back({float(u * u * p0.x + 2 * t * u * b.x + t * t * p2.x),
                   float(u * u * p0.y + 2 * t * u * b.y + t * t * p2.y), 0});
  }
}

std::vector<Vector3> FlattenPolygon(Polygon& polygon, int smoothness) {
  FixHorizontalRuns(polygon);
  std::vector<Vector3> out;
  RawPoint before = polygon.start;
  for (const Curve& curve : polygon.curves) {
    if (curve.points.empty()) continue;
    if (curve.type == TT_PRIM_LINE) {
      for (const RawPoint& p : curve.points) out.push_back(ToVector(p));
    } else if (curve.type == TT_PRIM_QSPLINE) {
      Vector3 p0 = ToVector(before);
      const size_t n = curve.points.size();
      for (size_t i = 0; i + 1 < n; ++i) {
        const Vector3 control = ToVector(curve.points[i]);
        const Vector3 p2 = i + 2 == n ? ToVector(curve.points[n - 1]) : Midpoint(control, ToVector(curve.points[i + 1]));
        SampleQuadratic(p0, control, p2, smoothness, out);
        p0 = p2;
      }
    }
    before = curve.points.back();
  }
  out.push_back(ToVector(polygon.start));
  return out;
}

std::vector<uint8_t> OutlineData(HDC dc, UINT code, const MAT2& matrix) {
  GLYPHMETRICS metrics;
  const DWORD size = GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, 0, nullptr, &matrix);
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<uint8_t> data(size);
  if (GetGlyphOutline(dc, code, GGO_NATIVE, &metrics, size, data.data(), &matrix) == GDI_ERROR) return {};
  return data;
}

MAT2 Matrix(int16_t scaleX) {
  MAT2 m{};
  m.eM11.value = scaleX;
  m.eM22.value = 1;
  return m;
}

bool SameFont(const GlyphSettings& s, int32_t weight, int32_t italic, int32_t underline, int32_t strikeOut,
              int32_t charset, const char* face) {
  return s.weight == weight && s.italic == italic && s.underline == underline && s.strikeOut == strikeOut &&
         s.charset == charset && std::strcmp(s.faceName, face) == 0;
}

}  // namespace

void* OutlineFont::Select(const GlyphSettings& s) {
  if (dc_ && SameFont(s, weight_, italic_, underline_, strikeOut_, charset_, faceName_)) return dc_;
  Release();
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  HFONT font = CreateFont(kCellHeight, 0, 0, 0, s.weight, s.italic, s.underline, s.strikeOut, s.charset & 0xFF,
                          OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, s.faceName);
  if (!font) {
    DeleteDC(dc);
    return nullptr;
  }
  dc_ = dc;
  font_ = font;
  oldFont_ = SelectObject(dc, font);
  weight_ = s.weight;
  italic_ = s.italic;
  underline_ = s.underline;
  strikeOut_ = s.strikeOut;
  charset_ = s.charset;
  std::memcpy(faceName_, s.faceName, sizeof faceName_);
  return dc_;
}

void OutlineFont::Release() {
  if (dc_) {
    SelectObject(static_cast<HDC>(dc_), static_cast<HGDIOBJ>(oldFont_));
    DeleteDC(static_cast<HDC>(dc_));
  }
  if (font_) DeleteObject(static_cast<HGDIOBJ>(font_));
  dc_ = font_ = oldFont_ = nullptr;
}

std::vector<std::vector<Vector3>> WalkOutlineData(const uint8_t* data, size_t size, int smoothness) {
  std::vector<std::vector<Vector3>> out;
  for (Polygon& polygon : ParsePolygons(data, size)) out.push_back(FlattenPolygon(polygon, smoothness));
  return out;
}

void PlaceUnderline(std::vector<std::vector<Vector3>>& underline, float g0, float g1) {
  const double h = (double(g1) - g0) * 0.1;
  const double left = g0 - h, right = g1 + h;
  for (auto& polygon : underline) {
    if (polygon.empty()) continue;
    float u0 = polygon[0].x, u1 = u0;
    for (const Vector3& p : polygon) {
      u0 = std::min(u0, p.x);
      u1 = std::max(u1, p.x);
    }
    const double halfWidth = (double(u1) - u0) / 2;
    for (Vector3& p : polygon) {
      const double scaled = halfWidth > 0 ? (p.x - (double(u0) + u1) / 2) * ((right - left) / 2) / halfWidth : 0;
      p.x = float(scaled + (left + right) / 2);
      p.y = p.y - kUnderlineDrop;
      p.z = 0;
    }
  }
}

void ReadGlyphOutline(OutlineFont& font, const GlyphSettings& s, RawOutline& out) {
  out = RawOutline{};
  HDC dc = static_cast<HDC>(font.Select(s));
  if (!dc) return;
  const auto code = static_cast<UINT>(s.charCode);
  const int size = static_cast<int>(s.size);
  ABC abc{};
  if (code == kSpace) {
    abc.abcB = kCellHeight / 2;
  } else {
    GetCharABCWidths(dc, code, code, &abc);
  }
  out.a = float(abc.abcA) * size / kCellHeight;
  out.b = float(abc.abcB) * size / kCellHeight;
  out.c = float(abc.abcC) * size / kCellHeight;

  const int smoothness = std::clamp(s.smoothness, 0, kMaxSmoothness);
  const std::vector<uint8_t> data = OutlineData(dc, code, Matrix(1));
  out.polygons = WalkOutlineData(data.data(), data.size(), smoothness);
  if (!s.underline || code == kSpace) return;
  // Without glyph points there is no range for the underline to span.
  bool any = false;
  float g0 = 0, g1 = 0;
  for (const auto& polygon : out.polygons) {
    for (const Vector3& p : polygon) {
      g0 = any ? std::min(g0, p.x) : p.x;
      g1 = any ? std::max(g1, p.x) : p.x;
      any = true;
    }
  }
  if (!any) return;
  const std::vector<uint8_t> underscore = OutlineData(dc, kUnderscore, Matrix(2));
  auto underline = WalkOutlineData(underscore.data(), underscore.size(), smoothness);
  PlaceUnderline(underline, g0, g1);
  for (auto& polygon : underline) out.polygons.push_back(std::move(polygon));
}

}  // namespace glyphmesh
