// Style: the user types a text and gives it a bevel, colours its material red, picks the Gold,
// Charcoal and Sketch toon styles of the Effect step and tunes Charcoal by its strength slider
// and its line-width list, then gives the realistic style a bump picture chosen in the open
// dialog. The preview follows each step, each style shows its own panel, and the bump picture
// shows as the panel's thumbnail. Every style panel and both realistic tabs are shot.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "journey.h"
#include "records/image_desc.h"
#include "records/project_image.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// The Effect step's gallery in its order, with the panel skin each style shows.
struct GalleryStyle {
  const char* name;
  const char* skin;
};
constexpr GalleryStyle kStyles[] = {
    {"Realistic", "01-real"},     {"Gold", "13-Gold"},         {"Silver", "14-Silver"},
    {"Brass", "15-Brass"},        {"Marble", "16-Marble"},     {"Wood", "17-Wood"},
    {"Clay", "08-Clay"},          {"Sketch", "09-Sketch"},     {"Charcoal", "02-charcoal"},
    {"Haze", "18-Haze"},          {"Stipple", "19-Stipple"},   {"Pointillist", "20-Pointra"},
    {"Watercolour", "24-water"},  {"Dry brush", "21-Dry"},     {"Ink colour", "03-Ink color"},
    {"Thermal", "04-Theral"},     {"Pastel", "11-Pastel"},     {"Fountain pen", "10-Fountain"},
    {"Cool cartoon", "07-CoolCar"}, {"Pure cartoon", "06-PureCar"}, {"Cute", "05-Cute"},
    {"Line", "23-line"},          {"Sketch toon", "22-Sketch"}, {"Wire", "25-wire"},
};
constexpr int kRealistic = 0, kGold = 1, kCharcoal = 8, kSketchToon = 22;
constexpr int kSlotsPerScreen = 18;
// The text step's panel stands one pixel above "#Oper".
// The line-width list opens 3 pixels below its picture, one 15-pixel row per width.
constexpr int kListGap = 3, kListRow = 15;
// The colour the bump picture's corner has: no colour of a style panel.
constexpr char kBumpCorner[] = "#20D0A0";
constexpr char kFontTitle[] = "Font";
constexpr char kColourTitle[] = "Colour";
constexpr char kBumpTitle[] = "Choose a bump picture";
constexpr EffectCode kRealisticCode = 0x20006;

std::string Crop(const HitRect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
         std::to_string(r.y);
}

HitRect Offset(const HitRect& r, int x, int y) { return {r.x + x, r.y + y, r.width, r.height}; }

// The style and the bump picture a saved project file names.
struct SavedStyle {
  bool project = false;
  EffectCode code = 0;
  std::string bump;
};
SavedStyle ReadSavedStyle(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  SavedStyle saved;
  saved.project = IsProjectImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!saved.project) return saved;
  const size_t scene = offsetof(ImageDesc, oSceneDesc);
  std::memcpy(&saved.code,
              bytes.data() + ProjectImageOffset(scene + offsetof(SceneDesc, oStyle) + offsetof(StyleRecord, effectCode)),
              sizeof saved.code);
  const char* bump = bytes.data() + ProjectImageOffset(scene + offsetof(SceneDesc, szBumpPath));
  saved.bump.assign(bump, strnlen(bump, sizeof(SceneDesc::szBumpPath)));
  return saved;
}

class StyleJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    probe_ = (work / "probe.png").string();
  }

  // A child of a panel whose corner stands at `corner` of the main window, on the screen.
  HitRect OnScreen(const HitRect& corner, const std::string& skin, const std::string& name) {
    return Offset(Child(skin, name), main_.x + corner.x, main_.y + corner.y);
  }
  // Clicks a rectangle on the screen until `done` holds.
  bool ClickAt(const HitRect& at, const std::function<bool()>& done, int clicks = 1) {
    return ClickUntil(main_, at.centreX() - main_.x, at.centreY() - main_.y, done, clicks);
  }
  HitRect Preview() {
    HitRect preview = Child("Effect2", "#Display");
    return Offset(preview, main_.x, main_.y);
  }
  // Whether a new screenshot differs from `before` inside `area`.
  bool Changed(const std::string& before, const HitRect& area) {
    return server->Capture(probe_) && Differs(before, probe_, area);
  }
  std::string Remember(const std::string& name) {
    std::string path = (work / (name + ".png")).string();
    EXPECT_TRUE(server->Capture(path));
    return path;
  }
  // Runs `act` until the preview differs from what it showed before.
  bool ChangesPreview(const std::string& step, const std::function<void()>& act) {
    std::string before = Remember(step + ".before");
    act();
    bool changed = testsupport::WaitUntil([&] { return Changed(before, Preview()); }, testsupport::kWaitBound,
                                          "the preview to change by " + step);
    ShotOf(main_, step);
    return changed;
  }
  // Opens a step by its tab until the studio says its Advance panel opened.
  bool Step(const std::string& tab, int page) {
    HitRect at = Offset(Child("Effect2", tab), main_.x, main_.y);
    const std::string said = "advance panel of step " + std::to_string(page) + " opened";
    size_t before = Count(Debug(0), said);
    // The Advance panel is watched, not the Operation panel above it, whose text field may
    // blink its caret. The first step says nothing when shown again: its panels change.
    const HitRect place = StepPlace();
    const HitRect advance{place.x, place.y + kOperationHeight, place.width, place.height - kOperationHeight};
    std::string last = Remember("last-step");
    bool opened = ClickAt(at, [&] { return Count(Debug(0), said) > before || (page == 1 && Changed(last, advance)); });
    // The panels paint after the line is written.
    return opened && CaptureStill((work / "settled.png").string(), advance);
  }
  HitRect StepPlace() { return Offset(Child("Effect2", "#Oper"), main_.x, main_.y); }

  // The count of pixels of `picture` inside `area` within 3% of `colour`.
  static int PixelsOf(const std::string& picture, const HitRect& area, const std::string& colour) {
    return std::atoi(Tool({"/usr/bin/convert", picture, "-crop", Crop(area), "+repage", "-fuzz", "3%", "-fill",
                           "black", "+opaque", colour, "-fill", "white", "-opaque", colour, "-format",
                           "%[fx:round(mean*w*h)]", "info:"})
                         .c_str());
  }
  // The mean red, green and blue of the pixels of `area` that differ from its corner pixel (the
  // preview's background): the background turns black, which leaves the ratios of the means.
  static std::vector<double> ModelColour(const std::string& picture, const HitRect& preview) {
    constexpr int kInset = 8;
    const HitRect area{preview.x + kInset, preview.y + kInset, preview.width - 2 * kInset, preview.height - 2 * kInset};
    std::string corner = Tool({"/usr/bin/convert", picture, "-crop", Crop(area), "+repage", "-format",
                               "%[pixel:p{0,0}]", "info:"});
    std::string means = Tool({"/usr/bin/convert", picture, "-crop", Crop(area), "+repage", "-fuzz", "10%", "-fill",
                              "black", "-opaque", corner, "-format", "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]",
                              "info:"});
    std::vector<double> rgb(3, 0);
    std::sscanf(means.c_str(), "%lf %lf %lf", &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
  }
  // The middle of a slider's thumb (the accent colour) on the screen, -1 when none shows.
  static int ThumbX(const std::string& picture, const HitRect& slider) {
    std::string box = Tool({"/usr/bin/convert", picture, "-crop", Crop(slider), "+repage", "-fuzz", "5%", "-fill",
                            "black", "+opaque", kAccent, "-fill", "white", "-opaque", kAccent,
                            "-format", "%@", "info:"});
    HitRect found;
    if (std::sscanf(box.c_str(), "%dx%d+%d+%d", &found.width, &found.height, &found.x, &found.y) != 4 ||
        found.width >= slider.width)
      return -1;
    return slider.x + found.centreX();
  }
  static bool RedDominant(const std::vector<double>& rgb) {
    return rgb[0] > 0.01 && rgb[0] > 1.5 * rgb[1] && rgb[0] > 1.5 * rgb[2];
  }

  // Where the style panel stands (inside the Effect step's Advance panel), on the main window.
  HitRect StylePanelCorner() {
    HitRect oper = Child("Effect2", "#Oper"), place = Child("Advance5", "#MainD");
    return {oper.x + place.x, oper.y + kOperationHeight + place.y, place.width, place.height};
  }
  HitRect StyleChild(const std::string& skin, const std::string& name) {
    return OnScreen(StylePanelCorner(), "EffectPage/" + skin, name);
  }
  // Whether the panel of style `skin` shows: its title strip is the one its skin's picture holds.
  // The main window's content may stand a pixel off where the window log puts it: the first
  // match fixes that offset.
  bool PanelShows(const std::string& skin) {
    const HitRect strip{4, 2, 300, 22};
    HitRect corner = StylePanelCorner();
    std::string picture = (app.path() / "CntData" / "EffectPage" / ("ef" + skin.substr(0, 2) + ".bmp")).string();
    std::string wanted = (work / "strip-wanted.png").string(), shown = (work / "strip-shown.png").string();
    if (!server->Capture(probe_)) return false;
    int code = -1;
    Tool({"/usr/bin/convert", picture, "-crop", Crop(strip), "+repage", wanted}, &code);
    if (code != 0) return false;
    for (int dy = 0; dy <= 1; ++dy)
      for (int dx = 0; dx <= 1; ++dx) {
        if (offsetKnown_ && (dx != offsetX_ || dy != offsetY_)) continue;
        HitRect at = Offset(strip, main_.x + corner.x + dx, main_.y + corner.y + dy);
        Tool({"/usr/bin/convert", probe_, "-crop", Crop(at), "+repage", shown}, &code);
        if (code != 0) return false;
        Tool({"/usr/bin/compare", "-metric", "AE", "-fuzz", "3%", wanted, shown, "null:"}, &code);
        if (code == 0) {
          offsetKnown_ = true, offsetX_ = dx, offsetY_ = dy;
          return true;
        }
      }
    return false;
  }
  // The style panel as a window to shoot.
  testsupport::WindowEvent PanelWindow() {
    HitRect panel = Offset(StylePanelCorner(), main_.x, main_.y);
    testsupport::WindowEvent where = main_;
    where.x = panel.x, where.y = panel.y, where.width = panel.width, where.height = panel.height;
    return where;
  }

  // The gallery shows screen `screen` (18 styles a screen) once its first slot changes.
  bool ShowScreen(int screen) {
    if (screen == screen_) return true;
    HitRect gallery = Child("Effect2", "#Gallery");
    HitRect button = Offset(Child("Gallery", screen > screen_ ? "DownBut" : "UpBut"), gallery.x + main_.x,
                            gallery.y + main_.y);
    HitRect slot = Offset(Child("Gallery", "#TP1"), gallery.x + main_.x, gallery.y + main_.y);
    std::string before = Remember("screen");
    bool shown = ClickAt(button, [&] { return Changed(before, slot); });
    if (shown) screen_ = screen;
    return shown;
  }
  // Picks style `index` of the gallery until its panel shows; `picture` also waits for the
  // preview to change.
  bool PickStyle(int index, bool picture) {
    if (!ShowScreen(index / kSlotsPerScreen)) return false;
    HitRect gallery = Child("Effect2", "#Gallery");
    HitRect slot = Offset(Child("Gallery", "#TP" + std::to_string(index % kSlotsPerScreen + 1)), gallery.x + main_.x,
                          gallery.y + main_.y);
    std::string before = Remember("pick");
    const std::string skin = kStyles[index].skin;
    // A press selects the style and shows its panel; a double click also applies it.
    return ClickAt(slot, [&] { return PanelShows(skin) && (!picture || Changed(before, Preview())); },
                   picture ? 2 : 1);
  }

  testsupport::WindowEvent main_;
  std::string probe_;
  int screen_ = 0;
  bool offsetKnown_ = false;
  int offsetX_ = 0, offsetY_ = 0;
};

TEST_F(StyleJourney, TextMaterialAndStylesChangeThePreviewAndEachStyleShowsItsPanel) {
  // The bump picture: a gradient with a corner of its own colour.
  const std::string bump = (work / "bumpy.bmp").string();
  int code = -1;
  Tool({"/usr/bin/convert", "-size", "32x32", "gradient:#404040-#e0e0e0", "-fill", kBumpCorner, "-draw",
        "rectangle 0,0 31,15", "BMP3:" + bump},
       &code);
  ASSERT_EQ(code, 0);

  size_t studio = 0;
  main_ = StartShown(&studio);
  const HitRect oper = Child("Effect2", "#Oper");

  // The text: "Lumora" and Enter in the text field of the Text step.
  ASSERT_TRUE(Step("@1Text", 3)) << Debug(studio);
  const HitRect textPanel{oper.x, oper.y - 1, oper.width, kOperationHeight};
  const HitRect textAdvance = Offset(textPanel, 0, kOperationHeight);
  HitRect input = OnScreen(textPanel, "Operation3", "#TextIn");
  EXPECT_TRUE(ChangesPreview("text-entered", [&] {
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
          Focus(kStudioTitle);
          Click(main_, input.centreX() - main_.x, input.centreY() - main_.y);
          server->Xdotool({"key", "ctrl+a", "BackSpace"});
          server->Xdotool({"type", "--delay", "40", "Lumora"});
          return server->Capture(probe_) && Spread(probe_, input) > 0.05;
        },
        testsupport::kWaitBound, "the typed text in the text field"));
    server->Xdotool({"key", "Return"});
  })) << Debug(studio);
  EXPECT_GT(Spread(probe_, Preview()), 0.02);

  // Bevel type 10 on the Advance panel.
  HitRect bevel = OnScreen(textAdvance, "Advance3", "@1Type10");
  EXPECT_TRUE(ChangesPreview("bevel-10", [&] { Click(main_, bevel.centreX() - main_.x, bevel.centreY() - main_.y); }))
      << Debug(studio);

  // The font dialog with its character map open beside it.
  HitRect fontButton = OnScreen(textPanel, "Operation3", "font1");
  size_t from = windows->size();
  EXPECT_TRUE(ClickAt(fontButton, [&] { return !windows->Current(kFontTitle).event.empty(); }));
  testsupport::WindowEvent font = WaitPainted(kFontTitle, from);
  // "Character map >>" (template 1543: 124,84 112x14 in dialog units, 1.5 pixels a unit, the
  // client area 3,22 into the window).
  const int mapX = 3 + (124 + 56) * 3 / 2, mapY = 22 + (84 + 7) * 3 / 2;
  std::string closedMap = Remember("font-closed");
  EXPECT_TRUE(ClickUntil(font, mapX, mapY, [&] { return windows->Current(kFontTitle).width > font.width; }));
  // The map lies in the part the dialog grew by, on its right.
  testsupport::WindowEvent opened = windows->Current(kFontTitle);
  const HitRect grown{opened.x + font.width, opened.y + 40, opened.width - font.width - 8, 100};
  EXPECT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe_) && Spread(probe_, grown) > 0.05; },
                                     testsupport::kWaitBound, "the character map painted"));
  ShotOf(windows->Current(kFontTitle), "font-dialog-with-map");
  KeysUntil(kFontTitle, "Escape", [&] { return windows->Current(kFontTitle).event.empty(); });
  ShotOf(main_, "text-panels");

  // Material: a red colour from the colour dialog, then "Apply" of the Advance panel.
  ASSERT_TRUE(Step("@1Materia", 4)) << Debug(studio);
  const HitRect materialAdvance{oper.x, oper.y + kOperationHeight, oper.width, 196};
  const HitRect page = Child("Advance4", "#Page");
  const HitRect materialPage = Offset(materialAdvance, page.x, page.y);
  ShotOf(main_, "material-property");
  HitRect mapTab = OnScreen(materialAdvance, "Advance4", "@1MapPage");
  HitRect pageOnScreen = Offset(page, main_.x + materialAdvance.x, main_.y + materialAdvance.y);
  std::string property = Remember("material-property");
  EXPECT_TRUE(ClickAt(mapTab, [&] { return Changed(property, pageOnScreen); }));
  ShotOf(main_, "material-map");
  std::string mapScreen = Remember("material-map");
  HitRect propertyTab = OnScreen(materialAdvance, "Advance4", "@1ProPage");
  EXPECT_TRUE(ClickAt(propertyTab, [&] { return Changed(mapScreen, pageOnScreen); }));
  const std::vector<double> before = ModelColour(Remember("model-before"), Preview());
  EXPECT_FALSE(RedDominant(before)) << before[0] << " " << before[1] << " " << before[2];
  HitRect thumbnail = OnScreen(materialAdvance, "Advance4", "#Display");
  std::string thumbnailBefore = Remember("thumbnail-before");
  HitRect choose = OnScreen(materialPage, "advance4a", "CComBut");
  from = windows->size();
  EXPECT_TRUE(ClickAt(choose, [&] { return !windows->Current(kColourTitle).event.empty(); }));
  testsupport::WindowEvent colours = WaitPainted(kColourTitle, from);
  Shot("colour-dialog");
  ASSERT_TRUE(Focus(kColourTitle));
  server->Xdotool({"key", "--delay", "60", "2", "5", "5", "Tab", "0", "Tab", "0", "Return"});
  EXPECT_TRUE(WaitGone(kColourTitle, from));
  EXPECT_TRUE(WaitForDebug("Colour: #0000FF -> 1", 0, studio)) << Debug(studio);
  // The thumbnail shows the edit before it is applied.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Changed(thumbnailBefore, thumbnail); }, testsupport::kWaitBound,
                                     "the material thumbnail in the new colour"));
  HitRect apply = OnScreen(materialAdvance, "Advance4", "update1");
  EXPECT_TRUE(ChangesPreview("material-red", [&] { Click(main_, apply.centreX() - main_.x, apply.centreY() - main_.y); }))
      << Debug(studio);
  const std::vector<double> after = ModelColour(Remember("model-after"), Preview());
  EXPECT_TRUE(RedDominant(after)) << after[0] << " " << after[1] << " " << after[2];

  // Effect: Gold, Charcoal and Sketch toon each show their panel and change the picture.
  ASSERT_TRUE(Step("@1Effect", 5)) << Debug(studio);
  // The step's panels may still be coming: its style panel is the last.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PanelShows(kStyles[kRealistic].skin); }, testsupport::kWaitBound,
                                     "the start style's panel"));
  for (int index : {kGold, kCharcoal, kSketchToon, kCharcoal}) {
    SCOPED_TRACE(kStyles[index].name);
    EXPECT_TRUE(PickStyle(index, true)) << Debug(studio);
  }
  ShotOf(main_, "charcoal");
  // Charcoal's strength slider dragged from end to end, then a row of its line-width list.
  const std::string charcoal = kStyles[kCharcoal].skin;
  HitRect slider = StyleChild(charcoal, "|StrScall"), strength = StyleChild(charcoal, "#StrNo");
  std::string beforeDrag = Remember("before-drag");
  const int thumb = ThumbX(beforeDrag, slider);
  ASSERT_GE(thumb, 0) << "no slider thumb";
  EXPECT_TRUE(ChangesPreview("strength-dragged", [&] {
    // Pressed on the thumb (a press beside it pages) and dragged to the end of the track.
    const int y = slider.centreY(), end = slider.x + slider.width - 2;
    server->Xdotool({"mousemove", std::to_string(thumb), std::to_string(y)});
    server->Xdotool({"mousedown", "1"});
    for (int i = 1; i <= 8; ++i) server->Xdotool({"mousemove", std::to_string(thumb + (end - thumb) * i / 8), std::to_string(y)});
    server->Xdotool({"mouseup", "1"});
  })) << Debug(studio);
  EXPECT_GT(ThumbX(probe_, slider), slider.x + slider.width * 3 / 4) << "the thumb did not follow the drag";
  EXPECT_TRUE(Differs(beforeDrag, probe_, strength)) << "the strength number did not follow the slider";
  HitRect widths = StyleChild(charcoal, "#LWCom");
  HitRect list{widths.x, widths.y + widths.height + kListGap, widths.width, 8 * kListRow};
  std::string closed = Remember("list-closed");
  EXPECT_TRUE(ClickAt(widths, [&] { return Changed(closed, list); }));
  Shot("line-width-list");
  EXPECT_TRUE(ChangesPreview("line-width-row-5", [&] {
    Click(main_, list.centreX() - main_.x, list.y + 4 * kListRow + kListRow / 2 + 1 - main_.y);
  })) << Debug(studio);

  // Realistic: the Bump tab's image button opens the open dialog; the chosen picture shows as
  // the tab's thumbnail.
  ASSERT_TRUE(PickStyle(kRealistic, true)) << Debug(studio);
  const HitRect realPage = Child("EffectPage/01-real", "#Page");
  const HitRect realCorner = Offset(StylePanelCorner(), realPage.x, realPage.y);
  ShotOf(main_, "realistic-surface");
  HitRect bumpTab = StyleChild("01-real", "@1Bump");
  HitRect tabPlace = Offset(realPage, main_.x + StylePanelCorner().x, main_.y + StylePanelCorner().y);
  std::string surface = Remember("surface");
  EXPECT_TRUE(ClickAt(bumpTab, [&] { return Changed(surface, tabPlace); }));
  ShotOf(main_, "realistic-bump");
  HitRect image = OnScreen(realCorner, "EffectPage/01-REAL_B", "#Image");
  HitRect imageButton = OnScreen(realCorner, "EffectPage/01-REAL_B", "ImageCom");
  from = windows->size();
  EXPECT_TRUE(ClickAt(imageButton, [&] { return !windows->Current(kBumpTitle).event.empty(); }));
  testsupport::WindowEvent dialog = WaitPainted(kBumpTitle, from);
  ASSERT_TRUE(Focus(kBumpTitle));
  server->Xdotool({"key", "Tab"});
  server->Xdotool({"type", "--delay", "20", bump});
  ShotOf(dialog, "bump-dialog");
  server->Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitGone(kBumpTitle, from));
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return server->Capture(probe_) && PixelsOf(probe_, image, kBumpCorner) >= 40; },
      testsupport::kWaitBound, "the bump picture as the tab's thumbnail"))
      << Debug(studio);
  ShotOf(main_, "bump-chosen");

  // Exported as a project file, another style picked, the file imported again: the realistic
  // style comes back with its bump picture, which its panel shows.
  const HitRect projectAdvance{oper.x, oper.y + kOperationHeight, oper.width, 196};
  ASSERT_TRUE(Step("@1Project", 1)) << Debug(studio);
  std::string dialogId = OpenDialog(main_, Offset(Child("Advance1", "Export"), projectAdvance.x, projectAdvance.y),
                                    kSaveProject);
  const fs::path project = AnswerFileDialog(dialogId, kSaveProject, "styled.vpj", {}, studio);
  EXPECT_TRUE(WaitWritten(project.string(), "the project file written"));
  SavedStyle saved = ReadSavedStyle(project);
  EXPECT_TRUE(saved.project) << project;
  EXPECT_EQ(saved.code, kRealisticCode);
  EXPECT_EQ(fs::path(saved.bump).filename(), "bumpy.bmp") << saved.bump;
  ASSERT_TRUE(Step("@1Effect", 5)) << Debug(studio);
  EXPECT_TRUE(PickStyle(kGold, true)) << Debug(studio);
  ASSERT_TRUE(Step("@1Project", 1)) << Debug(studio);
  dialogId = OpenDialog(main_, Offset(Child("Advance1", "Import"), projectAdvance.x, projectAdvance.y),
                        kImportProject);
  EXPECT_EQ(fs::path(AnswerFileDialog(dialogId, kImportProject, "styled.vpj", {}, studio)), project);
  ASSERT_TRUE(Step("@1Effect", 5)) << Debug(studio);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PanelShows(kStyles[kRealistic].skin); }, testsupport::kWaitBound,
                                     "the realistic panel of the imported project"));
  std::string imported = Remember("imported");
  // The Bump tab may already be the one shown.
  if (server->Capture(probe_) && PixelsOf(probe_, image, kBumpCorner) < 40) {
    EXPECT_TRUE(ClickAt(bumpTab, [&] { return Changed(imported, tabPlace); }));
  }
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return server->Capture(probe_) && PixelsOf(probe_, image, kBumpCorner) >= 40; },
      testsupport::kWaitBound, "the imported bump picture as the tab's thumbnail"))
      << Debug(studio);
  ShotOf(main_, "project-imported");

  // Every style's panel, shot.
  for (int index = 0; index < static_cast<int>(std::size(kStyles)); ++index) {
    SCOPED_TRACE(kStyles[index].name);
    EXPECT_TRUE(PickStyle(index, false)) << Debug(studio);
    ShotOf(PanelWindow(), std::string("panel-") + kStyles[index].skin);
  }
}

}  // namespace
}  // namespace journeys
