// Cuts the line-style pictures out of the strip file: eight rows of a normal picture at x 1
// and a selected one at x 121, 118 x 15 pixels each, row k at y 1 + 15k.
#include "panels/line_width_list.h"

#include <vector>

#include "imaging/image.h"
#include "panels/item_picture.h"
#include "platform/controls.h"

namespace {

constexpr int kStyles = 8, kWidth = 118, kHeight = 15;
constexpr int kNormalX = 1, kSelectedX = 121, kFirstY = 1;
// The strip must hold every cell.
constexpr int kStripWidth = kSelectedX + kWidth, kStripHeight = kFirstY + kStyles * kHeight;

}  // namespace

int BuildLineWidthList(HWND* owner, HWND* list, HDC normalDcs[8], HBITMAP normalBitmaps[8], void* normalBits[8],
                       HDC selectedDcs[8], HBITMAP selectedBitmaps[8], void* selectedBits[8]) {
  imaging::Image* strip = imaging::ReadImage(kLineStripFile);
  if (!strip) return 0;
  if (imaging::Columns(strip) < kStripWidth || imaging::Rows(strip) < kStripHeight) {
    imaging::DestroyImages(strip);
    return 0;
  }
  HDC screen = GetDC(*owner);
  std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int k = 0; k < kStyles; ++k) {
    int y = kFirstY + kHeight * k;
    SendMessage(*list, LB_SETITEMHEIGHT, static_cast<WPARAM>(k), kHeight);
    imaging::ExportPixels(strip, kNormalX, y, kWidth, kHeight, "BGRA", pixels.data());
    MakeItemPicture(screen, kWidth, kHeight, pixels.data(), &normalDcs[k], &normalBitmaps[k], &normalBits[k]);
    int item = static_cast<int>(SendMessage(*list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")));
    SendMessage(*list, LB_SETITEMDATA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(normalBitmaps[k]));
    imaging::ExportPixels(strip, kSelectedX, y, kWidth, kHeight, "BGRA", pixels.data());
    MakeItemPicture(screen, kWidth, kHeight, pixels.data(), &selectedDcs[k], &selectedBitmaps[k], &selectedBits[k]);
  }
  imaging::DestroyImages(strip);
  ReleaseDC(*owner, screen);
  ShowWindow(*list, SW_HIDE);
  SendMessage(*list, LB_SETCURSEL, 0, 0);
  return 0;
}
