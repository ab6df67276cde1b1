// Text: the user types a text on the Text step, applies it, picks bevel profile 5 ("Step") and
// another face in the font dialog, sets a custom size of 400 x 300, saves the picture as a PNG
// and opens the View page. The preview follows each step; the PNG is 400 x 300, not flat, and
// is the picture the View page shows at 1:1.
#include <filesystem>
#include <string>

#include "journey.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

constexpr int kWidth = 400, kHeight = 300;

class TextJourney : public Journey {
 protected:
  // A rectangle of window `where` on the screen.
  static HitRect Within(const testsupport::WindowEvent& where, const HitRect& area) {
    return {where.x + area.x, where.y + area.y, area.width, area.height};
  }
  // Clicks a text field of a page until it shows the caret (the first click on a page may come
  // before the pointer is known in it), then replaces its text.
  void TypeInto(const testsupport::WindowEvent& where, const HitRect& field, const std::string& text) {
    std::string before = (work / "field.png").string(), now = (work / "field-now.png").string();
    ASSERT_TRUE(server->Capture(before));
    FocusAt(where, field.centreX(), field.centreY());
    EXPECT_TRUE(ClickUntil(where, field.centreX(), field.centreY(), [&] {
      return server->Capture(now) && Differs(before, now, Within(where, field));
    }));
    server->Xdotool({"key", "ctrl+a", "BackSpace"});
    server->Xdotool({"type", "--delay", "40", text});
  }
  // The rectangle of `picture` that differs from its corner colour (ImageMagick's trim box) inside `area`.
  static HitRect Content(const std::string& picture, const HitRect& area) {
    std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) +
                       "+" + std::to_string(area.y);
    int code = -1;
    std::string box = Tool({"/usr/bin/convert", picture, "-crop", crop, "+repage", "-fuzz", "1%", "-format", "%@",
                            "info:"},
                           &code);
    HitRect found;
    if (code != 0 || std::sscanf(box.c_str(), "%dx%d+%d+%d", &found.width, &found.height, &found.x, &found.y) != 4)
      return {};
    found.x += area.x;
    found.y += area.y;
    return found;
  }
};

TEST_F(TextJourney, TextWithFaceAndCustomSizeSavesThePngTheViewPageShows) {
  size_t studio = 0;
  testsupport::WindowEvent main = StartShown(&studio);
  HitRect oper = Child("Effect2", "#Oper");
  HitRect preview = Child("Effect2", "#Display");
  HitRect onScreen{main.x + preview.x, main.y + preview.y, preview.width, preview.height};
  std::string probe = (work / "probe.png").string();
  auto previewSpread = [&] { return server->Capture(probe) ? Spread(probe, onScreen) : -1; };
  std::string before = probe + ".before.png";
  auto previewChanged = [&] { return server->Capture(probe) && Differs(before, probe, onScreen); };

  // The Text step (its Advance panel opens with it in a fresh settings file).
  HitRect tab = Child("Effect2", "@1Text");
  EXPECT_TRUE(ClickUntil(main, tab.centreX(), tab.centreY(),
                         [&] { return Count(Debug(studio), "advance panel of step 3 opened") > 0; }))
      << Debug(studio);
  // The text step's panel sits one pixel above the step place.
  int top = oper.y - 1;
  HitRect input = Child("Operation3", "#TextIn");
  HitRect inputOnScreen{main.x + oper.x + input.x, main.y + top + input.y, input.width, input.height};
  // Typed again until the text shows in the field (the first click may come before the pointer is known).
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        Focus(kStudioTitle);
        Click(main, oper.x + input.centreX(), top + input.centreY());
        server->Xdotool({"key", "ctrl+a", "BackSpace"});
        server->Xdotool({"type", "--delay", "40", "Lumora"});
        return server->Capture(probe) && Spread(probe, inputOnScreen) > 0.05;
      },
      testsupport::kWaitBound, "the typed text in the text field"));
  HitRect apply = Child("Operation3", "apply");
  EXPECT_TRUE(ClickUntil(main, oper.x + apply.centreX(), top + apply.centreY(),
                         [&] { return previewSpread() > 0.02; }))
      << Debug(studio);
  ShotOf(main, "text-applied");

  // Bevel profile 5 on the Advance panel below the step's panel changes the picture.
  HitRect profile = Child("Advance3", "@1Type5");
  int advanceTop = top + kOperationHeight;
  ASSERT_TRUE(server->Capture(before));
  EXPECT_TRUE(ClickUntil(main, oper.x + profile.centreX(), advanceTop + profile.centreY(), previewChanged))
      << Debug(studio);
  ShotOf(main, "bevel-profile-5");
  EXPECT_GT(previewSpread(), 0.02);

  // Another face: the second entry of the font dialog's face list (the text's face, not installed
  // here, selects none), then OK.
  ASSERT_TRUE(server->Capture(before));
  HitRect fontButton = Child("Operation3", "font1");
  size_t from = windows->size();
  EXPECT_TRUE(ClickUntil(main, oper.x + fontButton.centreX(), top + fontButton.centreY(),
                         [&] { return !windows->Current("Font").event.empty(); }));
  testsupport::WindowEvent font = WaitPainted("Font", from);
  // The second entry of the face list (template 1543: 7,17 in dialog units, 14,48 pixels into
  // the window, 13 pixels a row).
  HitRect faces{14, 48, 165, 150};
  std::string list = probe + ".faces.png";
  ASSERT_TRUE(server->Capture(list));
  EXPECT_TRUE(ClickUntil(font, faces.x + 40, faces.y + 6 + 13 + 6, [&] {
    return server->Capture(probe) && Differs(list, probe, Within(font, faces));
  }));
  ShotOf(font, "font-chosen");
  KeysUntil("Font", "Return", [&] { return windows->Current("Font").event.empty(); });
  const std::string chosen = "[font, unanswered] Font: ";
  EXPECT_TRUE(WaitForDebug(chosen, 0, studio));
  std::string debug = Debug(studio);
  size_t faceAt = debug.find(chosen);
  std::string face;
  if (faceAt != std::string::npos) {
    faceAt += chosen.size();
    face = debug.substr(faceAt, debug.find(" -> ", faceAt) - faceAt);
  }
  EXPECT_FALSE(face.empty()) << debug;
  EXPECT_NE(face, "Times New Roman") << "the default face";
  EXPECT_TRUE(testsupport::WaitUntil(previewChanged, testsupport::kWaitBound, "the preview in the new face"));
  ShotOf(main, "face-chosen");

  // The custom size: More opens the page; Keep ratio freed, 400 x 300 typed, OK.
  ASSERT_TRUE(server->Capture(before));
  HitRect more = Child("Effect2", "more");
  from = windows->size();
  Click(main, more.centreX(), more.centreY());
  testsupport::WindowEvent sizePage = WaitUntitled(from, 0, 101, "the custom size page");
  HitRect keep = Child("custom", "%cons"), link = Child("custom", "#Connect"), ok = Child("custom", "ok");
  std::string linked = probe + ".linked.png";
  ASSERT_TRUE(server->Capture(linked));
  EXPECT_TRUE(ClickUntil(sizePage, keep.centreX(), keep.centreY(), [&] {
    return server->Capture(probe) && Differs(linked, probe, Within(sizePage, link));
  }));
  TypeInto(sizePage, Child("custom", "#width"), std::to_string(kWidth));
  TypeInto(sizePage, Child("custom", "#height"), std::to_string(kHeight));
  ShotOf(sizePage, "custom-size-typed");
  EXPECT_TRUE(ClickUntil(sizePage, ok.centreX(), ok.centreY(), [&] { return Closed(sizePage, from); }));
  EXPECT_TRUE(testsupport::WaitUntil(previewChanged, testsupport::kWaitBound, "the preview at the custom size"));
  ShotOf(main, "custom-size");

  // Save with a name ending in .png writes a PNG, here in the folder the dialog opens on: the
  // program folder in a fresh settings file.
  const std::string pngName = "Lumora text.png";
  std::string png = (app.path() / pngName).string();
  HitRect save = Child("Effect2", "Save");
  from = windows->size();
  Click(main, save.centreX(), save.centreY());
  testsupport::WindowEvent saveDialog = WaitPainted("Save the picture", from);
  // The platform's file dialog: its name field (60,114 155x12 in dialog units) in window pixels.
  // Typed again until the name shows there (keys sent before the click is handled reach the list).
  HitRect name = Within(saveDialog, {93, 194, 230, 15});
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        Focus("Save the picture");
        Click(saveDialog, name.centreX() - saveDialog.x, name.centreY() - saveDialog.y);
        server->Xdotool({"key", "ctrl+a", "BackSpace"});
        server->Xdotool({"type", "--delay", "40", pngName});
        return server->Capture(probe) && Spread(probe, name) > 0.05;
      },
      testsupport::kWaitBound, "the typed name in the file name field"));
  ShotOf(saveDialog, "png-named");
  KeysUntil("Save the picture", "Return", [&] { return windows->Current("Save the picture").event.empty(); });
  EXPECT_TRUE(WaitForDebug("Save the picture: " + png + " -> 1", 0, studio)) << Debug(studio);
  EXPECT_TRUE(WaitWritten(png, "the PNG written"));
  EXPECT_EQ(Tool({"/usr/bin/identify", "-format", "%m %wx%h", png}), "PNG 400x300");
  EXPECT_GT(Spread(png, {0, 0, kWidth, kHeight}), 0.0);

  // The View page shows the output at 1:1: the very picture the PNG holds.
  HitRect view = Child("Effect2", "view");
  from = windows->size();
  Click(main, view.centreX(), view.centreY());
  testsupport::WindowEvent viewPage = WaitUntitled(from, 0, 101, "the View page");
  HitRect display = Child("view", "#Display");
  // The page's frame lies around the area: a few pixels inside it the page is one colour.
  const HitRect inside{display.x + 8, display.y + 8, display.width - 16, display.height - 16};
  // The page may paint its frame well before the picture on a loaded machine.
  const std::string screen = (work / "view-screen.png").string();
  std::string shown;
  HitRect picture;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        if (!CaptureStill(screen, Within(viewPage, display))) return false;
        shown = Keep(screen, viewPage, "view-page");
        picture = Content(shown, inside);
        return picture.width == kWidth && picture.height == kHeight;
      },
      testsupport::kWaitBound, "the picture on the View page"));
  EXPECT_EQ(picture.width, kWidth);
  EXPECT_EQ(picture.height, kHeight);
  std::string crop = std::to_string(picture.width) + "x" + std::to_string(picture.height) + "+" +
                     std::to_string(picture.x) + "+" + std::to_string(picture.y);
  std::string cut = (work / "view-picture.png").string();
  Tool({"/usr/bin/convert", shown, "-crop", crop, "+repage", cut});
  int code = -1;
  // compare writes its measure to standard error.
  std::string differing = Tool({"/bin/sh", "-c", "/usr/bin/compare -metric AE -fuzz 3% \"$0\" \"$1\" \"$2\" 2>&1", png,
                                cut, (work / "difference.png").string()},
                               &code);
  EXPECT_NE(code, 2) << differing;
  EXPECT_LE(std::atof(differing.c_str()), 0.005 * kWidth * kHeight) << differing;
  server->Xdotool({"key", "Escape"});
}

}  // namespace
}  // namespace journeys
