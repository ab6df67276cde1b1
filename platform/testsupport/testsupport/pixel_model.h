// Small pictures for tests: a grid of characters, one colour per character, written as a
// 24-bit BMP file or made into a screen-compatible bitmap.
#pragma once

#include <platform/win32.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct PixelModel {
  std::vector<std::string> rows;
  std::map<char, COLORREF> colours;

  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int height() const { return static_cast<int>(rows.size()); }
  COLORREF at(int x, int y) const { return colours.at(rows[y][x]); }
};

inline void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline std::string BmpBytes(const PixelModel& model) {
  int stride = (model.width() * 3 + 3) & ~3;
  uint32_t imageSize = static_cast<uint32_t>(stride * model.height());
  std::string out = "BM";
  PutLe(out, 54 + imageSize, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, model.width(), 4);
  PutLe(out, model.height(), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, imageSize, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = model.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < model.width(); ++x) {
      COLORREF c = model.at(x, y);
      row.push_back(static_cast<char>(GetBValue(c)));
      row.push_back(static_cast<char>(GetGValue(c)));
      row.push_back(static_cast<char>(GetRValue(c)));
    }
    row.resize(stride, '\0');
    out += row;
  }
  return out;
}

inline void WriteBmp(const std::string& hostPath, const PixelModel& model) {
  std::ofstream(hostPath, std::ios::binary) << BmpBytes(model);
}

inline HBITMAP MakeBitmap(const PixelModel& model) {
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, model.width(), model.height());
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bmp);
  for (int y = 0; y < model.height(); ++y)
    for (int x = 0; x < model.width(); ++x) SetPixel(dc, x, y, model.at(x, y));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bmp;
}

}  // namespace testsupport
