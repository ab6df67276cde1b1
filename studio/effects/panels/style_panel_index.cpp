// Which panel shows an effect code, and which panel owns a setter id.
#include "effects/ad_effect.h"
#include "effects/effect_real.h"

namespace {

struct CodePanel {
  int code;
  int index;
};

// Codes 0x1000e and 0x1000f have no row and so give -1. Panel numbers do not follow code order:
// 0x10002 gives 18 while 0x10007 gives 3.
constexpr CodePanel kCodePanels[] = {
    {0x10000, 9},  {0x10001, 2},  {0x10002, 18}, {0x10003, 19}, {0x10004, 20}, {0x10005, 24},
    {0x10006, 21}, {0x10007, 3},  {0x10008, 4},  {0x10009, 11}, {0x1000a, 10}, {0x1000b, 7},
    {0x1000c, 6},  {0x1000d, 5},  {0x10010, 23}, {0x10011, 22}, {0x10012, 25}, {0x20001, 13},
    {0x20002, 14}, {0x20003, 15}, {0x20004, 16}, {0x20005, 17}, {0x20006, 1},  {0x20007, 8},
};

bool Owns(const StylePanelLayout& l, StyleSetter setter, int id) {
  switch (setter) {
    case StyleSetter::Value:
      for (const StyleEditLayout& e : l.edits)
        if (e.setter == id) return true;
      return false;
    case StyleSetter::Colour:
      for (const StyleSwatchLayout& s : l.swatches)
        if (s.setter == id) return true;
      return false;
    case StyleSetter::Toggle:
      // The name is tested first, so a panel without a toggle cannot match on whatever its
      // toggleSetter holds.
      return l.toggle && l.toggleSetter == id;
  }
  return false;
}

}  // namespace

int StylePanelFromEffect(int effectCode) {
  for (const CodePanel& c : kCodePanels)
    if (c.code == effectCode) return c.index;
  return -1;
}

// Both surface layouts answer 1 before the table is searched, since the table has no row 1. An id
// that no layout owns gives 0, whereas StylePanelFromEffect reports failure as -1.
int StylePanelOfSetter(StyleSetter setter, int id) {
  if (Owns(RealSurfaceLayout(), setter, id) || Owns(RealBumpLayout(), setter, id)) return 1;
  for (const StylePanelLayout& l : StylePanelLayouts())
    if (Owns(l, setter, id)) return l.index;
  return 0;
}
