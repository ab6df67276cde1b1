// The view and object mode cursors: white strokes with a black outline on 32 x 32, the hot spot
// where the action is (the colour picker on the tip of its dropper).
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "artwork.h"
#include "canvas.h"
#include "icon_writer.h"

namespace appfiles {
namespace {

// Fills each canvas before drawing and is turned transparent afterwards, so no stroke may use this
// colour.
const COLORREF kKey = RGB(255, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const POINT kCentre{16, 16};

// Every stroke is drawn twice: a wide black pass for the outline, then the white line.
using Strokes = std::function<void(Canvas&, COLORREF, int extra)>;

// Black has to come first or it would cover the white. With `extra` 2, a one-pixel white line lies
// on a three-pixel black one, leaving a pixel of outline on each side.
void Outlined(Canvas& c, const Strokes& strokes) {
  strokes(c, kBlack, 2);
  strokes(c, kWhite, 0);
}

void Arrow(Canvas& c, COLORREF colour, int extra, int x0, int y0, int x1, int y1) {
  c.Line(x0, y0, x1, y1, colour, 1 + extra);
  double angle = std::atan2(y1 - y0, x1 - x0);
  for (double side : {-0.6, 0.6}) {
    // The barbs are taken back from the tip, 5 pixels long and 0.6 radians to either side of the
    // shaft. An arrow from (16, 16) to (28, 16) gets barbs ending at (24, 19) and (24, 13).
    int hx = x1 - static_cast<int>(std::lround(5 * std::cos(angle + side)));
    int hy = y1 - static_cast<int>(std::lround(5 * std::sin(angle + side)));
    c.Line(x1, y1, hx, hy, colour, 1 + extra);
  }
}

// Approximates the arc by 24 chords around kCentre. Angles are in radians, and because y grows
// downwards a rising angle runs clockwise on screen.
void Arc(Canvas& c, COLORREF colour, int extra, int radius, double from, double to, bool head) {
  const int steps = 24;
  POINT last{};
  for (int i = 0; i <= steps; ++i) {
    double a = from + (to - from) * i / steps;
    POINT p{kCentre.x + static_cast<LONG>(std::lround(radius * std::cos(a))),
            kCentre.y + static_cast<LONG>(std::lround(radius * std::sin(a)))};
    // The first point has no predecessor and only sets `last`.
    if (i) c.Line(last.x, last.y, p.x, p.y, colour, 1 + extra);
    last = p;
  }
  if (head) {
    // The head is a short arrow from a point 0.35 radians before the end, so it follows the curve.
    // This needs `to` to be greater than `from`; otherwise the head would point against the sweep.
    double a = to - 0.35;
    Arrow(c, colour, extra, kCentre.x + static_cast<int>(radius * std::cos(a)),
          kCentre.y + static_cast<int>(radius * std::sin(a)), last.x, last.y);
  }
}

void FourWay(Canvas& c, COLORREF colour, int extra, bool diagonal) {
  int d = 12;
  for (int k = 0; k < 4; ++k) {
    // Quarter turns, shifted by an eighth for the diagonal form. Straight tips lie 12 pixels out,
    // such as (28, 16); diagonal ones round to 8 in each axis, such as (24, 24).
    double a = k * 1.5707963267948966 + (diagonal ? 0.7853981633974483 : 0);
    Arrow(c, colour, extra, 16, 16, 16 + static_cast<int>(std::lround(d * std::cos(a))),
          16 + static_cast<int>(std::lround(d * std::sin(a))));
  }
}

// A front square with its top and part of its side, at fixed coordinates in the lower right corner
// so that it can be combined with another drawing.
void Cube(Canvas& c, COLORREF colour, int extra) {
  c.Line(22, 24, 29, 24, colour, 1 + extra);
  c.Line(22, 24, 22, 31, colour, 1 + extra);
  c.Line(22, 31, 29, 31, colour, 1 + extra);
  c.Line(29, 24, 29, 31, colour, 1 + extra);
  c.Line(22, 24, 25, 21, colour, 1 + extra);
  c.Line(25, 21, 31, 21, colour, 1 + extra);
  c.Line(31, 21, 29, 24, colour, 1 + extra);
}

// `draw` runs once for each pass of Outlined, so it has to take its colour and widening from the
// arguments.
struct CursorSpec {
  const char* file;
  POINT hotspot;
  Strokes draw;
};

// Turning cursors mark the centre they turn about: the hot spot.
void Turn(Canvas& c, COLORREF colour, int extra) {
  Arc(c, colour, extra, 10, -2.6, 2.0, true);
  // GDI leaves out the right and bottom edges, so 14 to 19 is a 5-pixel dot centred on 16; with
  // `extra` 2 it grows to 7.
  c.Ellipse(RECT{14 - extra / 2, 14 - extra / 2, 19 + extra / 2, 19 + extra / 2}, colour, colour);
}
void Orbit(Canvas& c, COLORREF colour, int extra) {
  c.Line(6, 16, 26, 16, colour, 1 + extra);
  // The two arcs sweep 2.5 radians each in the same direction, the first below the centre line and
  // the second above it, with gaps at the sides.
  Arc(c, colour, extra, 11, 0.3, 2.8, true);
  Arc(c, colour, extra, 11, 3.4, 5.9, true);
}
void Dolly(Canvas& c, COLORREF colour, int extra) {
  Arrow(c, colour, extra, 16, 16, 16, 3);
  Arrow(c, colour, extra, 16, 16, 16, 29);
  c.Line(10, 16, 22, 16, colour, 1 + extra);
}

const CursorSpec kCursors[] = {
    {"HNWSE.CUR", kCentre, [](Canvas& c, COLORREF k, int e) { FourWay(c, k, e, true); }},
    {"2Drotate.cur", kCentre, Turn},
    {"3Drotate.cur", kCentre, Orbit},
    {"move.cur", kCentre, [](Canvas& c, COLORREF k, int e) { FourWay(c, k, e, false); }},
    {"scale.cur", kCentre, Dolly},
    {"o_move.cur", kCentre, [](Canvas& c, COLORREF k, int e) { FourWay(c, k, e, false), Cube(c, k, e); }},
    {"o_rotate.cur", kCentre, [](Canvas& c, COLORREF k, int e) { Turn(c, k, e), Cube(c, k, e); }},
    {"o_scale.cur", kCentre,
     [](Canvas& c, COLORREF k, int e) {
       Arrow(c, k, e, 16, 16, 5, 5);
       Arrow(c, k, e, 16, 16, 27, 27);
       Cube(c, k, e);
     }},
    // The dropper's tip is the pixel it picks: (1, 30).
    {"COLOR.CUR", POINT{1, 30},
     [](Canvas& c, COLORREF k, int e) {
       c.Line(1, 30, 14, 17, k, 2 + e);
       c.Line(12, 13, 19, 20, k, 2 + e);
       c.Line(15, 16, 24, 7, k, 5 + e);
       c.Ellipse(RECT{22, 3, 30, 11}, k, k);
     }},
    {"Crop.CUR", kCentre,
     [](Canvas& c, COLORREF k, int e) {
       c.Line(16, 4, 16, 28, k, 1 + e);
       c.Line(4, 16, 28, 16, k, 1 + e);
       c.Line(6, 6, 12, 6, k, 1 + e);
       c.Line(6, 6, 6, 12, k, 1 + e);
       c.Line(26, 26, 20, 26, k, 1 + e);
       c.Line(26, 26, 26, 20, k, 1 + e);
     }},
    {"light.CUR", kCentre,
     [](Canvas& c, COLORREF k, int e) {
       // A filled shape is widened by moving its sides: with `e` at 2 the box 11 to 21 becomes 9
       // to 23.
       c.Ellipse(RECT{11 - e, 7 - e, 21 + e, 17 + e}, k, k);
       c.Line(14, 18, 18, 18, k, 1 + e);
       c.Line(14, 20, 18, 20, k, 1 + e);
       Arc(c, k, e, 14, 0.6, 2.5, true);
     }},
};

void Draw(Canvas& c, const Strokes& strokes) {
  Outlined(c, strokes);
  // Runs after both passes, as the key colour must still mark every untouched pixel.
  c.SetAlpha(kKey);
}

}  // namespace

// Writes eleven still cursors from the table, then the animated one. An exception from WriteBytes
// ends the run and leaves the files already written.
void WriteCursors(const std::string& app) {
  for (const CursorSpec& entry : kCursors) {
    Canvas c(32, 32, kKey);
    Draw(c, entry.draw);
    WriteBytes(app + "/System/" + entry.file, CursorFileBytes({&c, entry.hotspot}));
  }
  // Busy: a ring of eight dots, the lit one going round.
  std::vector<std::unique_ptr<Canvas>> frames;
  std::vector<CursorImage> images;
  // Frame `f` lights dot `f`. The dots start at (26, 16) and go clockwise; eight frames of 6
  // jiffies make a turn of 0.8 seconds.
  for (int f = 0; f < 8; ++f) {
    auto c = std::make_unique<Canvas>(32, 32, kKey);
    for (int k = 0; k < 8; ++k) {
      double a = k * 0.7853981633974483;
      int x = 16 + static_cast<int>(std::lround(10 * std::cos(a))), y = 16 + static_cast<int>(std::lround(10 * std::sin(a)));
      // The lit dot is 9 pixels across and the others 7; the `+ 1` below makes up for the excluded
      // right and bottom edges.
      int r = k == f ? 4 : 3;
      c->Ellipse(RECT{x - r, y - r, x + r + 1, y + r + 1}, k == f ? RGB(0x4C, 0x8B, 0xF5) : kWhite, kBlack);
    }
    c->SetAlpha(kKey);
    // The pointer is taken before the move empties `c`. It stays valid because `frames` owns the
    // canvas itself, which does not move when the vector grows.
    images.push_back({c.get(), kCentre});
    frames.push_back(std::move(c));
  }
  WriteBytes(app + "/System/HOURGLAS.ANI", AniFileBytes(images, 6));
}

}  // namespace appfiles
