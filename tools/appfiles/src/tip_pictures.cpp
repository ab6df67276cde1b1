// The header and per-tip pictures of the tips dialog: a banner and one badge per tip.
#include "artwork.h"
#include "canvas.h"
#include "image_files.h"

namespace appfiles {
namespace {

// The badge of tip k, in the order of the tips in TipsOfDay.ini.
const char* const kBadges[] = {"Ctrl+1", "Ctrl+Z", "F5", "Aa", "GIF", "Drag", "Ctrl+S", "F1"};

}  // namespace

void WriteTipPictures(const std::string& app) {
  Canvas header(450, 45, RGB(0x1E, 0x23, 0x2C));
  header.Fill(RECT{0, 41, 450, 45}, RGB(0x4C, 0x8B, 0xF5));
  header.Text("Did you know?", RECT{16, 0, 450, 41}, RGB(0xE8, 0xEA, 0xED), 22, true,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  WritePicture(header, app + "/Tips/header.gif");
  int k = 0;
  for (const char* badge : kBadges) {
    Canvas c(96, 96, RGB(0xF0, 0xF0, 0xF0));
    c.Ellipse(RECT{6, 6, 90, 90}, RGB(0x4C, 0x8B, 0xF5), RGB(0x2A, 0x5C, 0xB0), 3);
    c.Text(badge, RECT{6, 6, 90, 90}, RGB(255, 255, 255), std::string(badge).size() > 4 ? 16 : 24, true);
    WritePicture(c, app + "/Tips/tip" + std::to_string(k++) + ".gif");
  }
}

}  // namespace appfiles
