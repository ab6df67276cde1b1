// A skin source: one readable text file per skin, parsed into what the compiler draws.
//
//   skin NAME / images FACE SHEET / size W H / columns N / background|surface|panelcolour|accent|
//   text #rrggbb / font FACE / panel X Y W H [#rrggbb] / label X Y "text" [size N] [bold] [colour C]
//   thumbcell X Y W H           a slider thumb at a fixed place of the sheet (code cuts it out)
//   KIND NAME at X Y W H ["caption"] [options]   KIND: button radio toggle face scroll slider
//                               sequence data; options: img X Y W H, thumb N, icon NAME (also on a face),
//                               colour C, nopicture, nopressed, frames N, cells N (face looks:
//                               a filling bar, or with an icon the icon and then greyed ones),
//                               track (face: slider groove on the face), linkhere (linked picture
//                               right after its owner), buttonlook (radio/toggle as a button),
//                               textsize N, greyfirst (button, radio or toggle whose code shows
//                               face 0 greyed and face 1 usable: cells greyed, normal, hover)
#pragma once

#include <platform/types.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace skinc {

// A source error with its line; what() is "file:line: message".
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Kind { Button, Radio, Toggle, Face, Scroll, Slider, Sequence, Data };

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct ChildSpec {
  Kind kind = Kind::Button;
  std::string name;
  Rect hit;
  Rect img;            // picture rectangle (thumb for scroll bars and sliders)
  std::string caption;
  std::string icon;    // up, down, left, right, plus, minus, close
  COLORREF colour = 0;  // fill of a face child; 0 keeps the theme's surface
  bool hasColour = false;
  bool picture = true;  // false: no picture window (srcX -1)
  bool pressed = true;  // button: add a linked picture with the pressed look
  int frames = 0;       // sequence: its frame count
  int cells = 1;        // face: its number of looks (faces 0..cells-1), drawn as a filling bar
  bool linkHere = false;  // its linked picture comes right after it rather than after every child
  bool track = false;     // face: a slider groove drawn on the face over its hit rectangle
  bool buttonLook = false;  // radio or toggle drawn as a button (tabs), its on look pressed
  int textSize = 14;        // caption height in pixels
  bool greyFirst = false;   // own cells greyed, normal, hover (faces 0 and 1 set by code)
  int line = 0;
};

struct LabelSpec {
  int x = 0, y = 0;
  std::string text;
  int size = 14;
  bool bold = false;
  COLORREF colour = 0;
  bool hasColour = false;
};

struct PanelSpec {
  Rect rect;
  COLORREF colour = 0;
};

struct Theme {
  COLORREF background = RGB(0x2B, 0x2F, 0x36);
  COLORREF panel = RGB(0x32, 0x36, 0x3F);
  COLORREF surface = RGB(0x44, 0x4A, 0x57);
  COLORREF accent = RGB(0x4C, 0x8B, 0xF5);
  COLORREF text = RGB(0xE8, 0xEA, 0xED);
  COLORREF muted = RGB(0x7A, 0x7F, 0x89);
  std::string font = "Liberation Sans";
};

// A picture at a fixed place of the state sheet that code cuts out itself.
struct SheetPicture {
  Rect rect;
  int line = 0;
};

struct SkinSpec {
  std::string origin;  // the source's name, for messages
  std::string name;    // the .cnt file's base name
  std::string faceName;
  std::string sheetName;
  int width = 0, height = 0;
  int columns = 1;
  Theme theme;
  std::vector<LabelSpec> labels;
  std::vector<PanelSpec> panels;
  std::vector<ChildSpec> children;
  std::vector<SheetPicture> thumbs;  // slider thumbs placed in the sheet by the source
};

// Parses source text; `origin` names it in errors.
SkinSpec ParseSkin(const std::string& text, const std::string& origin);

}  // namespace skinc
