// Look: on a model of the Object step the user applies a material by a double click, turns
// light 2 on in a colour of the colour dialog, drags an effect style onto the preview and sets
// a tiled background picture chosen in the open dialog (which previews it); the preview changes
// at each step and the still image exported at the end differs from the one exported before,
// its corner being the background picture's corner.
#include <filesystem>
#include <string>

#include "journey.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// The background picture's corner: no colour of the example scene.
constexpr char kCorner[] = "#D01078";

class LookJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    main_ = {};
  }
  HitRect Preview() {
    HitRect preview = Child("Effect2", "#Display");
    return {main_.x + preview.x, main_.y + preview.y, preview.width, preview.height};
  }
  // Runs `act` once and waits until the preview differs from what it showed before.
  bool ChangesPreview(const std::string& step, const std::function<void()>& act) {
    std::string before = (work / (step + ".before.png")).string(), probe = (work / "probe.png").string();
    if (!server->Capture(before)) return false;
    act();
    bool changed = testsupport::WaitUntil(
        [&] { return server->Capture(probe) && Differs(before, probe, Preview()); }, testsupport::kWaitBound,
        "the preview to change by " + step);
    ShotOf(main_, step);
    return changed;
  }
  // Clicks `at` once and waits for the box titled `title` it opens.
  testsupport::WindowEvent Opens(const HitRect& at, const std::string& title) {
    return Journey::Opens(main_, at.centreX(), at.centreY(), title);
  }
  // The Export step: BMP panel, Export, the save dialog given `path`; true once the file is whole.
  bool Export(const std::string& path) {
    HitRect bmp = OnPanel("Op10", "@1BMP", 0, "#Gallery");
    Click(main_, bmp.centreX(), bmp.centreY());
    // The BMP panel may be the one shown already: its picture once still.
    EXPECT_TRUE(CaptureStill((work / "bmp-panel.png").string(), OnScreen(main_, ExportOptionsPlace())));
    ExportAs(main_, "output-bmp", "Export a BMP picture", path);
    return WaitWritten(path, "the export " + path);
  }
  std::string Debug() const { return Journey::Debug(0); }

  testsupport::WindowEvent main_;
};

TEST_F(LookJourney, MaterialEffectLightAndBackgroundChangeThePreviewAndTheExport) {
  std::string picture = (work / "tile.bmp").string();
  int code = -1;
  Tool({"/usr/bin/convert", "-size", "24x16", "gradient:#30c060-#2040a0", "-fill", kCorner, "-draw",
        "rectangle 0,0 5,5", "BMP3:" + picture},
       &code);
  ASSERT_EQ(code, 0);

  main_ = StartShown();
  HitRect gallery = Child("Effect2", "#Gallery");
  auto item = [&](const std::string& name) {
    HitRect slot = Child("Gallery", name);
    return HitRect{gallery.x + slot.x, gallery.y + slot.y, slot.width, slot.height};
  };
  // The start scene: the first model of the Object step's gallery (the example projects'
  // styles take no material). The first clicks may come before the pointer is known.
  ASSERT_TRUE(Step(main_, "@1Object")) << Debug();
  HitRect model = item("#TP1");
  std::string empty = (work / "empty.png").string(), probe = (work / "probe.png").string();
  ASSERT_TRUE(server->Capture(empty));
  EXPECT_TRUE(ClickUntil(main_, model.centreX(), model.centreY(), [&] {
    return server->Capture(probe) && Differs(empty, probe, Preview());
  }, 2)) << Debug();
  ShotOf(main_, "start-scene");

  std::string first = (work / "first.png").string(), last = (work / "last.png").string();
  ASSERT_TRUE(Step(main_, "@1Export")) << Debug();
  ASSERT_TRUE(Export(first)) << Debug();

  // A material of the Material step's gallery, by a double click.
  ASSERT_TRUE(Step(main_, "@1Materia")) << Debug();
  HitRect material = item("#TP2");
  EXPECT_TRUE(ChangesPreview("material", [&] { Click(main_, material.centreX(), material.centreY(), 2); }))
      << Debug();

  // Light 2 on, in a colour typed into the colour dialog. Its button selects it and turns it on
  // when off (this model's lights 1 to 3 start on, so a click on its "On" switch would turn it
  // off); its swatch opens the dialog.
  ASSERT_TRUE(Step(main_, "@1Light")) << Debug();
  HitRect light2 = OnPanel("Advance8", "@1light2", kOperationHeight),
          colour2 = OnPanel("Advance8", "#color2", kOperationHeight);
  EXPECT_TRUE(ChangesPreview("light-2", [&] {
    Click(main_, light2.centreX(), light2.centreY());
    size_t from = windows->size();
    testsupport::WindowEvent colours = Opens(colour2, "Colour");
    ASSERT_FALSE(colours.event.empty()) << Debug();
    Shot("colour-dialog");
    TypeInto(colours.title, {"2", "5", "5", "Tab", "6", "0", "Tab", "0", "Return"});
    EXPECT_TRUE(WaitGone(colours.title, from));
  })) << Debug();
  EXPECT_TRUE(WaitForDebug("Colour: #003CFF -> 1")) << Debug();  // red 255, green 60, blue 0

  // An effect style of the Effect step's gallery, dragged onto the preview.
  ASSERT_TRUE(Step(main_, "@1Effect")) << Debug();
  HitRect style = item("#TP2"), preview = Child("Effect2", "#Display");
  EXPECT_TRUE(ChangesPreview("effect-dropped", [&] {
    int x = main_.x + style.centreX(), y = main_.y + style.centreY();
    int tx = main_.x + preview.centreX(), ty = main_.y + preview.centreY();
    server->Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    server->Xdotool({"mousedown", "1"});
    for (int i = 1; i <= 8; ++i)
      server->Xdotool({"mousemove", std::to_string(x + (tx - x) * i / 8), std::to_string(y + (ty - y) * i / 8)});
    server->Xdotool({"mouseup", "1"});
  })) << Debug();

  // A background picture from the open dialog, which previews it, tiled.
  ASSERT_TRUE(Step(main_, "@1Back")) << Debug();
  HitRect open = OnPanel("Operation7", "IPImage");
  EXPECT_TRUE(ChangesPreview("background-picture", [&] {
    size_t from = windows->size();
    testsupport::WindowEvent dialog = Opens(open, "Choose a background picture");
    if (dialog.event.empty()) return;
    TypeInto(dialog.title, {"Tab"});
    TypeInto(dialog.title, {"Return"}, work.str() + "/");
    TypeInto(dialog.title, {"shift+Tab", "End"});
    // The dialog previews the chosen picture: its corner colour shows in the dialog.
    std::string shown = (work / "dialog.png").string();
    HitRect box{dialog.x, dialog.y, dialog.width, dialog.height};
    auto cornerPixels = [&] { return server->Capture(shown) ? ColourPixels(shown, box, kCorner) : -1; };
    EXPECT_TRUE(testsupport::WaitUntil([&] { return cornerPixels() >= 16; }, testsupport::kWaitBound,
                                       "the picture's preview in the open dialog"));
    ShotOf(dialog, "open-dialog");
    TypeInto(dialog.title, {"Return"});
    WaitGone(dialog.title, from);
  })) << Debug();
  HitRect pictureMode = OnPanel("Advance7", "@2tile", kOperationHeight),
          placement = OnPanel("Advance7", "#Combo", kOperationHeight);
  Click(main_, pictureMode.centreX(), pictureMode.centreY());
  EXPECT_TRUE(ChangesPreview("background-tiled", [&] {
    ChooseInList(main_, placement, 3);
  })) << Debug();

  ASSERT_TRUE(Step(main_, "@1Export")) << Debug();
  ASSERT_TRUE(Export(last)) << Debug();
  // PNG for a .png name; the picture differs from the first (their sizes may differ too).
  EXPECT_EQ(Tool({"/usr/bin/identify", "-format", "%m", last}), "PNG");
  std::string firstPixels = Tool({"/usr/bin/identify", "-format", "%w %h %#", first});
  std::string lastPixels = Tool({"/usr/bin/identify", "-format", "%w %h %#", last});
  EXPECT_FALSE(firstPixels.empty());
  EXPECT_NE(firstPixels, lastPixels) << "the look changed nothing in the export";
  auto corner = [&](const std::string& file) {
    std::string text = Tool({"/usr/bin/convert", file + "[1x1+0+0]", "-depth", "8", "txt:"});
    size_t pixel = text.find("0,0:");
    size_t hash = pixel == std::string::npos ? pixel : text.find('#', pixel);
    return hash == std::string::npos ? text : text.substr(hash, 7);
  };
  EXPECT_EQ(corner(picture), kCorner);
  EXPECT_EQ(corner(last), corner(picture));
}

}  // namespace
}  // namespace journeys
