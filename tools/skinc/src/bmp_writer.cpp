#include "bmp_writer.h"

#include <vector>

namespace skinc {

bool WriteBmp(HBITMAP bitmap, const std::string& path) {
  BITMAP info{};
  if (!GetObject(bitmap, sizeof(info), &info)) return false;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 24;
  header.bmiHeader.biCompression = BI_RGB;
  DWORD stride = (info.bmWidth * 3 + 3) & ~3u;
  header.bmiHeader.biSizeImage = stride * info.bmHeight;
  std::vector<BYTE> pixels(header.bmiHeader.biSizeImage);
  HDC screen = GetDC(nullptr);
  int lines = GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (lines != info.bmHeight) return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + header.bmiHeader.biSizeImage;
  HANDLE out = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = WriteFile(out, &file, sizeof(file), &written, nullptr) && written == sizeof(file) &&
            WriteFile(out, &header.bmiHeader, sizeof(BITMAPINFOHEADER), &written, nullptr) &&
            written == sizeof(BITMAPINFOHEADER) &&
            WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr) &&
            written == pixels.size();
  return CloseHandle(out) && ok;
}

}  // namespace skinc
