#include "font_test_support.h"

#include <fstream>

namespace fonttest {

void DibCanvas::saveBmp(const std::string& path) const {
  const int rowBytes = (width_ * 3 + 3) & ~3;
  std::vector<uint8_t> file(54 + size_t(rowBytes) * height_);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width_);
  put32(22, height_);
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = &file[54 + size_t(height_ - 1 - y) * rowBytes];
    for (int x = 0; x < width_; ++x) std::memcpy(row + x * 3, &bits_[size_t(y) * width_ + x], 3);
  }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

namespace {

double ToDouble(FIXED f) { return f.value + f.fract / 65536.0; }

}  // namespace

std::vector<OutlinePolygon> ParseOutline(const std::vector<uint8_t>& data) {
  std::vector<OutlinePolygon> polygons;
  size_t at = 0;
  while (at < data.size()) {
    TTPOLYGONHEADER header;
    EXPECT_LE(at + sizeof header, data.size());
    if (at + sizeof header > data.size()) break;
    std::memcpy(&header, &data[at], sizeof header);
    EXPECT_EQ(header.dwType, DWORD(TT_POLYGON_TYPE));
    EXPECT_LE(at + header.cb, data.size());
    EXPECT_GE(header.cb, sizeof header);
    if (header.cb < sizeof header || at + header.cb > data.size()) break;
    OutlinePolygon polygon{{ToDouble(header.pfxStart.x), ToDouble(header.pfxStart.y)}, {}};
    size_t p = at + sizeof header;
    while (p < at + header.cb) {
      WORD head[2];
      std::memcpy(head, &data[p], sizeof head);
      OutlineRecord record{head[0], {}};
      p += 4;
      for (WORD i = 0; i < head[1]; ++i, p += sizeof(POINTFX)) {
        POINTFX point;
        std::memcpy(&point, &data[p], sizeof point);
        record.points.push_back({ToDouble(point.x), ToDouble(point.y)});
      }
      polygon.records.push_back(record);
    }
    EXPECT_EQ(p, at + header.cb) << "records overrun their polygon";
    polygons.push_back(polygon);
    at += header.cb;
  }
  return polygons;
}

std::vector<uint8_t> ReadOutline(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, const MAT2* matrix,
                                 DWORD* result) {
  GLYPHMETRICS ignored;
  MAT2 identity = Identity();
  if (!metrics) metrics = &ignored;
  if (!matrix) matrix = &identity;
  DWORD size = GetGlyphOutline(dc, code, format, metrics, 0, nullptr, matrix);
  if (result) *result = size;
  if (size == GDI_ERROR || size == 0) return {};
  std::vector<uint8_t> data(size);
  DWORD written = GetGlyphOutline(dc, code, format, metrics, size, data.data(), matrix);
  EXPECT_EQ(written, size);
  return data;
}

double SignedArea(const OutlinePolygon& polygon) {
  std::vector<OutlinePoint> points{polygon.start};
  for (const auto& record : polygon.records) points.insert(points.end(), record.points.begin(), record.points.end());
  double area = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    const auto& b = points[(i + 1) % points.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

MAT2 Identity() {
  MAT2 m{};
  m.eM11.value = 1;
  m.eM22.value = 1;
  return m;
}

}  // namespace fonttest
