// Popups: from the real main window the user opens every popup by its trigger (Keep on the five
// library pages, the gallery's category menu and its new-category page, More, View, the help
// menu, Image on the Object step, Strokes on the sketch toon panel, a material on a text
// template, the background picture's open dialog with a picture chosen), looks at it and closes
// it as a user does; the main window stands as before each time. Exit then ends the studio with
// 0 and leaves the settings file whole.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "journey.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// The background picture's corner: no colour of the studio's own faces.
constexpr char kCorner[] = "#D01078";
constexpr char kOpenPicture[] = "Choose a background picture";
// Skinned pages are taller than any tooltip.
constexpr int kPageHeight = 100;
// Pixels that may differ where a popup stood once it is gone: a caret, a button's hover face or
// a tooltip that came or went (a page left unpainted differs by far more).
constexpr int kRepaintSlack = 3000;

// A library page's tab, its Keep button on the step's panel and the item of its gallery applied
// first (a double click), so that there is something to keep.
struct KeepRow {
  const char* tab;
  const char* panel;
  const char* button;
  const char* item;
};
constexpr KeepRow kKeeps[] = {
    {"@1Object", "Operation2", "Collect", "#TP1"}, {"@1Materia", "Operation4", "collect", "#TP1"},
    {"@1Back", "Operation7", "Collect", "#TP1"},   {"@1Light", "Operation8", "Collect", nullptr},
    {"@1Project", "Operation1", "Collect", nullptr},
};

// The Text step's gallery: its face colour, the rows of its category list and their place below
// the category's caption.
constexpr char kGalleryFace[] = "#2B2F36";
constexpr int kListRow = 16, kListGap = 3;

// Sketch toon is the 23rd style of the Effect step's gallery: the fifth of its second screen.
constexpr char kSketchToonSlot[] = "#TP5";

// The keys of `section` in a settings file's text, with their values.
std::vector<std::pair<std::string, std::string>> IniSection(const std::string& text, const std::string& section) {
  std::vector<std::pair<std::string, std::string>> found;
  std::istringstream lines(text);
  bool inSection = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) inSection = line == "[" + section + "]";
    else if (size_t equals = line.find('='); inSection && equals != std::string::npos)
      found.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return found;
}

class PopupsJourney : public Journey {
 protected:
  // The studio up, the tips closed.
  void Begin() {
    main_ = StartShown(&studio_);
    probe_ = (work / "probe.png").string();
    HitRect display = Child("Effect2", "#Display");
    preview_ = {main_.x + display.x, main_.y + display.y, display.width, display.height};
  }

  // Item `slot` of the step's gallery, by a double click: the preview changes.
  void ApplyItem(const std::string& slot) {
    HitRect item = Gallery(slot);
    const std::string before = (work / "unapplied.png").string();
    ASSERT_TRUE(server->Capture(before));
    EXPECT_TRUE(ClickUntil(main_, item.centreX(), item.centreY(),
                           [&] { return server->Capture(probe_) && Differs(before, probe_, preview_); }, 2))
        << Debug(studio_);
    ShotOf(main_, "applied");
  }

  // Text template `slot` of the Text step's category `group` (its row in the category list).
  void OpenTextTemplate(int group, const std::string& slot, const std::string& file) {
    ASSERT_TRUE(Step(main_, "@1Text")) << Debug(studio_);
    HitRect gallery = Child("Effect2", "#Gallery"), opener = Child("TG", "Combox2"), caption = Child("TG", "#Combox1");
    // The list opens below the category's caption, over the first slots; the thumbnails animate,
    // so the list is known by the gap between the first two slots losing the gallery's colour.
    HitRect first = Child("TG", "#TP1"), second = Child("TG", "#TP2");
    HitRect gap{main_.x + gallery.x + first.x + first.width, main_.y + gallery.y + first.y, second.x - first.x - first.width,
                first.height};
    auto listShown = [&] {
      return server->Capture(probe_) && ColourPixels(probe_, gap, kGalleryFace) < gap.width * gap.height / 2;
    };
    EXPECT_TRUE(ClickUntil(main_, gallery.x + opener.centreX(), gallery.y + opener.centreY(), listShown))
        << Debug(studio_);
    ShotOf(main_, "template-categories");
    const int rowY = caption.y + caption.height + kListGap + group * kListRow + kListRow / 2;
    EXPECT_TRUE(ClickUntil(main_, gallery.x + caption.x + caption.width / 3, gallery.y + rowY,
                           [&] { return !listShown(); }))
        << Debug(studio_);
    HitRect at = Child("TG", slot);
    size_t opened = Count(Debug(studio_), file);
    EXPECT_TRUE(ClickUntil(main_, gallery.x + at.centreX(), gallery.y + at.centreY(),
                           [&] { return Count(Debug(studio_), file) > opened; }, 2))
        << Debug(studio_);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe_) && Spread(probe_, preview_) > 0.02; },
                                       testsupport::kWaitBound, "the text in the preview"));
    ShotOf(main_, "text-template");
  }

  // A slot of the gallery on the main window.
  HitRect Gallery(const std::string& slot) {
    HitRect gallery = Child("Effect2", "#Gallery"), at = Child("Gallery", slot);
    return {gallery.x + at.x, gallery.y + at.y, at.width, at.height};
  }

  // The screen before a popup opens, the pointer out of the way (its hover faces and tips gone).
  void RememberScreen() {
    server->Xdotool({"mousemove", "0", "0"});
    before_ = (work / "before.png").string();
    EXPECT_TRUE(CaptureStill(before_, Screen()));
  }

  // Clicks `at` on the main window until an untitled window of at least that height shows; where it is.
  testsupport::WindowEvent OpenUntitled(const HitRect& at, int minHeight, const std::string& what, int clicks = 1) {
    RememberScreen();
    from_ = windows->size();
    auto shown = [&] {
      std::vector<testsupport::WindowEvent> events = windows->Events();
      for (size_t i = from_; i < events.size(); ++i)
        if (events[i].event == "shown" && events[i].title.empty() && events[i].height >= minHeight) return true;
      return false;
    };
    EXPECT_TRUE(ClickUntil(main_, at.centreX(), at.centreY(), shown, clicks)) << what << "\n" << Debug(studio_);
    testsupport::WindowEvent popup = WaitUntitled(from_, 0, minHeight, what);
    ShotOf(popup, what);
    shown_ = what;
    return popup;
  }

  // Clicks the child `name` of a page's skin until the page is gone, then checks the studio.
  void CloseByChild(const testsupport::WindowEvent& page, const std::string& skin, const std::string& name) {
    HitRect at = Child(skin, name);
    EXPECT_TRUE(ClickUntil(page, at.centreX(), at.centreY(), [&] { return Closed(page, from_); }))
        << skin << "." << name << "\n" << Debug(studio_);
    StandsAsBefore(page);
  }

  // Escape to the window titled `title` (a menu's loop takes keys from any window) until `popup` is gone.
  void CloseByEscape(const testsupport::WindowEvent& popup, const std::string& title = kStudioTitle) {
    EXPECT_TRUE(KeysUntil(title, "Escape", [&] { return Closed(popup, from_); })) << title << "\n" << Debug(studio_);
    StandsAsBefore(popup);
  }

  // The studio is fine once a popup is gone: no sanitizer report, the main window shown, and
  // repainted where the popup stood as it was before the popup opened.
  void StandsAsBefore(const testsupport::WindowEvent& popup) {
    std::string debug = Debug(studio_);
    EXPECT_EQ(debug.find("Sanitizer"), std::string::npos) << debug;
    EXPECT_EQ(debug.find("runtime error"), std::string::npos) << debug;
    EXPECT_FALSE(windows->Current(kStudioTitle).event.empty()) << "the main window is gone";
    server->Xdotool({"mousemove", "0", "0"});
    HitRect stood{popup.x, popup.y, popup.width, popup.height};
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return server->Capture(probe_) && PixelsDiffering(before_, probe_, stood) <= kRepaintSlack; },
        testsupport::kWaitBound, "the main window repainted where the popup stood"))
        << PixelsDiffering(before_, probe_, stood) << " pixels differ where " << shown_ << " stood";
    ShotOf(main_, shown_ + "-closed");
  }

  static int PixelsDiffering(const std::string& a, const std::string& b, const HitRect& area) {
    std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.x) +
                       "+" + std::to_string(area.y);
    int code = -1;
    // compare writes its measure to standard error.
    std::string counted = Tool({"/bin/sh", "-c", "/usr/bin/compare -metric AE -extract \"$0\" \"$1\" \"$2\" null: 2>&1",
                                crop, a, b},
                               &code);
    return code == 2 || counted.empty() ? -1 : std::atoi(counted.c_str());
  }

  HitRect Screen() const { return {0, 0, 1024, 768}; }

  // Exit (`changedKeys` answer the question about a changed project): the studio ends with 0 and
  // its settings file holds the panels' states and the folders, written whole.
  void ExitKeepsTheSettings(const std::vector<std::string>& changedKeys = {}) {
    EXPECT_EQ(ExitConfirmed(main_, studio_, changedKeys), 0);
    const std::string debug = Debug(studio_);
    EXPECT_EQ(debug.find("Sanitizer"), std::string::npos) << debug;
    EXPECT_EQ(debug.find("runtime error"), std::string::npos) << debug;
    const std::string ini = ReadAll(app.path() / "q7l2.ini");
    auto pages = IniSection(ini, "PageDown");
    for (int page = 1; page <= 8; ++page) {
      const std::string key = "Ad" + std::to_string(page);
      auto found = std::find_if(pages.begin(), pages.end(), [&](const auto& kv) { return kv.first == key; });
      ASSERT_NE(found, pages.end()) << key << "\n" << ini;
      EXPECT_TRUE(found->second == "0" || found->second == "1" || found->second == "255") << key << "\n" << ini;
    }
    auto paths = IniSection(ini, "SavePath");
    for (const char* key : {"Path", "Model", "Project"})
      EXPECT_TRUE(std::any_of(paths.begin(), paths.end(),
                              [&](const auto& kv) { return kv.first == key && !kv.second.empty(); }))
          << key << "\n" << ini;
    // Each write replaces the file whole through a temporary beside it: none may stay.
    for (const fs::directory_entry& entry : fs::directory_iterator(app.path())) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "q7l2.ini" || name.find("q7l2.ini") == std::string::npos) << name << " left behind";
    }
  }

  size_t studio_ = 0, from_ = 0;
  testsupport::WindowEvent main_;
  HitRect preview_;
  std::string probe_, before_, shown_;
};

TEST_F(PopupsJourney, KeepOnEachLibraryPageTheCategoryMenuMoreViewAndHelpThenExit) {
  Begin();
  for (const KeepRow& row : kKeeps) {
    SCOPED_TRACE(row.tab);
    ASSERT_TRUE(Step(main_, row.tab)) << Debug(studio_);
    if (row.item) ApplyItem(row.item);
    testsupport::WindowEvent page =
        OpenUntitled(OnPanel(row.panel, row.button), kPageHeight, std::string("keep-") + (row.tab + 2));
    CloseByChild(page, "PRO_POP4", "cancel");
  }

  // The gallery's category menu (on the Light page), and its first item's page.
  testsupport::WindowEvent menu = OpenUntitled(Gallery("edit"), kMenuHeight, "category-menu");
  const size_t menuFrom = from_;
  size_t pageFrom = windows->size();
  TypeInto(kStudioTitle, {"Down", "Return"});
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Closed(menu, menuFrom); }, testsupport::kWaitBound,
                                     "the category menu closed by its choice"));
  testsupport::WindowEvent newCategory = WaitUntitled(pageFrom, 0, kPageHeight, "the new category page");
  ShotOf(newCategory, "new-category");
  shown_ = "new-category";
  from_ = pageFrom;
  CloseByChild(newCategory, "NewCate", "cancel");

  testsupport::WindowEvent custom = OpenUntitled(Child("Effect2", "more"), kPageHeight, "custom-size");
  CloseByChild(custom, "custom", "cancel");
  // The View page closes by a click on its picture.
  testsupport::WindowEvent view = OpenUntitled(Child("Effect2", "view"), kPageHeight, "view");
  CloseByChild(view, "view", "#Display");
  testsupport::WindowEvent help = OpenUntitled(Child("Effect2", "Help"), kMenuHeight, "help-menu");
  CloseByEscape(help);

  // The items applied changed the project: its question is answered No.
  ExitKeepsTheSettings({"Tab", "Return"});
}

TEST_F(PopupsJourney, ImageSketchSetMaterialPartAndBackgroundPictureThenExit) {
  // Wave, the first template of the Motion category: its material asks for the part it goes on.
  Begin();
  OpenTextTemplate(2, "#TP1", "text_wave.scx");
  ASSERT_TRUE(Step(main_, "@1Materia")) << Debug(studio_);
  testsupport::WindowEvent part = OpenUntitled(Gallery("#TP1"), kPageHeight, "material-part", 2);
  CloseByChild(part, "mat_pop2", "cancel");

  ASSERT_TRUE(Step(main_, "@1Object")) << Debug(studio_);
  testsupport::WindowEvent image = OpenUntitled(OnPanel("Operation2", "ImpImg"), kPageHeight, "image-object");
  CloseByChild(image, "Frame/obj_image", "cancel");

  // The background picture's open dialog previews the picture chosen in its list.
  const fs::path pictures = work / "pictures";
  fs::create_directories(pictures);
  int code = -1;
  Tool({"/usr/bin/convert", "-size", "48x32", "gradient:#30c060-#2040a0", "-fill", kCorner, "-draw",
        "rectangle 0,0 11,11", "BMP3:" + (pictures / "tile.bmp").string()},
       &code);
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(Step(main_, "@1Back")) << Debug(studio_);
  RememberScreen();
  from_ = windows->size();
  HitRect open = OnPanel("Operation7", "IPImage");
  EXPECT_TRUE(ClickUntil(main_, open.centreX(), open.centreY(), [&] {
    return !windows->Current(kOpenPicture).event.empty();
  })) << Debug(studio_);
  testsupport::WindowEvent dialog = WaitPainted(kOpenPicture, from_);
  TypeInto(kOpenPicture, {"Tab"});
  TypeInto(kOpenPicture, {"Return"}, pictures.string() + "/");
  TypeInto(kOpenPicture, {"shift+Tab", "End"});
  const std::string shown = (work / "dialog.png").string();
  HitRect box{dialog.x, dialog.y, dialog.width, dialog.height};
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return server->Capture(shown) && ColourPixels(shown, box, kCorner) >= 16; }, testsupport::kWaitBound,
      "the picture's preview in the open dialog"));
  ShotOf(dialog, "background-picture-dialog");
  shown_ = "background-picture-dialog";
  CloseByEscape(dialog, kOpenPicture);

  // Sketch toon from the second screen of the Effect step's gallery; Strokes on its panel.
  ASSERT_TRUE(Step(main_, "@1Effect")) << Debug(studio_);
  HitRect down = Gallery("DownBut"), toon = Gallery(kSketchToonSlot);
  std::string firstScreen = (work / "styles.png").string();
  ASSERT_TRUE(server->Capture(firstScreen));
  HitRect slotOnScreen{main_.x + toon.x, main_.y + toon.y, toon.width, toon.height};
  EXPECT_TRUE(ClickUntil(main_, down.centreX(), down.centreY(),
                         [&] { return server->Capture(probe_) && Differs(firstScreen, probe_, slotOnScreen); }));
  const std::string styled = (work / "styled.png").string();
  ASSERT_TRUE(server->Capture(styled));
  EXPECT_TRUE(ClickUntil(main_, toon.centreX(), toon.centreY(),
                         [&] { return server->Capture(probe_) && Differs(styled, probe_, preview_); }, 2))
      << Debug(studio_);
  ShotOf(main_, "sketch-toon");
  HitRect place = OnPanel("Advance5", "#MainD", kOperationHeight), strokes = Child("EffectPage/22-Sketch", "TexComBut");
  HitRect button{place.x + strokes.x, place.y + strokes.y, strokes.width, strokes.height};
  testsupport::WindowEvent sets = OpenUntitled(button, kPageHeight, "sketch-set");
  CloseByChild(sets, "Eff_S", "cancel");

  // The style changed the project: its question is answered No.
  ExitKeepsTheSettings({"Tab", "Return"});
}

}  // namespace
}  // namespace journeys
