// Project: the user opens an example project, exports a picture, packs the project, starts a
// new one, imports the pack again and exports the same picture; a style pick is undone and
// redone; a second start of the studio with the project file hands it to the first and ends.
#include <strings.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "journey.h"
#include "records/image_desc.h"
#include "records/project_image.h"
#include "testsupport/wait_until.h"

namespace fs = std::filesystem;

namespace journeys {
namespace {

constexpr char kSavePicture[] = "Save the picture";
constexpr char kNewProject[] = "New project";

// A BMP is whole once it holds the size its header gives.
bool WholeBitmap(const fs::path& file) {
  std::string bytes = FileBytes(file);
  if (bytes.size() < 6 || bytes.compare(0, 2, "BM") != 0) return false;
  uint32_t size;
  std::memcpy(&size, bytes.data() + 2, sizeof size);
  return size == bytes.size();
}

// `relative` below `folder`, each part matched regardless of case as the studio's file calls
// do; the path as spelled when a part is missing.
fs::path FindNoCase(fs::path folder, const fs::path& relative) {
  for (const fs::path& part : relative) {
    fs::path found = folder / part;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
      if (strcasecmp(entry.path().filename().c_str(), part.c_str()) == 0) found = entry.path();
    folder = found;
  }
  return folder;
}

// The file name a project path ends with (either separator).
std::string NameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The file paths a project file names: the model, the pictures and maps of the scene and the
// output's transparency picture.
std::vector<std::string> NamedFiles(const std::string& project) {
  auto at = [&](size_t recordOffset, size_t size) {
    const char* text = project.data() + ProjectImageOffset(recordOffset);
    return std::string(text, strnlen(text, size));
  };
  const size_t scene = offsetof(ImageDesc, oSceneDesc), output = offsetof(ImageDesc, oOutputDesc);
  std::vector<std::string> named;
  for (size_t field : {offsetof(SceneDesc, szModelPath), offsetof(SceneDesc, szImagePath),
                       offsetof(SceneDesc, szMaskPath), offsetof(SceneDesc, szTexturePath),
                       offsetof(SceneDesc, szBumpPath), offsetof(SceneDesc, szOpacityMapPath),
                       offsetof(SceneDesc, szBgImagePath)})
    if (std::string path = at(scene + field, sizeof(SceneDesc::szModelPath)); !path.empty()) named.push_back(path);
  if (std::string path = at(output + offsetof(OutputDesc, szTransImagePath), sizeof(OutputDesc::szTransImagePath));
      !path.empty())
    named.push_back(path);
  return named;
}

class ProjectJourney : public Journey {
 protected:
  void Begin() {
    main_ = StartShown(&studio_);
    HitRect preview = Child("Effect2", "#Display");
    preview_ = {main_.x + preview.x, main_.y + preview.y, preview.width, preview.height};
  }

  double PreviewSpread() {
    std::string probe = (work / "probe.png").string();
    return server->Capture(probe) ? Spread(probe, preview_) : -1;
  }

  // Whether the preview of a new screenshot shows what the preview of `like` showed.
  bool PreviewBecomes(const std::string& like) { return Shows(like, preview_); }

  // A screenshot once a picture in the preview stands still.
  std::string SettledPreview(const std::string& name) { return Settled(name, preview_); }

  // Clicks a child of the main window until the studio says `said` once more.
  void ClickUntilSaid(const std::string& child, const std::string& said) {
    EXPECT_TRUE(Journey::ClickUntilSaid(main_, Child("Effect2", child), said, studio_)) << child << "\n"
                                                                                        << Debug(studio_);
  }

  // Exports the still picture through the main window's Save button; waits until it is whole.
  fs::path ExportPicture(const std::string& name) {
    std::string dialog = OpenDialog(main_, Child("Effect2", "Save"), kSavePicture);
    fs::path target = AnswerFileDialog(dialog, kSavePicture, name, {}, studio_);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return WholeBitmap(target); }, testsupport::kWaitBound,
                                       "the exported picture " + target.string()));
    return target;
  }

  // The main window's New button, confirmed: the preview empties.
  void NewProject() {
    HitRect button = Child("Effect2", "NProj");
    size_t from = windows->size();
    EXPECT_TRUE(ClickUntil(main_, button.centreX(), button.centreY(), [&] { return ShownSince(kNewProject, from); }));
    WaitPainted(kNewProject, from);
    KeysUntil(kNewProject, "Return", [&] { return windows->Current(kNewProject).event.empty(); });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewSpread() < 0.01; }, testsupport::kWaitBound,
                                       "an empty preview"));
  }

  // A button of the Project step's Advance panel (below the step's panel).
  HitRect ProjectFilesButton(const std::string& name) { return OnPanel("Advance1", name, 36); }

  // The names `gcab -l` lists for a cabinet (a line: name, size, date, time, attributes); the
  // listing itself into `listed`.
  static std::set<std::string> CabinetMembers(const fs::path& cabinet, std::string* listed) {
    int code = -1;
    *listed = Tool({"/usr/bin/gcab", "-l", cabinet.string()}, &code);
    EXPECT_EQ(code, 0) << *listed;
    std::set<std::string> members;
    std::istringstream lines(*listed);
    for (std::string line; std::getline(lines, line);)
      if (std::string name; std::istringstream(line) >> name) members.insert(name);
    return members;
  }

  size_t studio_ = 0;
  testsupport::WindowEvent main_;
  HitRect preview_;
};

TEST_F(ProjectJourney, PackedProjectReopensToTheSamePictureAndASecondStartHandsItOver) {
  Begin();
  // An example project from the gallery of the first step, by a double click.
  HitRect gallery = Child("Effect2", "#Gallery"), example = Child("Gallery", "#TP1");
  EXPECT_TRUE(ClickUntil(main_, gallery.x + example.centreX(), gallery.y + example.centreY(),
                         [&] { return PreviewSpread() > 0.02; }, 2))
      << Debug(studio_);
  const std::string opened = SettledPreview("opened");
  ShotOf(main_, "example-opened");
  const fs::path first = ExportPicture("first.bmp");

  // Packed: the project's type is the second of the save dialog's list.
  std::string dialog = OpenDialog(main_, ProjectFilesButton("Export"), kSaveProject);
  const fs::path packed = AnswerFileDialog(dialog, kSaveProject, "show.vpp", {"Tab", "Down"}, studio_);
  // The cabinet is built beside the program and delivered: the local copy goes once it is.
  EXPECT_TRUE(testsupport::WaitUntil([&] { return fs::exists(packed) && !fs::exists(app.path() / "show.vpp"); },
                                     testsupport::kWaitBound, "the packed project"))
      << Debug(studio_);

  // What the studio saved into the pack.
  const fs::path saved = FindNoCase(app.path(), "system/PackTemp/show.vpj");
  const std::string project = FileBytes(saved);
  ASSERT_TRUE(IsProjectImage(reinterpret_cast<const uint8_t*>(project.data()), project.size())) << project.size();
  std::string listed;
  std::set<std::string> members = CabinetMembers(packed, &listed);
  EXPECT_TRUE(members.count("show.vpj")) << listed;
  std::vector<std::string> named = NamedFiles(project);
  EXPECT_FALSE(named.empty());
  for (const std::string& path : named) {
    // A text's model is built again from the text the project holds: the pack never carries it.
    if (path.find(".\\textanim\\text") != std::string::npos) continue;
    EXPECT_TRUE(members.count(NameOf(path))) << path << " not in\n" << listed;
  }
  const fs::path extracted = work / "extracted";
  fs::create_directories(extracted);
  int code = -1;
  Tool({"/usr/bin/gcab", "-x", "-C", extracted.string(), packed.string()}, &code);
  EXPECT_EQ(code, 0);
  // Project files of every earlier release hold 17356 bytes: the record's layout must keep them.
  EXPECT_EQ(fs::file_size(extracted / "show.vpj"), 17356u);
  EXPECT_TRUE(FileBytes(extracted / "show.vpj") == project) << "the packed project file is not the one saved";

  NewProject();
  ShotOf(main_, "new-project");

  // The pack again, by the import dialog: the same picture.
  dialog = OpenDialog(main_, ProjectFilesButton("Import"), kImportProject);
  EXPECT_EQ(fs::path(AnswerFileDialog(dialog, kImportProject, "show.vpp", {}, studio_)), packed);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewBecomes(opened); }, testsupport::kWaitBound,
                                     "the imported project in the preview as it was opened"));
  ShotOf(main_, "pack-imported");
  const fs::path second = ExportPicture("second.bmp");
  std::string differing = Tool({"/usr/bin/compare", "-metric", "AE", first.string(), second.string(), "null:"}, &code);
  EXPECT_EQ(code, 0) << differing << " pixels differ";

  // Undo and Redo: a style pick on the Effect step.
  HitRect galleryOnScreen{main_.x + gallery.x, main_.y + gallery.y, gallery.width, gallery.height};
  const std::string projects = (work / "projects.png").string(), probe = (work / "probe.png").string();
  ASSERT_TRUE(server->Capture(projects));
  ClickUntilSaid("@1Effect", "advance panel of step 5 ");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe) && Differs(projects, probe, galleryOnScreen); },
                                     testsupport::kWaitBound, "the Effect step's gallery"));
  // A style pick by a double click changes the picture; Undo brings the old one back, Redo the pick.
  // Clicked again only while the studio has not opened the style: a second apply would be a
  // second state.
  HitRect style = Child("Gallery", "#TP4");
  const size_t applied = Count(Debug(studio_), "OpenFileByKind(5,");
  EXPECT_TRUE(ClickUntil(main_, gallery.x + style.centreX(), gallery.y + style.centreY(), [&] {
    return Count(Debug(studio_), "OpenFileByKind(5,") > applied;
  }, 2)) << Debug(studio_);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return server->Capture(probe) && Differs(opened, probe, preview_); },
                                     testsupport::kWaitBound, "the picked style in the preview"));
  const std::string picked = SettledPreview("picked");
  ShotOf(main_, "style-picked");
  // The pick is one state: one Undo shows the picture before it, one Redo the pick again.
  ClickUntilSaid("Undo", "undo to state ");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewBecomes(opened); }, testsupport::kWaitBound,
                                     "the picture before the pick, after Undo"));
  ShotOf(main_, "style-undone");
  ClickUntilSaid("Redo", "redo to state ");
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewBecomes(picked); }, testsupport::kWaitBound,
                                     "the picked style again, after Redo"));
  ShotOf(main_, "style-redone");

  // A second start with the unpacked project file hands it to the running studio and ends.
  NewProject();
  const fs::path unpacked = FindNoCase(app.path(), "Project/Custom/show/show.vpj");
  ASSERT_TRUE(fs::exists(unpacked));
  size_t handed = Count(Debug(studio_), "OpenFileByName");
  size_t again = Start({unpacked.string()});
  EXPECT_EQ(WaitExit(again), 0);
  EXPECT_TRUE(WaitForDebug("OpenFileByName", handed, studio_)) << Debug(studio_);
  EXPECT_TRUE(testsupport::WaitUntil([&] { return PreviewBecomes(opened); }, testsupport::kWaitBound,
                                     "the handed-over project in the preview"));
  ShotOf(main_, "handed-over");
}

}  // namespace
}  // namespace journeys
