// Light: on the example project's text the user switches light 2 on by its "On" switch,
// colours it and steps its first angle (the highlight and the light thumbnail move), lets it cast
// a shadow; on the Image step raises the brightness, turns the glow on and a drop shadow to the
// right; picks a background colour from the palette and tiles a picture 3 x 2; and on the
// Animation step types 30 frames at rate 12, which the duration field shows as 2.50 seconds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "journey.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// Red 255, green 60, blue 0 for light 2; yellow for the glow, as the colour dialog logs them.
constexpr char kLightColour[] = "Colour: #003CFF -> 1";
constexpr char kGlowColour[] = "Colour: #00FFFF -> 1";
// The tiled picture's marks: a bar down its left edge and one along its top, in colours the
// scene does not show.
constexpr char kLeftMark[] = "#D01078";
constexpr char kTopMark[] = "#10C0D0";

// The pixels of a rectangle of a screenshot, RGB by row.
struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
  double Luminance(int x, int y) const {
    const unsigned char* p = At(x, y);
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  }
  int Distance(int x, int y, const int colour[3]) const {
    const unsigned char* p = At(x, y);
    return std::abs(p[0] - colour[0]) + std::abs(p[1] - colour[1]) + std::abs(p[2] - colour[2]);
  }
};

// A mask over a rectangle and the centroid of what it marks.
struct Centroid {
  double x = 0, y = 0;
  size_t count = 0;
};
Centroid CentroidOf(const std::vector<bool>& mask, int width) {
  Centroid c;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) continue;
    c.x += static_cast<double>(i % width);
    c.y += static_cast<double>(i / width);
    ++c.count;
  }
  if (c.count) c.x /= c.count, c.y /= c.count;
  return c;
}

// Runs of pixels near `colour` along a row (dy = 0) or a column, at least two pixels long.
int Runs(const Pixels& p, bool alongRow, int at, const int colour[3]) {
  constexpr int kNear = 60;
  int runs = 0, length = 0, n = alongRow ? p.width : p.height;
  for (int i = 0; i <= n; ++i) {
    bool in = i < n && p.Distance(alongRow ? i : at, alongRow ? at : i, colour) <= kNear;
    if (in) ++length;
    else {
      if (length >= 2) ++runs;
      length = 0;
    }
  }
  return runs;
}

void ColourOf(const char* hex, int colour[3]) {
  unsigned value = static_cast<unsigned>(std::strtoul(hex + 1, nullptr, 16));
  colour[0] = (value >> 16) & 0xFF, colour[1] = (value >> 8) & 0xFF, colour[2] = value & 0xFF;
}

// A column of the preview left of the text, inside the picture whatever its proportions.
constexpr int kBackgroundX = 5;

// Steps 1 to 8 stand at "#Oper", the Image step at "#Gallery"; Advance panels lie below the
// Operation panel of their step.
constexpr int kImageOperationHeight = 60;

class LightJourney : public Journey {
 protected:
  // A child of a panel skin placed at (dx, dy) of the main window, in main window coordinates.
  HitRect At(const std::string& skin, const std::string& name, int dx, int dy) {
    HitRect child = Child(skin, name);
    return {dx + child.x, dy + child.y, child.width, child.height};
  }
  HitRect OnAdvance(const std::string& skin, const std::string& name) {
    HitRect oper = Child("Effect2", "#Oper");
    return At(skin, name, oper.x, oper.y + kOperationHeight);
  }
  HitRect OnImageStep(const std::string& skin, const std::string& name) {
    HitRect gallery = Child("Effect2", "#Gallery");
    return At(skin, name, gallery.x, gallery.y);
  }
  HitRect OnImageSubPanel(const std::string& skin, const std::string& name) {
    HitRect place = SubPanel();
    return At(skin, name, place.x, place.y);
  }
  // Where the Image step's sub-panels stand.
  HitRect SubPanel() {
    HitRect pos = Child("Advance9", "#Pos"), gallery = Child("Effect2", "#Gallery");
    return {gallery.x + pos.x, gallery.y + kImageOperationHeight + pos.y, pos.width, pos.height};
  }
  // A rectangle of the main window on the screen.
  HitRect OnScreen(const HitRect& r) const { return {main_.x + r.x, main_.y + r.y, r.width, r.height}; }
  HitRect Preview() { return OnScreen(Child("Effect2", "#Display")); }

  std::string Capture(const std::string& name) {
    std::string path = (work / (name + ".png")).string();
    EXPECT_TRUE(server->Capture(path)) << path;
    return path;
  }
  // Runs `act` once and waits until the screen area differs from what it showed before.
  bool Changes(const std::string& step, const HitRect& area, const std::function<void()>& act) {
    std::string before = Capture(step + ".before"), probe = (work / "probe.png").string();
    act();
    bool changed = testsupport::WaitUntil([&] { return server->Capture(probe) && Differs(before, probe, area); },
                                          testsupport::kWaitBound, "a change by " + step);
    ShotOf(main_, step);
    return changed;
  }
  // Clicks `at` (main window coordinates) until the screen area changes.
  bool ClickChanges(const std::string& step, const HitRect& at, const HitRect& area) {
    std::string before = Capture(step + ".before"), probe = (work / "probe.png").string();
    bool changed = ClickUntil(main_, at.centreX(), at.centreY(),
                              [&] { return server->Capture(probe) && Differs(before, probe, area); });
    ShotOf(main_, step);
    return changed;
  }
  std::string Debug() const { return Journey::Debug(0); }

  // The pixels of a screen rectangle of a screenshot.
  Pixels Read(const std::string& picture, const HitRect& area) {
    Pixels p;
    std::string raw = (work / "pixels.rgb").string();
    std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) +
                       "+" + std::to_string(area.y);
    int code = -1;
    Tool({"/usr/bin/convert", picture, "-crop", crop, "+repage", "-depth", "8", "rgb:" + raw}, &code);
    std::ifstream in(raw, std::ios::binary);
    p.rgb.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(code, 0) << picture;
    EXPECT_EQ(p.rgb.size(), 3u * area.width * area.height) << picture;
    if (p.rgb.size() == 3u * area.width * area.height) p.width = area.width, p.height = area.height;
    return p;
  }
  // Types `value` into a number box of the main window and commits it with Return.
  // Without a window manager a click does not move the X focus: after a dialog closed, keys
  // reach the main window only once it is focused again.
  void TypeNumber(const HitRect& box, const std::string& value) {
    Click(main_, box.centreX(), box.centreY());
    TypeInto(kStudioTitle, {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    TypeInto(kStudioTitle, {"Return"}, value);
  }
  // Types `value` into a number box, again until the screen area changes (the first click on a
  // panel just shown may not reach the box).
  bool TypeChanges(const std::string& step, const HitRect& box, const std::string& value, const HitRect& area) {
    std::string before = Capture(step + ".before"), probe = (work / "probe.png").string();
    bool changed = testsupport::WaitUntil(
        [&] {
          TypeNumber(box, value);
          return testsupport::PollUntil([&] { return server->Capture(probe) && Differs(before, probe, area); },
                                        std::chrono::seconds(5));
        },
        testsupport::kWaitBound, value + " typed for " + step);
    ShotOf(main_, step);
    return changed;
  }
  // Picks a colour in the colour dialog the swatch button `at` opens; true once the dialog logged it.
  bool PickColour(const HitRect& at, const std::vector<std::string>& keys, const std::string& logged) {
    size_t from = windows->size(), seen = Count(Debug(), logged);
    testsupport::WindowEvent dialog = Opens(main_, at.centreX(), at.centreY(), "Colour");
    if (dialog.event.empty()) return false;
    ShotOf(dialog, "colour-dialog");
    TypeInto(dialog.title, keys);
    EXPECT_TRUE(WaitGone(dialog.title, from));
    return WaitForDebug(logged, seen);
  }

  testsupport::WindowEvent main_;
};

TEST_F(LightJourney, LightsImageProcessingBackgroundAndTimingShowInThePreview) {
  // The tiled picture: its left and top bars mark each copy.
  fs::create_directories(work / "pictures");
  std::string picture = (work / "pictures" / "tile.bmp").string();
  int code = -1;
  Tool({"/usr/bin/convert", "-size", "48x32", "xc:#405060", "-fill", kTopMark, "-draw", "rectangle 0,0 47,3", "-fill",
        kLeftMark, "-draw", "rectangle 0,0 3,31", "BMP3:" + picture},
       &code);
  ASSERT_EQ(code, 0);

  main_ = StartShown();
  // The example project's text, by a double click on the first item of the Project step.
  HitRect gallery = Child("Effect2", "#Gallery"), first = Child("Gallery", "#TP1");
  std::string probe = (work / "probe.png").string();
  ASSERT_TRUE(ClickUntil(main_, gallery.x + first.centreX(), gallery.y + first.centreY(), [&] {
    return server->Capture(probe) && Spread(probe, Preview()) > 0.02;
  }, 2)) << Debug();
  ShotOf(main_, "text");
  const HitRect preview = Preview();

  // 1. Light 2, on in this project, goes off and on again by its "On" switch: its swatch hides
  // and shows, the preview changes each time.
  ASSERT_TRUE(Step(main_, "@1Light")) << Debug();
  HitRect on2 = OnAdvance("Advance8", "%on2"), swatch2 = OnAdvance("Advance8", "#color2");
  std::string lit = Capture("light-2-lit");
  EXPECT_TRUE(Changes("light-2-off", preview, [&] { Click(main_, on2.centreX(), on2.centreY()); })) << Debug();
  std::string off = Capture("light-2-off");
  EXPECT_TRUE(Differs(lit, off, OnScreen(swatch2))) << "the swatch of a light switched off hides";
  // A second click within the double-click time is a double click, which a switch ignores.
  EXPECT_TRUE(ClickUntil(main_, on2.centreX(), on2.centreY(), [&] {
    return server->Capture(probe) && Differs(off, probe, OnScreen(swatch2)) && Differs(off, probe, preview);
  })) << Debug();
  ShotOf(main_, "light-2-on");
  // Coloured red-orange through the colour dialog its swatch opens: the swatch shows it (the
  // project's gold metal takes the lights' strength, not their colour, so the preview keeps it).
  EXPECT_TRUE(PickColour(swatch2, {"2", "5", "5", "Tab", "6", "0", "Tab", "0", "Return"}, kLightColour)) << Debug();
  const int redOrange[3] = {255, 60, 0};
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    const Pixels shown = Read(Capture("light-2-coloured"), {main_.x + swatch2.centreX(), main_.y + swatch2.centreY(), 1, 1});
    return shown.width == 1 && shown.Distance(0, 0, redOrange) <= 6;
  }, testsupport::kWaitBound, "light 2's swatch in its colour")) << Debug();
  ShotOf(main_, "light-2-coloured");
  // The pixels light 2 reaches: those its switch changed.
  std::string coloured = Capture("light-2-coloured");
  const Pixels dark = Read(off, preview), before = Read(coloured, preview);
  std::vector<bool> covered(static_cast<size_t>(before.width) * before.height, false);
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      const unsigned char* p = dark.At(x, y);
      int rgb[3] = {p[0], p[1], p[2]};
      covered[static_cast<size_t>(y) * before.width + x] = before.Distance(x, y, rgb) > 30;
    }
  const Centroid text = CentroidOf(covered, before.width);
  ASSERT_GT(text.count, 500u) << "light 2 lights the text";
  // Its first angle stepped by the held up arrow: the brightest covered pixels move.
  auto highlight = [&](const Pixels& p) {
    std::vector<double> levels;
    for (size_t i = 0; i < covered.size(); ++i)
      if (covered[i]) levels.push_back(p.Luminance(static_cast<int>(i % p.width), static_cast<int>(i / p.width)));
    std::sort(levels.begin(), levels.end());
    double cut = levels[levels.size() * 95 / 100];
    std::vector<bool> bright(covered.size(), false);
    for (size_t i = 0; i < covered.size(); ++i)
      bright[i] = covered[i] && p.Luminance(static_cast<int>(i % p.width), static_cast<int>(i / p.width)) >= cut;
    return CentroidOf(bright, p.width);
  };
  HitRect select2 = OnAdvance("Advance8", "@1light2"), turn = OnAdvance("Advance8", "#w");
  HitRect turnUp = OnAdvance("Advance8", "w1"), thumbnail = OnScreen(OnAdvance("Advance8", "#Display"));
  EXPECT_TRUE(ClickChanges("light-2-selected", select2, OnScreen(turn))) << Debug();
  std::string selected = Capture("light-2-selected");
  server->Xdotool({"mousemove", std::to_string(main_.x + turnUp.centreX()), std::to_string(main_.y + turnUp.centreY())});
  server->Xdotool({"mousedown", "1"});
  // Held until the box has shown a few steps (one press makes one): each renders the preview
  // and the thumbnail, which a loaded machine takes long for.
  int shownSteps = 0;
  std::string last = selected;
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    std::string now = (work / ("turn" + std::to_string(shownSteps % 2) + ".png")).string();
    if (server->Capture(now) && Differs(last, now, OnScreen(turn))) ++shownSteps, last = now;
    return shownSteps >= 3;
  }, 3 * testsupport::kWaitBound, "the held arrow to step the angle"));
  server->Xdotool({"mouseup", "1"});
  EXPECT_TRUE(testsupport::WaitUntil([&] {
    return server->Capture(probe) && Differs(selected, probe, preview) && Differs(selected, probe, thumbnail);
  }, testsupport::kWaitBound, "the preview and the light thumbnail to follow the angle")) << Debug();
  ShotOf(main_, "light-2-turned");
  const Centroid from = highlight(before), to = highlight(Read(Capture("light-2-turned-now"), preview));
  EXPECT_GT(std::hypot(to.x - from.x, to.y - from.y), 1.0)
      << "highlight at " << from.x << "," << from.y << " then " << to.x << "," << to.y;

  // 2. Light 2 casts a shadow: background pixels beside the text darken.
  HitRect cast2 = OnAdvance("Advance8", "%cast2");
  std::string unshadowed = Capture("unshadowed");
  EXPECT_TRUE(Changes("light-2-shadow", preview, [&] { Click(main_, cast2.centreX(), cast2.centreY()); })) << Debug();
  {
    const Pixels a = Read(unshadowed, preview), b = Read(Capture("shadowed"), preview);
    int darker = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (!covered[static_cast<size_t>(y) * a.width + x] && b.Luminance(x, y) < a.Luminance(x, y) - 20) ++darker;
    EXPECT_GT(darker, 200) << "pixels darkened beside the text";
  }
  // Off again, so that the background steps see the plain background.
  EXPECT_TRUE(Changes("light-2-no-shadow", preview, [&] { Click(main_, cast2.centreX(), cast2.centreY()); }))
      << Debug();

  // 4. Background: a colour of the palette, then the picture tiled 3 x 2.
  ASSERT_TRUE(Step(main_, "@1Back")) << Debug();
  // The fifth cell of the palette's second row (cells of 10 x 10).
  HitRect palette = OnAdvance("Advance7", "#colorpal");
  const int pickX = palette.x + 45, pickY = palette.y + 15;
  int picked[3] = {};
  {
    const Pixels shown = Read(Capture("palette"), {main_.x + pickX, main_.y + pickY, 1, 1});
    ASSERT_EQ(shown.width, 1);
    for (int i = 0; i < 3; ++i) picked[i] = shown.At(0, 0)[i];
  }
  auto cornerIsPicked = [&] {
    const Pixels corner = Read(probe, {preview.x + kBackgroundX, preview.centreY(), 1, 1});
    return corner.width == 1 && corner.Distance(0, 0, picked) <= 6;
  };
  EXPECT_TRUE(ClickUntil(main_, pickX, pickY, [&] { return server->Capture(probe) && cornerIsPicked(); }))
      << "the background takes " << picked[0] << "," << picked[1] << "," << picked[2] << "\n" << Debug();
  ShotOf(main_, "background-palette");

  HitRect open = OnScreen(Child("Effect2", "#Oper"));
  HitRect chooser = Child("Operation7", "IPImage");
  EXPECT_TRUE(Changes("background-picture", preview, [&] {
    size_t from = windows->size();
    testsupport::WindowEvent dialog =
        Opens(main_, open.x - main_.x + chooser.centreX(), open.y - main_.y + chooser.centreY(),
              "Choose a background picture");
    ASSERT_FALSE(dialog.event.empty()) << Debug();
    TypeInto(dialog.title, {"Tab"});
    TypeInto(dialog.title, {"Return"}, (work / "pictures").string() + "/");
    TypeInto(dialog.title, {"shift+Tab", "End"});
    ShotOf(dialog, "open-dialog");
    TypeInto(dialog.title, {"Return"});
    EXPECT_TRUE(WaitGone(dialog.title, from));
  })) << Debug();
  HitRect pictureMode = OnAdvance("Advance7", "@2tile"), placement = OnAdvance("Advance7", "#Combo");
  Click(main_, pictureMode.centreX(), pictureMode.centreY());
  EXPECT_TRUE(Changes("background-tiled", preview, [&] {
    ChooseInList(main_, placement, 3);
  })) << Debug();
  EXPECT_TRUE(TypeChanges("background-3-across", OnAdvance("Advance7", "#RepeatX"), "3", preview)) << Debug();
  // Two down is where the picture starts.
  TypeNumber(OnAdvance("Advance7", "#RepeatY"), "2");
  {
    int left[3], top[3];
    ColourOf(kLeftMark, left);
    ColourOf(kTopMark, top);
    const Pixels tiles = Read(Capture("tiles"), preview);
    // Across a row clear of the text, and down a column left of it.
    EXPECT_EQ(Runs(tiles, true, tiles.height / 4, left), 3) << "copies across";
    EXPECT_EQ(Runs(tiles, false, tiles.width / 10, top), 2) << "copies down";
  }

  // 3. Image processing, on the Image step: brightness +50 raises the mean luminance.
  ASSERT_TRUE(Step(main_, "@1ImPro", "#Gallery")) << Debug();
  auto meanLuminance = [&](const std::string& shot) {
    const Pixels p = Read(shot, preview);
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) sum += p.Luminance(x, y);
    return p.width ? sum / (p.width * p.height) : 0.0;
  };
  const double plain = meanLuminance(Capture("plain"));
  EXPECT_TRUE(TypeChanges("brightness", OnImageSubPanel("ad9_1", "#BriNo1"), "50", preview)) << Debug();
  const double brighter = meanLuminance(Capture("brighter"));
  EXPECT_GT(brighter, plain + 5) << "mean luminance " << plain << " then " << brighter;

  // The glow, on and yellow: yellow pixels around the text.
  auto yellowBeside = [&](const std::string& shot) {
    const Pixels p = Read(shot, preview);
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const unsigned char* c = p.At(x, y);
        if (!covered[static_cast<size_t>(y) * p.width + x] && c[0] > 180 && c[1] > 180 && c[2] < 100) ++n;
      }
    return n;
  };
  HitRect glowTab = OnImageStep("Operation9", "@1glow");
  EXPECT_TRUE(ClickChanges("glow-panel", glowTab, OnScreen(SubPanel())));
  const int yellowBefore = yellowBeside(Capture("unglowing"));
  HitRect glowOn = OnImageSubPanel("ad9_3", "%on");
  EXPECT_TRUE(Changes("glow-on", preview, [&] { Click(main_, glowOn.centreX(), glowOn.centreY()); })) << Debug();
  EXPECT_TRUE(Changes("glow-yellow", preview, [&] {
    EXPECT_TRUE(PickColour(OnImageSubPanel("ad9_3", "color1"), {"2", "5", "5", "Tab", "2", "5", "5", "Tab", "0", "Return"},
                           kGlowColour))
        << Debug();
  })) << Debug();
  const int yellowAfter = yellowBeside(Capture("glowing"));
  EXPECT_GT(yellowAfter, yellowBefore + 200) << "yellow pixels beside the text: " << yellowBefore << " then "
                                             << yellowAfter;

  // The drop shadow, on and 25 to the right: what it changes beside the text lies right of it.
  HitRect shadowTab = OnImageStep("Operation9", "@1shadow");
  EXPECT_TRUE(ClickChanges("shadow-panel", shadowTab, OnScreen(SubPanel())));
  std::string unshadowedText = Capture("no-drop-shadow");
  HitRect shadowOn = OnImageSubPanel("ad9_4", "%on");
  EXPECT_TRUE(Changes("drop-shadow-on", preview, [&] { Click(main_, shadowOn.centreX(), shadowOn.centreY()); }))
      << Debug();
  EXPECT_TRUE(TypeChanges("drop-shadow-right", OnImageSubPanel("ad9_4", "#offxNo"), "25", preview)) << Debug();
  {
    const Pixels a = Read(unshadowedText, preview), b = Read(Capture("drop-shadow"), preview);
    std::vector<bool> shadowed(covered.size(), false);
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const unsigned char* p = a.At(x, y);
        const int was[3] = {p[0], p[1], p[2]};
        shadowed[static_cast<size_t>(y) * a.width + x] =
            !covered[static_cast<size_t>(y) * a.width + x] && b.Distance(x, y, was) > 30;
      }
    const Centroid shadow = CentroidOf(shadowed, a.width);
    EXPECT_GT(shadow.count, 200u);
    EXPECT_GT(shadow.x, text.x + 5) << "the shadow at x " << shadow.x << ", the text at " << text.x;
  }

  // 5. Timing: the duration field reads frames / rate. 30 frames at 12 show what 25 at 10 show
  // (2.50), not what 30 at 10 show (3.00).
  ASSERT_TRUE(Step(main_, "@1Animat")) << Debug();
  HitRect frames = OnAdvance("Advance6", "#FNSpin"), rate = OnAdvance("Advance6", "#FRSpin");
  HitRect duration = OnScreen(OnAdvance("Advance6", "#DData"));
  TypeNumber(rate, "10");
  EXPECT_TRUE(TypeChanges("timing-25-at-10", frames, "25", duration)) << Debug();
  std::string quarterTo = Capture("timing-2.50");
  EXPECT_TRUE(TypeChanges("timing-30-at-10", frames, "30", duration)) << Debug();
  std::string three = Capture("timing-3.00");
  EXPECT_TRUE(TypeChanges("timing-30-at-12", rate, "12", duration)) << Debug();
  std::string typed = Capture("timing-30-at-12");
  EXPECT_FALSE(Differs(quarterTo, typed, duration)) << "30 frames at 12 a second last 2.50 s";
  EXPECT_TRUE(Differs(three, typed, duration));
}

}  // namespace
}  // namespace journeys
