// Text: the user types a text on the Text step, applies it and picks bevel profile 5 ("Step");
// the preview shows the text and changes with the profile.
#include <string>

#include "journey.h"

namespace journeys {
namespace {

class TextJourney : public Journey {};

TEST_F(TextJourney, TypedTextShowsInThePreviewAndTakesBevelProfileFive) {
  size_t studio = Start();
  WaitPainted(kStudioTitle);
  CloseTips();
  testsupport::WindowEvent main = WaitPainted(kStudioTitle);
  HitRect oper = Child("Effect2", "#Oper");
  HitRect preview = Child("Effect2", "#Display");
  HitRect onScreen{main.x + preview.x, main.y + preview.y, preview.width, preview.height};
  std::string probe = (work / "probe.png").string();
  auto previewSpread = [&] { return server->Capture(probe) ? Spread(probe, onScreen) : -1; };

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
  int advanceTop = top + 36;  // the panel's height (Operation3: 420 x 36)
  std::string before = probe + ".before.png";
  ASSERT_TRUE(server->Capture(before));
  EXPECT_TRUE(ClickUntil(main, oper.x + profile.centreX(), advanceTop + profile.centreY(), [&] {
    return server->Capture(probe) && Differs(before, probe, onScreen);
  })) << Debug(studio);
  ShotOf(main, "bevel-profile-5");
  EXPECT_GT(previewSpread(), 0.02);
}

}  // namespace
}  // namespace journeys
