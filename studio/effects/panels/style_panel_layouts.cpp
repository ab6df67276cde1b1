// The members of the style panel family: one row of data per style with parameters.
#include "effects/style_panel.h"

namespace {

// Rows are filled by position: index, class, skin, children, reset id, edits, swatches. An edit or
// swatch ends with two ids, first the command that ApplyStyleCommand receives, then the setter
// that StylePanelOfSetter matches. In panel 2 the value sends 0x1000048a, a percentage for entry
// 1, and is owned through 0x1000044c. Swapping the two would break both lookups without a compile
// error.
std::vector<StylePanelLayout> MakeLayouts() {
  std::vector<StylePanelLayout> all;
  // A member whose line list covers `covered`, with one ranged value and one swatch.
  auto lineMember = [&all](int index, const char* cls, const char* skin, std::vector<const char*> children,
                           int reset, StyleEditLayout edit, StyleSwatchLayout swatch, const char* picture,
                           const char* button, int listCommand, std::vector<const char*> covered, int columns) {
    StylePanelLayout l{index, cls, skin, std::move(children), reset, {edit}, {swatch}};
    l.listPicture = picture;
    l.listButton = button;
    l.listCommand = listCommand;
    l.covered = std::move(covered);
    // The list members made here have a single swatch, so its setter doubles as the panel's colour
    // setter.
    l.colourSetter = swatch.setter;
    l.columns = columns;
    // Rows built without these helpers keep the struct's own default for this flag; panels 5 and
    // 18 turn it off after the call.
    l.sendsUnchanged = true;
    all.push_back(std::move(l));
  };
  // A member with ranged values only (and perhaps a swatch and a toggle).
  auto valueMember = [&all](int index, const char* cls, const char* skin, std::vector<const char*> children,
                            int reset, std::vector<StyleEditLayout> edits) {
    // The swatch list starts empty and colourSetter is left alone, so a caller that adds a swatch
    // has to set both.
    StylePanelLayout l{index, cls, skin, std::move(children), reset, std::move(edits), {}};
    l.sendsUnchanged = true;
    all.push_back(std::move(l));
    // The pointer goes into the vector and is good only until the next push_back, which may move
    // the rows. Callers finish with it before adding another member.
    return &all.back();
  };
  // Panels 5, 7 and 23 use these children as they are, and panel 22 extends a copy. A change here
  // reaches all four.
  const std::vector<const char*> cute = {"reset", "#line", "line1", "toonMin", "toonAdd", "|toon", "#toon", "#LCom",
                                         "LComBut"};
  // Shared by panels 6, 7 and 23. As in the other covered lists, the value's own label, here
  // #toon, is left out.
  const std::vector<const char*> toonCovered = {"LComBut", "#LCom", "|toon", "toonMin", "toonAdd"};

  {
    // Built by hand because lineMember would also set sendsUnchanged and columns, which this row
    // leaves at their defaults.
    StylePanelLayout l{2, "CEffectCharcoal", "02-charcoal.cnt",
                       {"reset", "strMin", "strAdd", "|StrScall", "#StrNo", "#LWCom", "LWComBut", "#LCCom", "LCComBut"},
                       0x10000489,
                       {{"#StrNo", "strMin", "strAdd", "|StrScall", 130, 3, 0x1000048a, 0x1000044c}},
                       {{"#LCCom", "LCComBut", 0x1000048f, 0x10000471}}};
    // The list commands run from 0x100004d2 here to 0x100004dd in panel 24, and the command table
    // stores each as a line width in entry 0.
    l.listPicture = "#LWCom", l.listButton = "LWComBut", l.listCommand = 0x100004d2;
    l.covered = {"|StrScall", "strAdd", "strMin", "#LCCom", "LCComBut"};
    l.colourSetter = 0x10000471;
    all.push_back(std::move(l));
  }
  {
    // Two swatches, which lineMember cannot take. Their commands write entries 1 and 4, and the
    // value writes entry 2.
    StylePanelLayout l{3, "CEffectInkColor", "03-Ink color.cnt",
                       {"reset", "linMin", "linAdd", "|LScall", "#LWNo", "#LWCom", "LWComBut", "#ICCom", "ICComBut",
                        "#LCCom", "LCComBut"},
                       0x1000048b,
                       {{"#LWNo", "linMin", "linAdd", "|LScall", 131, 4, 0x1000048c, 0x1000044d}},
                       {{"#ICCom", "ICComBut", 0x1000048d, 0x10000472}, {"#LCCom", "LCComBut", 0x1000048e, 0x10000473}}};
    l.listPicture = "#LWCom", l.listButton = "LWComBut", l.listCommand = 0x100004d3;
    l.covered = {"linMin", "|LScall", "linAdd", "#ICCom", "ICComBut", "#LCCom", "LCComBut"};
    // With several swatches the first one's setter is the panel's colour setter; the second is
    // still found through the swatch list.
    l.colourSetter = 0x10000472;
    all.push_back(std::move(l));
  }
  {
    // Two values and three swatches: the values write entries 4 and 6, the swatches entries 1, 2
    // and 3. Here #LCCom is the list's picture, although the same name is a swatch in panels 2 and
    // 3, so child names mean something only within their own panel.
    StylePanelLayout l{4, "CEffectTheral", "04-Theral.cnt",
                       {"reset", "#LCCom", "LCComBut", "#CCom", "CComBut", "briMin", "briAdd", "|bri", "#BriNo", "#CCom2",
                        "CCom2But", "#WCom", "WComBut", "mixmin", "mixadd", "|mix", "#mixno"},
                       0x10000492,
                       {{"#BriNo", "briMin", "briAdd", "|bri", 132, 4, 0x10000493, 0x1000044e},
                        {"#mixno", "mixmin", "mixadd", "|mix", 133, 4, 0x10000494, 0x1000044f}},
                       {{"#CCom", "CComBut", 0x10000490, 0x10000474},
                        {"#CCom2", "CCom2But", 0x10000491, 0x10000475},
                        {"#WCom", "WComBut", 0x10000495, 0x10000476}}};
    l.listPicture = "#LCCom", l.listButton = "LCComBut", l.listCommand = 0x100004d4;
    // Unlike the other rows, this one also covers both the list's own picture and its button.
    l.covered = {"#CCom2", "CCom2But", "#CCom", "CComBut", "#WCom", "WComBut", "#LCCom", "LCComBut",
                 "|bri", "briMin", "briAdd", "|mix", "mixmin", "mixadd"};
    l.colourSetter = 0x10000474;
    all.push_back(std::move(l));
  }
  // The value command 0x10000498 is stored as sent, not scaled as a percentage. The same holds for
  // panel 7, but not for panel 6, whose 0x1000049b is a percentage.
  lineMember(5, "CEffectCute", "05-Cute.cnt", cute, 0x10000496,
             {"#toon", "toonMin", "toonAdd", "|toon", 134, 4, 0x10000498, 0x10000450},
             {"#LCom", "LComBut", 0x10000497, 0x10000477}, "#line", "line1", 0x100004d5,
             {"LComBut", "#LCom", "#line", "|toon", "toonMin", "toonAdd"}, 0);
  // This must come straight after the call, while back() is still panel 5.
  all.back().sendsUnchanged = false;
  // The value label is #washno, so the shared child list, which has #toon, does not fit.
  lineMember(6, "CEffectPureCar", "06-PureCar.cnt",
             {"reset", "#line", "line1", "toonMin", "toonAdd", "|toon", "#washno", "#LCom", "LComBut"}, 0x10000499,
             {"#washno", "toonMin", "toonAdd", "|toon", 135, 4, 0x1000049b, 0x10000451},
             {"#LCom", "LComBut", 0x1000049a, 0x10000478}, "#line", "line1", 0x100004d6, toonCovered, 0);
  lineMember(7, "CEffectCoolCar", "07-CoolCar.cnt", cute, 0x1000049c,
             {"#toon", "toonMin", "toonAdd", "|toon", 136, 4, 0x1000049e, 0x10000452},
             {"#LCom", "LComBut", 0x1000049d, 0x10000479}, "#line", "line1", 0x100004d7, toonCovered, 0);
  // The fifth number of an edit, 137 here, is used again by panels 10, 11 and 23, so it cannot
  // identify a panel. The setter ids are distinct from row to row.
  lineMember(9, "CEffectSketch", "09-Sketch.cnt",
             {"reset", "#line", "line1", "wavyMin", "wavyAdd", "|wavy", "#wavy", "#LCom", "LComBut"}, 0x1000049f,
             {"#wavy", "wavyMin", "wavyAdd", "|wavy", 137, 4, 0x100004a1, 0x10000453},
             {"#LCom", "LComBut", 0x100004a0, 0x1000047a}, "#line", "line1", 0x100004d8,
             {"LComBut", "#LCom", "|wavy", "wavyMin", "wavyAdd"}, 255);
  // The list sits on #width and width1 here, and these names have to match the children for the
  // row to be consistent.
  lineMember(10, "CEffectFountain", "10-Fountain.cnt",
             {"reset", "#width", "width1", "wavyMin", "wavyAdd", "|wavy", "#wavy", "#LCom", "LComBut"}, 0x100004a2,
             {"#wavy", "wavyMin", "wavyAdd", "|wavy", 137, 4, 0x100004a4, 0x10000454},
             {"#LCom", "LComBut", 0x100004a3, 0x1000047b}, "#width", "width1", 0x100004d9,
             {"LComBut", "#LCom", "|wavy", "wavyMin", "wavyAdd"}, 255);
  // In this skin #line is the value's label, not the list's picture as in panels 5 to 7 and 9.
  // Copying a row from those panels would tie the list to the wrong child.
  lineMember(11, "CEffectPastel", "11-Pastel.cnt",
             {"reset", "#width", "width1", "lineMin", "lineAdd", "|line", "#line", "#linecol", "linecol1"}, 0x100004a5,
             {"#line", "lineMin", "lineAdd", "|line", 137, 4, 0x100004a7, 0x10000455},
             {"#linecol", "linecol1", 0x100004a6, 0x1000047c}, "#width", "width1", 0x100004da,
             {"linecol1", "#linecol", "|line", "lineMin", "lineAdd"}, 0);
  // The metals: brightness and the reflection switch, whose setter id is the value's.
  const struct {
    int index;
    const char* cls;
    const char* skin;
    // The order is reset, value, toggle, although the toggle id is the lower of the last two: gold
    // has 0x100004ad, 0x100004af, 0x100004ae. Exchanging them would send the percentage to the
    // reflection command.
    int reset, value, toggle, edit, setter;
  } metals[] = {{13, "CEffectGold", "13-Gold.cnt", 0x100004ad, 0x100004af, 0x100004ae, 140, 0x10000458},
                {14, "CEffectSilver", "14-Silver.cnt", 0x100004b0, 0x100004b2, 0x100004b1, 141, 0x10000459},
                {15, "CEffectBrass", "15-Brass.cnt", 0x100004b3, 0x100004b5, 0x100004b4, 142, 0x1000045a}};
  for (const auto& m : metals) {
    StylePanelLayout* l = valueMember(m.index, m.cls, m.skin, {"reset", "BriMin", "BriAdd", "|Bri", "#Bri", "%Ref"},
                                      m.reset, {{"#Bri", "BriMin", "BriAdd", "|Bri", m.edit, 4, m.value, m.setter}});
    // Value and toggle share one setter id, so for gold 0x10000458 is owned both as a Value and as
    // a Toggle, and either lookup gives 13.
    l->toggle = "%Ref", l->toggleCommand = m.toggle, l->toggleSetter = m.setter;
  }
  // The single value writes entry 4, which the metals use for their reflection switch. An entry's
  // meaning depends on the effect, so entry numbers cannot be compared between panels.
  valueMember(16, "CEffectMarble", "16-Marble.cnt", {"reset", "veinMin", "veinAdd", "|vein", "#vein"}, 0x100004b6,
              {{"#vein", "veinMin", "veinAdd", "|vein", 143, 4, 0x100004b7, 0x1000045b}});
  valueMember(17, "CEffectWood", "17-Wood.cnt", {"reset", "GraMin", "GraAdd", "|Gra", "#Gra"}, 0x100004b8,
              {{"#Gra", "GraMin", "GraAdd", "|Gra", 144, 4, 0x100004b9, 0x1000045c}});
  {
    // The three values write entries 0, 1 and 3, the toggle entry 4 and the swatch entry 5.
    StylePanelLayout* l = valueMember(
        18, "CEffectHaze", "18-Haze.cnt",
        {"reset", "widthMin", "widthAdd", "|width", "#width", "lMin", "lAdd", "|length", "#length", "angelMin",
         "angelAdd", "|angel", "#angel", "#Str", "StrCBut", "%Model"},
        0x100004ba,
        {{"#width", "widthMin", "widthAdd", "|width", 145, 4, 0x100004bc, 0x1000045d},
         {"#length", "lMin", "lAdd", "|length", 146, 4, 0x100004bd, 0x1000045e},
         {"#angel", "angelMin", "angelAdd", "|angel", 147, 4, 0x100004be, 0x1000045f}});
    // Replaces the empty list from valueMember, after which the colour setter is given by hand.
    l->swatches = {{"#Str", "StrCBut", 0x100004bb, 0x1000047d}};
    l->colourSetter = 0x1000047d;
    // The toggle borrows the setter of the first value, #width, so that id leads to this panel
    // under both kinds.
    l->toggle = "%Model", l->toggleCommand = 0x100004c9, l->toggleSetter = 0x1000045d;
    l->sendsUnchanged = false;
  }
  {
    StylePanelLayout* l =
        valueMember(19, "CEffectStipple", "19-Stipple.cnt",
                    {"reset", "densMin", "densAdd", "|dens", "#dens", "#Stoke", "Stoke1", "%Model"}, 0x100004bf,
                    {{"#dens", "densMin", "densAdd", "|dens", 148, 4, 0x100004c8, 0x10000460}});
    l->swatches = {{"#Stoke", "Stoke1", 0x100004c0, 0x1000047e}};
    l->colourSetter = 0x1000047e;
    // The toggle again shares the value's setter id. Its command writes entry 1 as 0 or 1, while
    // the value goes to entry 0.
    l->toggle = "%Model", l->toggleCommand = 0x100004c7, l->toggleSetter = 0x10000460;
  }
  valueMember(20, "CEffectDotDensity", "20-Pointra.cnt", {"reset", "densMin", "densAdd", "|dens", "#dens"}, 0x100004c1,
              {{"#dens", "densMin", "densAdd", "|dens", 143, 4, 0x100004c2, 0x10000461}});
  // Three values for entries 0, 1 and 2, with no list, swatch or toggle.
  valueMember(21, "CEffectDry", "21-Dry.cnt",
              {"reset", "widMin", "widAdd", "|wid", "#wid", "lenthMin", "lenthAdd", "|lenth", "#lenth", "densMin",
               "densAdd", "|dens", "#dens"},
              0x100004c3,
              {{"#wid", "widMin", "widAdd", "|wid", 145, 4, 0x100004c4, 0x10000462},
               {"#lenth", "lenthMin", "lenthAdd", "|lenth", 146, 4, 0x100004c5, 0x10000463},
               {"#dens", "densMin", "densAdd", "|dens", 149, 4, 0x100004c6, 0x10000464}});
  {
    // A copy, because the shared list is const and panel 23 still needs it without the texture
    // children.
    std::vector<const char*> children = cute;
    children.push_back("#TexCom");
    children.push_back("TexComBut");
    lineMember(22, "CEffectSketchToon", "22-Sketch.cnt", children, 0x100004cb,
               {"#toon", "toonMin", "toonAdd", "|toon", 167, 4, 0x100004cc, 0x10000465},
               {"#LCom", "LComBut", 0x100004ca, 0x1000047f}, "#line", "line1", 0x100004db,
               {"LComBut", "#LCom", "TexComBut", "#TexCom", "|toon", "toonMin", "toonAdd"}, 0);
    // lineMember has no texture arguments, so these are set on the row it has just pushed, before
    // panel 23 is added.
    all.back().texture = "#TexCom", all.back().textureButton = "TexComBut", all.back().textureCommand = 0x100004de;
  }
  lineMember(23, "CEffectLine", "23-line.cnt", cute, 0x100004cd,
             {"#toon", "toonMin", "toonAdd", "|toon", 137, 4, 0x100004ce, 0x10000466},
             {"#LCom", "LComBut", 0x100004d1, 0x10000480}, "#line", "line1", 0x100004dc, toonCovered, 255);
  {
    // No ranged value at all, so a Value lookup never matches this row. lineMember would have
    // forced an edit into it.
    StylePanelLayout l{24, "CEffectWater", "24-water.cnt", {"reset", "#line", "line1", "#LCom", "LComBut"},
                       0x100004cf, {}, {{"#LCom", "LComBut", 0x100004d0, 0x10000481}}};
    l.listPicture = "#line", l.listButton = "line1", l.listCommand = 0x100004dd;
    l.covered = {"LComBut", "#LCom"};
    l.colourSetter = 0x10000481;
    l.columns = 255;
    all.push_back(std::move(l));
  }
  return all;
}

}  // namespace

// Built on the first call and never changed afterwards, so references and pointers into the vector
// hold for the rest of the run.
const std::vector<StylePanelLayout>& StylePanelLayouts() {
  static const std::vector<StylePanelLayout> layouts = [] {
    std::vector<StylePanelLayout> l = MakeLayouts();
    // The rows above are already pushed in ascending order; sorting keeps that true for a row
    // added out of place.
    std::sort(l.begin(), l.end(), [](const StylePanelLayout& a, const StylePanelLayout& b) { return a.index < b.index; });
    return l;
  }();
  return layouts;
}

// Returns null for an index without a row. That includes 1, 8 and 25, which StylePanelFromEffect
// can return, so callers must test the result.
const StylePanelLayout* FindStylePanelLayout(int index) {
  for (const StylePanelLayout& l : StylePanelLayouts())
    if (l.index == index) return &l;
  return nullptr;
}
