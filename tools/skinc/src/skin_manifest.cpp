/*
 * Parses the rules of a manifest and tests them one by one against the compiled records.
 * ParseManifest checks each keyword and its word count against kShapes, and Checker::Check relies
 * on that when it indexes the words. Rules run in file order, and the first one that fails ends
 * the run with a SourceError carrying its line. Areas met on the way are collected and returned;
 * AreasText writes them in the form that ReadArea reads back when another skin has a "fits" rule.
 */
#include "skin_manifest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "line_reader.h"

namespace skinc {
namespace {

// The counts leave out the keyword itself.
struct RuleShape {
  const char* keyword;
  size_t minWords, maxWords;  // SIZE_MAX: any number from minWords
};

// A new rule needs a row here and a branch in Checker::Check. With the row alone it would parse
// and then pass unchecked, since the chain there has no final else.
const RuleShape kShapes[] = {
    {"facemax", 2, 2},  {"require", 1, SIZE_MAX}, {"order", 2, SIZE_MAX}, {"tabs", 2, SIZE_MAX},
    {"linkedafter", 1, 1}, {"view", 3, 3},      {"caption", 1, SIZE_MAX}, {"bare", 4, 4},
    {"listbelow", 3, 5}, {"listabove", 3, 4},     {"area", 3, 3},            {"fits", 2, 2},
    {"at", 5, 5},        {"cells", 2, 2},         {"thumb", 4, 4},           {"columns", 1, 1},
    {"ink", 2, SIZE_MAX},
};

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Runs one manifest against one skin. It keeps references to the manifest, skin and records, so
// all three must outlive it.
class Checker {
 public:
  Checker(const Manifest& m, const SkinSpec& skin, const std::vector<SkinRecord>& records, std::string areasDir)
      : m_(m), skin_(skin), records_(records), areasDir_(std::move(areasDir)) {}

  std::vector<PublishedArea> Run() {
    for (const ManifestRule& rule : m_.rules) {
      // Set before each check because Fail takes the line number from it.
      rule_ = &rule;
      Check(rule);
    }
    return published_;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw SourceError(m_.origin + ":" + std::to_string(rule_->line) + ": " + message);
  }
  int Number(const std::string& word) const {
    char* end = nullptr;
    long value = strtol(word.c_str(), &end, 10);
    // `*end` refuses trailing text such as "12px". The empty word is tested separately, as strtol
    // reads it as 0 with nothing left over.
    if (word.empty() || *end) Fail("bad number '" + word + "'");
    return static_cast<int>(value);
  }
  // The first record of that name, as the code's lookup finds it.
  int Find(const std::string& name) const {
    for (size_t i = 0; i < records_.size(); ++i)
      if (SameName(records_[i].name, name)) return static_cast<int>(i);
    return -1;
  }
  const SkinRecord& Need(const std::string& name) const {
    int i = Find(name);
    if (i < 0) Fail("'" + name + "' is missing from " + skin_.name);
    // The reference points into records_, so it stays valid for the whole run.
    return records_[i];
  }
  // For a linked picture this is the owner's rectangle, because its record points to the owner's
  // ChildSpec.
  static Rect Hit(const SkinRecord& r) { return r.child->hit; }
  // The right and bottom edges are exclusive: a rectangle with x + w equal to the face width still
  // fits.
  bool InsideFace(const Rect& r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= skin_.width && r.y + r.h <= skin_.height;
  }
  static std::string Show(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
  }

  void Check(const ManifestRule& rule) {
    const auto& w = rule.words;
    const std::string& k = rule.keyword;
    if (k == "facemax") {
      if (skin_.width > Number(w[0]) || skin_.height > Number(w[1]))
        Fail("the face is " + std::to_string(skin_.width) + "x" + std::to_string(skin_.height) + ", more than " +
             w[0] + "x" + w[1]);
    } else if (k == "ink") {
      COLORREF ink = Colour(w[0]);
      for (size_t i = 1; i < w.size(); ++i) {
        const ChildSpec& c = *Need(w[i]).child;
        // The same choice of colour that the painter makes for the normal look of buttons and
        // faces. The hover, pressed and greyed shades are not tested.
        COLORREF cell = c.hasColour ? c.colour : skin_.theme.surface;
        if (Contrast(ink, cell) < 4.5)
          Fail("text drawn in " + w[0] + " cannot be read on the cell of '" + w[i] + "' (contrast " +
               std::to_string(Contrast(ink, cell)).substr(0, 4) + ", needs 4.5)");
      }
    } else if (k == "columns") {
      if (skin_.columns != Number(w[0]))
        Fail("the code lays the sheet out in " + w[0] + " columns; the source says " + std::to_string(skin_.columns));
    } else if (k == "require") {
      for (const std::string& name : w) Need(name);
    } else if (k == "order") {
      int first = Number(w[0]);
      for (size_t i = 1; i < w.size(); ++i) {
        // "order 5 A B" expects A at 5 and B at 6. Find returns the first match, so an earlier
        // record with the same name makes the rule fail.
        int at = first + static_cast<int>(i) - 1;
        if (Find(w[i]) != at) Fail("'" + w[i] + "' must be child " + std::to_string(at));
      }
    } else if (k == "tabs") {
      Tabs(w);
    } else if (k == "linkedafter") {
      int last = Number(w[0]);
      // Linked pictures are the records with an owner. One placed at or before the limit would
      // have shifted the children behind it.
      for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].owner >= 0 && static_cast<int>(i) <= last)
          Fail("linked picture '" + records_[i].name + "' is child " + std::to_string(i) + "; the children up to " +
               w[0] + " are fixed");
    } else if (k == "view") {
      const SkinRecord& r = Need(w[0]);
      if (r.hasCell) Fail("'" + w[0] + "' is a view the code draws: it takes no picture cell ('nopicture')");
      if (Hit(r).w != Number(w[1]) || Hit(r).h != Number(w[2]))
        Fail("'" + w[0] + "' must be " + w[1] + "x" + w[2] + ", not " + Show(Hit(r)));
    } else if (k == "caption") {
      for (const std::string& name : w)
        if (!Need(name).hasCell) Fail("caption '" + name + "' needs a background cell for its text");
    } else if (k == "bare") {
      Rect strip{Number(w[0]), Number(w[1]), Number(w[2]), Number(w[3])};
      for (const SkinRecord& r : records_) {
        const Rect& hit = r.child->hit;
        // Data children are exempt. The other records count, including linked pictures, which are
        // tested with their owner's rectangle.
        bool windowed = r.child->kind != Kind::Data;
        if (windowed && Overlaps(hit, strip)) Fail("'" + r.name + "' lies in the bare strip " + Show(strip));
      }
    } else if (k == "listbelow" || k == "listabove") {
      List(w, k == "listabove");
    } else if (k == "area") {
      const SkinRecord& r = Need(w[0]);
      if (r.hasCell) Fail("area '" + w[0] + "' is covered by other windows: it takes no picture cell");
      // The child gives only the top-left corner; the size comes from the rule.
      Rect room{Hit(r).x, Hit(r).y, Number(w[1]), Number(w[2])};
      if (!InsideFace(room)) Fail("area '" + w[0] + "' " + Show(room) + " does not fit in the face");
      // Published with the spelling used in the rule. ReadArea compares exactly, so a "fits" rule
      // must repeat the same case, although Find ignores it.
      published_.push_back({w[0], room});
    } else if (k == "at") {
      Rect want{Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4])};
      Rect hit = Hit(Need(w[0]));
      if (hit.x != want.x || hit.y != want.y || hit.w != want.w || hit.h != want.h)
        Fail("'" + w[0] + "' must lie at " + Show(want) + ", not " + Show(hit));
    } else if (k == "cells") {
      const SkinRecord& r = Need(w[0]);
      // A child can have a look count and still no cells in the sheet, so both are tested.
      if (!r.hasCell || r.child->cells != Number(w[1]))
        Fail("'" + w[0] + "' needs " + w[1] + " looks ('cells " + w[1] + "')");
    } else if (k == "thumb") {
      Rect want{Number(w[0]), Number(w[1]), Number(w[2]), Number(w[3])};
      bool found = false;
      // The position must match as well as the size.
      for (const SheetPicture& t : skin_.thumbs)
        found |= t.rect.x == want.x && t.rect.y == want.y && t.rect.w == want.w && t.rect.h == want.h;
      if (!found) Fail("the sheet needs a thumb at " + Show(want) + " ('thumbcell')");
    } else if (k == "fits") {
      Rect room = ReadArea(w[0], w[1]);
      // Sizes alone decide; the area's position appears only in the message.
      if (skin_.width > room.w || skin_.height > room.h)
        Fail("the face " + std::to_string(skin_.width) + "x" + std::to_string(skin_.height) + " is larger than " +
             w[0] + " area '" + w[1] + "' " + Show(room));
    }
  }

  COLORREF Colour(const std::string& word) const {
    char* end = nullptr;
    // `end` stays null when the word is not "#" plus six characters, and the next line refuses
    // that together with leftover text. "#ff8000" gives 0xFF8000, hence RGB(255, 128, 0).
    unsigned long v = word.size() == 7 && word[0] == '#' ? strtoul(word.c_str() + 1, &end, 16) : 0;
    if (!end || *end) Fail("bad colour '" + word + "' (use #rrggbb)");
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // The contrast ratio of two colours by their relative luminance, 1 to 21.
  static double Contrast(COLORREF a, COLORREF b) {
    auto luminance = [](COLORREF c) {
      auto linear = [](int v) {
        double s = v / 255.0;
        // Undoes the sRGB curve, because luminance is a weighted sum of linear light and not of
        // the stored values.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
    };
    double x = luminance(a), y = luminance(b);
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21 and equal colours give 1. Taking the
    // larger value for the top makes the argument order irrelevant.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
  }

  static bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  // Tabs two indices apart, each followed by its own linked picture.
  void Tabs(const std::vector<std::string>& w) {
    int first = Find(w[0]);
    // Rejects a missing name (-1) and also child 0, which cannot own a linked picture.
    if (first < 1) Fail("'" + w[0] + "' must be a child from 1 on");
    for (size_t k = 0; k < w.size(); ++k) {
      // With the first tab at 3, its picture must be 4, the second tab 5 and its picture 6.
      int at = first + 2 * static_cast<int>(k);
      if (Find(w[k]) != at) Fail("tab '" + w[k] + "' must be child " + std::to_string(at));
      if (at + 1 >= static_cast<int>(records_.size()) || records_[at + 1].owner != at)
        Fail("child " + std::to_string(at + 1) + " must be the linked picture of '" + w[k] + "' ('linkhere')");
    }
  }

  // Works out where a drop-down list would open and requires that place to lie inside the face.
  // The optional words differ: below the caption they are a gap and then a minimum width, above it
  // just the minimum width.
  void List(const std::vector<std::string>& w, bool above) {
    Rect caption = Hit(Need(w[0])), button = Hit(Need(w[1]));
    int height = Number(w[2]);
    int gap = !above && w.size() > 3 ? Number(w[3]) : 0;
    size_t minAt = above ? 3 : 4;
    int minWidth = w.size() > minAt ? Number(w[minAt]) : 1;
    // The bracket is the button's last pixel. With the caption at x = 10 and a button at x = 100,
    // 20 wide, the list is 119 + 2 - 10 = 111 wide.
    int width = (button.x + button.w - 1) + 2 - caption.x;
    Rect list{caption.x, above ? caption.y - height : caption.y + caption.h + gap, width, height};
    if (width < minWidth)
      Fail("the list of '" + w[0] + "' is " + std::to_string(width) + " wide, its items need " + std::to_string(minWidth));
    if (!InsideFace(list)) Fail("the list of '" + w[0] + "' " + Show(list) + " does not fit in the face");
  }

  // Depends on the other skin having been compiled earlier with the same areas folder. The first
  // line with the name wins.
  Rect ReadArea(const std::string& skinName, const std::string& area) const {
    std::ifstream in(areasDir_ + "/" + skinName + ".areas");
    if (!in) Fail("no areas of " + skinName + " in '" + areasDir_ + "' (compile " + skinName + " first)");
    std::string name;
    Rect r;
    // A line that does not parse ends the loop, and the area then counts as not published.
    while (in >> name >> r.x >> r.y >> r.w >> r.h)
      if (name == area) return r;
    Fail(skinName + " publishes no area '" + area + "'");
  }

  const Manifest& m_;
  const SkinSpec& skin_;
  const std::vector<SkinRecord>& records_;
  std::string areasDir_;
  const ManifestRule* rule_ = nullptr;
  std::vector<PublishedArea> published_;
};

}  // namespace

// Checks the form of the rules only; numbers and colours inside them are converted later, when the
// rule is checked.
Manifest ParseManifest(const std::string& text, const std::string& origin) {
  Manifest manifest{origin, {}};
  ForEachLine(text, origin, [&](LineReader& in, int number) {
    ManifestRule rule{in.Word("rule"), {}, number};
    while (!in.done()) rule.words.push_back(in.Word("word"));
    const RuleShape* shape = nullptr;
    // Keywords must match exactly, including case, unlike the names of children.
    for (const RuleShape& s : kShapes)
      if (rule.keyword == s.keyword) shape = &s;
    if (!shape) in.Fail("unknown rule '" + rule.keyword + "'");
    if (rule.words.size() < shape->minWords || rule.words.size() > shape->maxWords)
      in.Fail("wrong number of words for '" + rule.keyword + "'");
    manifest.rules.push_back(std::move(rule));
  });
  return manifest;
}

std::vector<PublishedArea> CheckManifest(const Manifest& manifest, const SkinSpec& skin,
                                         const std::vector<SkinRecord>& records, const std::string& areasDir) {
  return Checker(manifest, skin, records, areasDir).Run();
}

// The fields are split at white space when read back, which works because an area name is a single
// manifest word. Without areas the text is empty.
std::string AreasText(const std::vector<PublishedArea>& areas) {
  std::string text;
  for (const PublishedArea& a : areas)
    text += a.name + " " + std::to_string(a.rect.x) + " " + std::to_string(a.rect.y) + " " + std::to_string(a.rect.w) +
            " " + std::to_string(a.rect.h) + "\n";
  return text;
}

}  // namespace skinc
