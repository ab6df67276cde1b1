#include "standard_cursors.h"

#include <cmath>
#include <cstring>

namespace platform::gdi {
namespace {

// '#' black, '.' white, ' ' transparent; rows shorter than 32 are padded with transparency.
struct CursorArt {
  WORD id;
  POINT hotspot;
  const char* rows[32];
};

const CursorArt kCursors[] = {
    {32512, {0, 0},  // IDC_ARROW
     {"#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#", "#.....#####",
      "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##"}},
    {32513, {4, 8},  // IDC_IBEAM
     {"### ###", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #",
      "   #", "   #", "   #", "### ###"}},
    {32514, {5, 8},  // IDC_WAIT
     {"###########", "#.........#", " #.......#", " #.#.#.#.#", "  #.#.#.#", "   #.#.#", "    #.#", "     #",
      "    #.#", "   #...#", "  #..#..#", " #..#.#..#", " #.#.#.#.#", "#.........#", "###########"}},
    {32515, {7, 7},  // IDC_CROSS
     {"       #", "       #", "       #", "       #", "       #", "       #", "", "######   ######", "",
      "       #", "       #", "       #", "       #", "       #", "       #"}},
    {32516, {4, 0},  // IDC_UPARROW
     {"    #", "   #.#", "  #...#", " #.....#", "#.......#", "###...###", "  #...#", "  #...#", "  #...#", "  #...#",
      "  #...#", "  #####"}},
    {32644, {8, 4},  // IDC_SIZEWE
     {"   #       #", "  ##       ##", " #.#########.#", "#.............#", " #.#########.#", "  ##       ##",
      "   #       #"}},
    {32645, {4, 8},  // IDC_SIZENS
     {"   #", "  #.#", " #...#", "#.....#", "####.####", "   #.#", "   #.#", "   #.#", "   #.#", "   #.#", "   #.#",
      "####.####", "#.....#", " #...#", "  #.#", "   #"}},
    {32642, {6, 6},  // IDC_SIZENWSE
     {"#######", "#.....#", "#....#", "#.....#", "#..#...#", "#.# #...#", "##   #...#", "      #...#.#",
      "       #...##", "        #...#", "       #.....#", "        #....#", "       #.....#", "       #######"}},
    {32643, {6, 6},  // IDC_SIZENESW
     {"       #######", "       #.....#", "        #....#", "       #.....#", "      #...#..#", "     #...# #.#",
      "    #...#   ##", "#.#...#", "##...#", "#...#", "#.....#", "#....#", "#.....#", "#######"}},
    {32646, {8, 8},  // IDC_SIZEALL
     {"        #", "       #.#", "      #...#", "     ###.###", "    #  #.#  #", "   ##  #.#  ##",
      "  #.#########.#", " #.............#", "  #.#########.#", "   ##  #.#  ##", "    #  #.#  #", "     ###.###",
      "      #...#", "       #.#", "        #"}},
    {32648, {8, 8},  // IDC_NO
     {"     ######", "   ##......##", "  #..######..#", " #..#      ##.#", " #.#      #..#.#", "#.#      #..# #.#",
      "#.#     #..#  #.#", "#.#    #..#   #.#", "#.#   #..#    #.#", "#.#  #..#     #.#", " #.##..#     #.#",
      " #.#..#     #..#", "  #..######..#", "   ##......##", "     ######"}},
    {32649, {5, 0},  // IDC_HAND
     {"     ##", "    #..#", "    #..#", "    #..#", "    #..###", "    #..#..###", "    #..#..#..##",
      " ## #..#..#..#.#", "#..##........#.#", "#...#...........#", " #..............#", "  #.............#",
      "  #............#", "   #...........#", "   #..........#", "    #.........#", "    #.........#", "    ###########"}},
};

std::shared_ptr<IconObject> FromArt(const CursorArt& art, bool isIcon) {
  auto icon = std::make_shared<IconObject>();
  icon->isIcon = isIcon;
  icon->hotspot = art.hotspot;
  IconFrame frame;
  frame.width = frame.height = 32;
  frame.color.assign(32 * 32, 0);
  frame.mask.assign(32 * 32, 1);
  for (int y = 0; y < 32 && art.rows[y]; ++y)
    for (int x = 0; x < 32 && art.rows[y][x]; ++x) {
      char c = art.rows[y][x];
      if (c == ' ') continue;
      frame.mask[y * 32 + x] = 0;
      frame.color[y * 32 + x] = c == '.' ? 0x00FFFFFF : 0;
    }
  icon->frames.push_back(std::move(frame));
  return icon;
}

// Icons: a rounded badge in the icon's colour with a white mark; the application icon is a window.
struct IconStyle {
  WORD id;
  uint32_t color;
  char mark;  // 'x', '?', '!', 'i' or 'w' (window)
};

const IconStyle kIcons[] = {
    {32512, 0x000080, 'w'},  // IDI_APPLICATION
    {32513, 0xD02020, 'x'},  // IDI_HAND
    {32514, 0x2050D0, '?'},  // IDI_QUESTION
    {32515, 0xE0B000, '!'},  // IDI_EXCLAMATION
    {32516, 0x2050D0, 'i'},  // IDI_ASTERISK
    {32517, 0x008080, 'w'},  // IDI_WINLOGO
};

bool MarkCovers(char mark, int x, int y) {
  switch (mark) {
    case 'x': return (std::abs(x - y) <= 1 || std::abs(x + y - 31) <= 1) && x > 9 && x < 22 && y > 9 && y < 22;
    case '!': return (x >= 15 && x <= 16) && ((y >= 8 && y <= 19) || (y >= 22 && y <= 23));
    case 'i': return (x >= 15 && x <= 16) && ((y >= 8 && y <= 9) || (y >= 12 && y <= 23));
    case '?': {
      double d = std::hypot(x - 15.5, y - 12.5);
      return (d >= 3.5 && d <= 5.5 && !(y > 12 && x < 16)) || ((x >= 15 && x <= 16) && ((y >= 17 && y <= 19) || (y >= 22 && y <= 23)));
    }
    default: return false;
  }
}

std::shared_ptr<IconObject> DrawIconStyle(const IconStyle& style) {
  auto icon = std::make_shared<IconObject>();
  icon->hotspot = {16, 16};
  IconFrame frame;
  frame.width = frame.height = 32;
  frame.color.assign(32 * 32, 0);
  frame.mask.assign(32 * 32, 1);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      uint32_t pixel;
      if (style.mark == 'w') {
        if (x < 2 || x > 29 || y < 4 || y > 27) continue;
        bool border = x == 2 || x == 29 || y == 4 || y == 27;
        pixel = border ? 0 : y < 9 ? style.color : 0xFFFFFF;
      } else {
        double d = std::hypot(x - 15.5, y - 15.5);
        if (d > 14.5) continue;
        pixel = d > 13.5 ? 0 : MarkCovers(style.mark, x, y) ? 0xFFFFFF : style.color;
      }
      frame.mask[y * 32 + x] = 0;
      frame.color[y * 32 + x] = pixel;
    }
  icon->frames.push_back(std::move(frame));
  return icon;
}

}  // namespace

std::shared_ptr<IconObject> MakeStandardCursor(WORD id) {
  if (id == 32650) id = 32512;  // IDC_APPSTARTING: the arrow
  for (const CursorArt& art : kCursors)
    if (art.id == id) return FromArt(art, false);
  return nullptr;
}

std::shared_ptr<IconObject> MakeStandardIcon(WORD id) {
  for (const IconStyle& style : kIcons)
    if (style.id == id) return DrawIconStyle(style);
  return nullptr;
}

}  // namespace platform::gdi
