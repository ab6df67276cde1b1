// Files: the user applies a model of the Object step's gallery by a double click, moves it in X
// on the step's Advance panel and saves the project; Undo and Redo of the move show in the
// preview, in the X field and in the projects saved after them. The project opened again saves
// the same file; a truncated copy of it is refused with the studio's message and changes
// nothing. Deleting a user category keeps an item file another category still names.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "journey.h"
#include "platform/modules.h"
#include "platform/resources.h"
#include "records/image_desc.h"
#include "records/project_image.h"
#include "resources/string_ids.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

// An edit box's text caret: a line of one pixel the height of the text.
constexpr int kCaretPixels = 16;
// The rows of the gallery's category list and of a menu are about this high.
constexpr int kCategoryRow = 16;

// Where the record's bytes of two project files differ: one line per run of differing bytes,
// with the record offsets it spans; empty when the files are equal.
std::string Differences(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  auto differs = [&](size_t record) {
    size_t at = ProjectImageOffset(record);
    return (record < kProjectGapBegin || record >= kProjectGapEnd) && at < a.size() && a[at] != b[at];
  };
  std::string found;
  for (size_t record = 0; record < sizeof(ImageDesc); ++record) {
    if (!differs(record)) continue;
    size_t end = record;
    while (end + 1 < sizeof(ImageDesc) && differs(end + 1)) ++end;
    found += "record bytes " + std::to_string(record) + ".." + std::to_string(end) + "\n";
    record = end;
  }
  return found;
}

// The object's X position a project file holds.
float ProjectX(const std::string& project) {
  float x = 0;
  const size_t at = ProjectImageOffset(offsetof(ImageDesc, oAnmDesc) + offsetof(AnmDesc, fPosition));
  if (project.size() >= at + sizeof x) std::memcpy(&x, project.data() + at, sizeof x);
  return x;
}

class FilesJourney : public Journey {
 protected:
  void Begin() {
    main_ = StartShown();
    HitRect preview = Child("Effect2", "#Display");
    preview_ = {main_.x + preview.x, main_.y + preview.y, preview.width, preview.height};
  }

  // A text of the studio's string table.
  std::string Text(int id) {
    HMODULE library = LoadLibrary((app.path() / "Q7LStudioRes.so").c_str());
    char text[512] = "";
    if (library) {
      LoadString(library, static_cast<UINT>(id), text, sizeof text);
      FreeLibrary(library);
    }
    EXPECT_NE(text[0], '\0') << "text " << id;
    return text;
  }

  // A child of the gallery browser, on the main window.
  HitRect InGallery(const std::string& name) {
    HitRect gallery = Child("Effect2", "#Gallery"), child = Child("Gallery", name);
    return {gallery.x + child.x, gallery.y + child.y, child.width, child.height};
  }

  HitRect OnScreen(const HitRect& inMain) const {
    return {main_.x + inMain.x, main_.y + inMain.y, inMain.width, inMain.height};
  }

  // Opens the step of tab `tab` unless it is the one shown.
  bool Step(const std::string& tab) {
    if (tab == step_) return true;
    bool shown = Journey::Step(main_, tab);
    if (shown) step_ = tab;
    return shown;
  }

  // Pixels of `area` a new screenshot shows otherwise than `like`; -1 when it cannot tell.
  int PixelsOtherThan(const std::string& like, const HitRect& area) {
    std::string probe = (work / "probe.png").string();
    if (!server->Capture(probe)) return -1;
    std::string crop = std::to_string(area.width) + "x" + std::to_string(area.height) + "+" +
                       std::to_string(area.x) + "+" + std::to_string(area.y);
    // The pixels of the difference picture above the threshold, counted.
    int code = -1;
    std::string count = Tool({"/usr/bin/convert", like, probe, "-crop", crop, "+repage", "-compose", "difference",
                              "-composite", "-threshold", "10%", "-format", "%[fx:round(mean*w*h)]", "info:"},
                             &code);
    return code == 0 && !count.empty() ? std::atoi(count.c_str()) : -1;
  }
  // Whether the field `area` shows what it showed in `like`, but for the text caret an edit box
  // with the focus blinks.
  bool FieldShows(const std::string& like, const HitRect& area) {
    int other = PixelsOtherThan(like, area);
    return other >= 0 && other <= kCaretPixels;
  }

  // The Object step's X field, on the screen.
  HitRect XField() { return OnScreen(OnPanel("Advance2", "#XTrans", kOperationHeight)); }

  // Saves the project by the Project step's Export, of the first type (.vpj); its bytes once whole.
  std::string ExportProject(const std::string& name, fs::path* saved = nullptr) {
    EXPECT_TRUE(Step("@1Project")) << Debug();
    std::string dialog = OpenDialog(main_, OnPanel("Advance1", "Export", kOperationHeight), kSaveProject);
    fs::path target = AnswerFileDialog(dialog, kSaveProject, name);
    std::string bytes;
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] { return (bytes = FileBytes(target.string())).size() == static_cast<size_t>(kProjectFileSize); },
        testsupport::kWaitBound, "the saved project " + target.string()))
        << Debug();
    if (saved) *saved = target;
    return bytes;
  }

  // Opens a project by the Project step's Import; the path the dialog answered.
  fs::path ImportProject(const std::string& name) {
    EXPECT_TRUE(Step("@1Project")) << Debug();
    std::string dialog = OpenDialog(main_, OnPanel("Advance1", "Import", kOperationHeight), kImportProject);
    return AnswerFileDialog(dialog, kImportProject, name);
  }

  // Clicks a main window button until the studio says `said` once more.
  void Press(const std::string& button, const std::string& said) {
    EXPECT_TRUE(ClickUntilSaid(main_, Child("Effect2", button), said)) << button << "\n" << Debug();
  }

  std::string Debug() const { return Journey::Debug(0); }

  testsupport::WindowEvent main_;
  HitRect preview_;
  std::string step_;
};

TEST_F(FilesJourney, AMoveUndoneAndRedoneSavesAndReopensAndATruncatedProjectChangesNothing) {
  Begin();
  // A model of the Object step's gallery, by a double click.
  ASSERT_TRUE(Step("@1Object")) << Debug();
  const std::string empty = (work / "empty.png").string(), probe = (work / "probe.png").string();
  ASSERT_TRUE(server->Capture(empty));
  HitRect model = InGallery("#TP1");
  EXPECT_TRUE(ClickUntil(main_, model.centreX(), model.centreY(),
                         [&] { return server->Capture(probe) && Differs(empty, probe, preview_); }, 2))
      << Debug();
  const std::string applied = Settled("applied", preview_);
  ShotOf(main_, "model-applied");
  const std::string original = ExportProject("o.vpj");

  // X typed into the Object step's Advance panel and confirmed by Enter; the panel's Move button
  // opens its X field.
  ASSERT_TRUE(Step("@1Object")) << Debug();
  const HitRect x = XField(), move = OnPanel("Advance2", "@1Trans", kOperationHeight);
  const std::string closed = (work / "x-closed.png").string();
  ASSERT_TRUE(server->Capture(closed));
  EXPECT_TRUE(ClickUntil(main_, move.centreX(), move.centreY(),
                         [&] { return server->Capture(probe) && Differs(closed, probe, x); }))
      << Debug();
  const std::string before = Settled("before-move", preview_);
  ASSERT_TRUE(Focus(kStudioTitle));
  Click(main_, x.centreX() - main_.x, x.centreY() - main_.y);
  // A box holds up to four characters; its text is wiped from the end.
  server->Xdotool({"key", "--delay", "40", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  server->Xdotool({"type", "--delay", "40", "40"});
  Shot("x-typed");
  server->Xdotool({"key", "Return"});
  ASSERT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe) && Differs(applied, probe, preview_); },
                                     testsupport::kWaitBound, "the moved model in the preview"))
      << Debug();
  const std::string moved = Settled("moved", preview_);
  ShotOf(main_, "moved");
  EXPECT_GT(PixelsOtherThan(before, x), kCaretPixels) << "the X field still shows the old value";
  fs::path a;
  const std::string projectA = ExportProject("a.vpj", &a);
  EXPECT_FLOAT_EQ(ProjectX(projectA), 40.0f);
  EXPECT_NE(ProjectX(projectA), ProjectX(original));

  // Undo on the Object step: the picture and the X field as before the move.
  ASSERT_TRUE(Step("@1Object")) << Debug();
  Press("Undo", "undo to state ");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Shows(applied, preview_); }, testsupport::kWaitBound,
                                     "the picture before the move, after Undo"));
  EXPECT_TRUE(testsupport::WaitUntil([&] { return FieldShows(before, x); }, testsupport::kWaitBound,
                                     "the old X in the field, after Undo"))
      << PixelsOtherThan(before, x) << " pixels differ";
  ShotOf(main_, "undone");
  const std::string projectB = ExportProject("b.vpj");
  EXPECT_EQ(ProjectX(projectB), ProjectX(original));
  EXPECT_EQ(Differences(original, projectB), "") << "b.vpj against o.vpj";

  // Redo: the new X again, and the same project file as before the Undo.
  ASSERT_TRUE(Step("@1Object")) << Debug();
  Press("Redo", "redo to state ");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Shows(moved, preview_); }, testsupport::kWaitBound,
                                     "the moved picture, after Redo"));
  EXPECT_TRUE(testsupport::WaitUntil([&] { return FieldShows(moved, x); }, testsupport::kWaitBound,
                                     "the new X in the field, after Redo"))
      << PixelsOtherThan(moved, x) << " pixels differ";
  ShotOf(main_, "redone");
  const std::string projectC = ExportProject("c.vpj");
  EXPECT_EQ(Differences(projectA, projectC), "") << "c.vpj against a.vpj";

  // A.vpj opened again and saved: the same file.
  EXPECT_EQ(ImportProject("a.vpj"), a);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return Shows(moved, preview_); }, testsupport::kWaitBound,
                                     "the reopened project in the preview"));
  ShotOf(main_, "reopened");
  const std::string projectD = ExportProject("d.vpj");
  EXPECT_EQ(Differences(projectA, projectD), "") << "d.vpj against a.vpj";

  // A truncated copy: the studio's box for message 5163, and after OK the scene as it was.
  {
    std::ofstream truncated(a.parent_path() / "t.vpj", std::ios::binary);
    truncated.write(projectA.data(), static_cast<std::streamsize>(projectA.size() / 2));
  }
  const std::string caption = Text(resources::IDS_CAPTION_SCENE), message = Text(resources::IDS_PROJECT_NOT_LOADED);
  size_t from = windows->size();
  ImportProject("t.vpj");
  testsupport::WindowEvent box = WaitPainted(caption, from);
  ASSERT_FALSE(box.event.empty()) << Debug();
  ShotOf(box, "refused");
  const std::string said = "] " + caption + ": " + message + " -> ";
  size_t seen = Count(Debug(), said);
  EXPECT_TRUE(KeysUntil(caption, "Return", [&] { return Count(Debug(), said) > seen; })) << Debug();
  EXPECT_TRUE(Shows(moved, preview_));
  const std::string projectE = ExportProject("e.vpj");
  EXPECT_EQ(Differences(projectD, projectE), "") << "e.vpj against d.vpj";
}

// A user category whose entries are a copy of a ready-made model, which another user category
// holds too, and a copy of one nothing else names: what Copy and Paste of ready-made items into
// two categories leave behind.
struct UserCopy {
  const char* desc;
  const char* model;  // under Scenes and Scenes/Usr
  const char* icon;   // under System/Object and System/Object/Usr
};
constexpr UserCopy kShared = {"Ring", "torus.scx", "torus.gif"};
constexpr UserCopy kUnshared = {"Die", "roundbox.scx", "roundbox.gif"};

std::string EntryLines(int entry, const UserCopy& copy) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", entry);
  const std::string key = std::string("entry") + number;
  return key + "_desc=" + copy.desc + "\n" + key + "_file=scenes\\usr\\" + copy.model + "\n" + key +
         "_icon=system\\object\\usr\\" + copy.icon + "\n" + key + "_user_data=\n";
}

TEST_F(FilesJourney, DeletingACategoryKeepsTheFileAnotherCategoryNames) {
  // The program copy's model gallery: "My models" (group 3) holds the ring, "Old models"
  // (group 4) the ring and the die.
  const fs::path cfg = app.path() / "System" / "Object.cfg";
  std::string gallery = FileBytes(cfg.string());
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"group_count=3\n", "group_count=4\n"},
        {"group003_entry_count=0\n", "group003_entry_count=1\n"},
        {"group003_kind=1\n", "group003_kind=1\ngroup004_name=Old models\ngroup004_desc=Models kept before\n"
                               "group004_entry_count=2\ngroup004_kind=1\n"}}) {
    size_t at = gallery.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in\n" << gallery;
    gallery.replace(at, from.size(), to);
  }
  ASSERT_TRUE(gallery.ends_with("[group003]\n")) << gallery;
  gallery += EntryLines(1, kShared) + "[group004]\n" + EntryLines(1, kShared) + EntryLines(2, kUnshared);
  std::ofstream(cfg, std::ios::binary | std::ios::trunc) << gallery;
  for (const UserCopy& copy : {kShared, kUnshared}) {
    fs::copy_file(app.path() / "Scenes" / copy.model, app.path() / "Scenes" / "Usr" / copy.model);
    fs::copy_file(app.path() / "System" / "Object" / copy.icon, app.path() / "System" / "Object" / "Usr" / copy.icon);
  }

  Begin();
  ASSERT_TRUE(Step("@1Object")) << Debug();
  HitRect place = Child("Effect2", "#Gallery");
  testsupport::WindowEvent browserWindow = main_;
  browserWindow.x += place.x, browserWindow.y += place.y, browserWindow.width = place.width,
      browserWindow.height = place.height;

  // "Old models" from the category list: its fourth row.
  const std::string shapes = (work / "shapes.png").string(), probe = (work / "probe.png").string();
  ASSERT_TRUE(server->Capture(shapes));
  HitRect caption = InGallery("#Combox1"), button = InGallery("Combox2");
  EXPECT_TRUE(ClickUntil(main_, button.centreX(), button.centreY(), [&] {
    return server->Capture(probe) && Differs(shapes, probe, OnScreen({caption.x, caption.y + caption.height + 3,
                                                                     caption.width, kCategoryRow}));
  })) << Debug();
  ShotOf(browserWindow, "category-list");
  EXPECT_TRUE(ClickUntil(main_, caption.centreX(), caption.y + caption.height + 3 + 3 * kCategoryRow + kCategoryRow / 2,
                         [&] { return server->Capture(probe) && Differs(shapes, probe, OnScreen(InGallery("#TP3"))); }))
      << Debug();
  ShotOf(browserWindow, "old-models");
  const std::string oldModels = (work / "old-models.png").string();
  ASSERT_TRUE(server->Capture(oldModels));

  // Delete from the category menu (its second item), confirmed.
  const std::string title = Text(resources::IDS_CAPTION_DELETE_MODEL_CATEGORY);
  const std::string asked = "] " + title + ": " + Text(resources::IDS_ASK_DELETE_CATEGORY) + " -> 1";
  const std::string listed = (work / "listed.png").string();
  ASSERT_TRUE(server->Capture(listed));
  HitRect edit = InGallery("edit");
  const HitRect menu = OnScreen({edit.x, edit.y + edit.height, edit.width, kCategoryRow});
  size_t opened = windows->size();
  EXPECT_TRUE(ClickUntil(main_, edit.centreX(), edit.centreY(),
                         [&] { return server->Capture(probe) && Differs(listed, probe, menu); }))
      << Debug();
  const testsupport::WindowEvent shownMenu = WaitUntitled(opened, 0, kMenuHeight, "the category menu");
  Shot("category-menu");
  size_t from = windows->size();
  // Delete is the middle one of the menu's three items.
  EXPECT_TRUE(ClickUntil(shownMenu, shownMenu.width / 2, shownMenu.height / 2, [&] { return ShownSince(title, from); }))
      << Debug();
  ASSERT_FALSE(WaitPainted(title, from).event.empty()) << Debug();
  Shot("delete-asked");
  EXPECT_TRUE(KeysUntil(title, "Return", [&] { return Count(Debug(), asked) > 0; })) << Debug();

  const fs::path usrModels = app.path() / "Scenes" / "Usr", usrIcons = app.path() / "System" / "Object" / "Usr";
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return !fs::exists(usrModels / kUnshared.model) && !fs::exists(usrIcons / kUnshared.icon); },
      testsupport::kWaitBound, "the unshared files gone"))
      << Debug();
  EXPECT_TRUE(fs::exists(usrModels / kShared.model));
  EXPECT_TRUE(fs::exists(usrIcons / kShared.icon));
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return FileBytes(cfg.string()).find("Old models") == std::string::npos; }, testsupport::kWaitBound,
      "the category gone from the gallery file"));
  EXPECT_NE(FileBytes(cfg.string()).find(EntryLines(1, kShared)), std::string::npos);
  // The browser shows the category before it: "My models" with the ring alone.
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] { return server->Capture(probe) && Differs(oldModels, probe, OnScreen(InGallery("#TP2"))); },
      testsupport::kWaitBound, "the browser without the deleted category"));
  ShotOf(browserWindow, "category-deleted");
}

}  // namespace
}  // namespace journeys
