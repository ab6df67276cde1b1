/*
 * Turns the text of a skin source into a SkinSpec. ParseSkin hands each line to ParseLine, which
 * chooses a branch by the first word; for a child kind the line goes on through ParseChild and
 * CheckName. All lines write into one shared SkinSpec, so children keep their source order and a
 * theme colour affects the panels that follow it. What a single line can decide is checked on that
 * line, while the names and the size, which may come on any line, are checked after the last one.
 */
#include "skin_source.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

#include "line_reader.h"
#include "skinframe/cnt_format.h"

namespace skinc {
namespace {

struct KindEntry {
  const char* keyword;
  Kind kind;
  const char* marks;  // first characters a name of this kind may have; empty: none of the marks
};

const KindEntry kKinds[] = {
    {"button", Kind::Button, ""},   {"radio", Kind::Radio, "@"},   {"toggle", Kind::Toggle, "%"},
    {"face", Kind::Face, "#^"},     {"scroll", Kind::Scroll, "|"}, {"slider", Kind::Slider, ">"},
    {"sequence", Kind::Sequence, "$*~"}, {"data", Kind::Data, "!;"},
};
// '_' is listed here but belongs to no kind in kKinds, so a source cannot declare a child whose
// name begins with it. Linked pictures have such names, for example '_02'.
const char kAllMarks[] = "#^@%|>$*~_!;";

const KindEntry* FindKind(const std::string& keyword) {
  for (const KindEntry& entry : kKinds)
    if (keyword == entry.keyword) return &entry;
  return nullptr;
}

void CheckName(LineReader& in, const KindEntry& kind, const std::string& name) {
  // The empty name has to be refused first: its name[0] is the terminating zero, which strchr
  // finds in every string, so the mark tests below would count it as a mark.
  if (name.empty() || name.size() > CNT_CHILD_NAME_SIZE - 1) in.Fail("child name '" + name + "' must have 1 to 9 characters");
  bool marked = strchr(kAllMarks, name[0]) != nullptr;
  // A kind with marks needs one of them in front, so 'face Go' is refused. A kind without marks
  // refuses the marks of all the others, so 'button #Go' is refused too.
  if (*kind.marks ? !strchr(kind.marks, name[0]) : marked)
    in.Fail(std::string("a ") + kind.keyword + " name must begin with " + (*kind.marks ? kind.marks : "a letter or digit") +
            ": '" + name + "'");
  // Radios with the same character after '@' form a ring: @1A and @1B both belong to ring 1.
  if (kind.kind == Kind::Radio && name.size() < 2) in.Fail("a radio name needs its ring character after '@'");
}

// Reads the fixed part first (name, 'at', rectangle), then options in any order. Rules that
// combine an option with the kind, or depend on an option being absent, wait until the loop has
// read the whole line.
ChildSpec ParseChild(LineReader& in, const KindEntry& kind, int line) {
  ChildSpec child;
  child.kind = kind.kind;
  child.line = line;
  child.name = in.Word("child name");
  CheckName(in, kind, child.name);
  if (in.Word("'at'") != "at") in.Fail("expected 'at x y width height' after the name");
  child.hit = in.ReadRect();
  // The picture covers the hit rectangle unless 'img' or 'thumb' replaces it below; if both are
  // given, the later one wins.
  child.img = child.hit;
  if (child.hit.w <= 0 || child.hit.h <= 0) in.Fail("a child needs a positive width and height");
  // A caption is looked for here alone, directly after the rectangle; further on, each word is
  // taken as an option.
  if (in.PeekQuoted()) child.caption = in.Word("caption");
  while (!in.done()) {
    std::string option = in.Word("option");
    if (option == "img") child.img = in.ReadRect();
    else if (option == "thumb") {
      int size = in.Number("thumb size");
      // The longer side gives the direction of travel, and the thumb starts at the left or top
      // end. A hit of 10 20 100 16 with 'thumb 14' gives the picture 10 20 14 16; a square hit
      // counts as vertical.
      bool horizontal = child.hit.w > child.hit.h;
      child.img = horizontal ? Rect{child.hit.x, child.hit.y, size, child.hit.h}
                             : Rect{child.hit.x, child.hit.y, child.hit.w, size};
    } else if (option == "icon") child.icon = in.Word("icon");
    else if (option == "colour" || option == "color") {
      child.colour = in.Colour();
      // Black is the value 0, the same as the default, so this flag is what tells 'colour #000000'
      // from no colour at all.
      child.hasColour = true;
    } else if (option == "nopicture") child.picture = false;
    else if (option == "nopressed") child.pressed = false;
    else if (option == "linkhere") child.linkHere = true;
    else if (option == "track") child.track = true;
    else if (option == "buttonlook") child.buttonLook = true;
    else if (option == "greyfirst") child.greyFirst = true;
    else if (option == "textsize") {
      child.textSize = in.Number("text size");
      if (child.textSize < 6 || child.textSize > 48) in.Fail("textsize must be 6 to 48");
    }
    else if (option == "cells") {
      child.cells = in.Number("cell count");
      if (child.cells < 1 || child.cells > 64) in.Fail("cells must be 1 to 64");
    }
    else if (option == "frames") {
      child.frames = in.Number("frame count");
      // Since 0 is refused here, frames == 0 after the loop means that the option was not given.
      if (child.frames < 1 || child.frames > 64) in.Fail("frames must be 1 to 64");
    }
    else in.Fail("unknown option '" + option + "'");
  }
  // Set after the options, so that a data child has no picture whatever the line says.
  if (kind.kind == Kind::Data) child.picture = false;
  if (kind.kind == Kind::Sequence && child.frames == 0) in.Fail("a sequence needs 'frames <count>'");
  if (kind.kind != Kind::Sequence && child.frames != 0) in.Fail("only a sequence has frames");
  // The default is one cell, so an explicit 'cells 1' passes for every kind.
  if (kind.kind != Kind::Face && (child.cells != 1 || child.track)) in.Fail("only a face child has cells or a track");
  if (child.greyFirst && kind.kind != Kind::Button && kind.kind != Kind::Radio && kind.kind != Kind::Toggle)
    in.Fail("only a button, radio or toggle takes 'greyfirst'");
  if (child.buttonLook && kind.kind != Kind::Radio && kind.kind != Kind::Toggle)
    in.Fail("only a radio or toggle takes 'buttonlook'");
  return child;
}

// Adds one source line to the skin. Lists grow with each line, while a repeated single setting
// such as 'skin' or 'size' replaces the earlier value.
void ParseLine(LineReader& in, SkinSpec& skin, int line) {
  std::string keyword = in.Word("keyword");
  if (const KindEntry* kind = FindKind(keyword)) {
    skin.children.push_back(ParseChild(in, *kind, line));
  } else if (keyword == "skin") {
    skin.name = in.Word("skin name");
  } else if (keyword == "images") {
    skin.faceName = in.Word("face name");
    skin.sheetName = in.Word("sheet name");
  } else if (keyword == "size") {
    skin.width = in.Number("width");
    skin.height = in.Number("height");
  } else if (keyword == "columns") {
    skin.columns = in.Number("columns");
    if (skin.columns < 1 || skin.columns > 255) in.Fail("columns must be 1 to 255");
  } else if (keyword == "background") skin.theme.background = in.Colour();
  else if (keyword == "surface") skin.theme.surface = in.Colour();
  else if (keyword == "panelcolour") skin.theme.panel = in.Colour();
  else if (keyword == "accent") skin.theme.accent = in.Colour();
  else if (keyword == "text") skin.theme.text = in.Colour();
  else if (keyword == "font") skin.theme.font = in.Word("font name");
  else if (keyword == "panel") {
    // The theme's panel colour is copied at this moment, so 'panelcolour' must come before the
    // panels it is meant for; a later one leaves them as they are.
    PanelSpec panel{in.ReadRect(), skin.theme.panel};
    if (!in.done()) panel.colour = in.Colour();
    skin.panels.push_back(panel);
  } else if (keyword == "thumbcell") {
    skin.thumbs.push_back({in.ReadRect(), line});
    const Rect& r = skin.thumbs.back().rect;
    // The place may be 0,0, but the width and height must be at least 1.
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0) in.Fail("a thumb cell needs a place in the sheet and a size");
  } else if (keyword == "label") {
    LabelSpec label;
    label.x = in.Number("x");
    label.y = in.Number("y");
    label.text = in.Word("text");
    while (!in.done()) {
      std::string option = in.Word("option");
      if (option == "size") label.size = in.Number("size");
      else if (option == "bold") label.bold = true;
      else if (option == "colour" || option == "color") {
        label.colour = in.Colour();
        label.hasColour = true;
      } else in.Fail("unknown label option '" + option + "'");
    }
    skin.labels.push_back(label);
  } else {
    in.Fail("unknown keyword '" + keyword + "'");
  }
  // Each branch takes just the words it knows, so a surplus one is caught here for all of them:
  // 'size 200 100 5' fails on '5'.
  if (!in.done()) in.Fail("unexpected '" + in.Word("word") + "'");
}

// Accepts a bare base name, without folder or extension. The full CNT_IMAGE_NAME_SIZE may be used,
// whereas a child name must stay one character below its size.
void CheckImageName(const std::string& name, const std::string& origin, const char* what) {
  if (name.empty() || name.size() > CNT_IMAGE_NAME_SIZE || name.find_first_of(" .\\/") != std::string::npos)
    throw SourceError(origin + ": " + what + " name '" + name + "' must have 1 to 12 characters, no blank, dot or slash");
}

}  // namespace

// The defaults must be filled in before the checks, and the face name before the sheet name that
// is derived from it. A skin name too long for an image is therefore refused as a face name unless
// 'images' gives another.
SkinSpec ParseSkin(const std::string& text, const std::string& origin) {
  SkinSpec skin;
  skin.origin = origin;
  ForEachLine(text, origin, [&](LineReader& in, int number) { ParseLine(in, skin, number); });
  if (skin.name.empty()) throw SourceError(origin + ": missing 'skin <name>'");
  if (skin.width <= 0 || skin.height <= 0) throw SourceError(origin + ": missing 'size <width> <height>'");
  if (skin.faceName.empty()) skin.faceName = skin.name;
  // Cutting to two below the limit leaves room for the suffix: 'LongSkinName' becomes
  // 'LongSkinNa_s', exactly 12 characters.
  if (skin.sheetName.empty()) skin.sheetName = skin.faceName.substr(0, CNT_IMAGE_NAME_SIZE - 2) + "_s";
  CheckImageName(skin.faceName, origin, "face");
  CheckImageName(skin.sheetName, origin, "sheet");
  // Derived names can collide as well: a 12-character face name that already ends in '_s' is cut
  // and extended back to itself.
  if (skin.faceName == skin.sheetName) throw SourceError(origin + ": face and sheet need different names");
  return skin;
}

}  // namespace skinc
