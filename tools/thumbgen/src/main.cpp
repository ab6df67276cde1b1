// thumbgen: makes the ready-made content of the program folder from the manifests.
//   thumbgen <content folder> <program folder>
// Pictures first (maps, sketch sets), then the item files of the record pages, then every
// icon through the engine, the picture-frame list and the eight gallery files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "content_files.h"
#include "content_rules.h"
#include "engine/pictor2.h"
#include "imaging/image.h"
#include "item_files.h"
#include "manifest.h"
#include "pictures.h"
#include "platform/files.h"
#include "thumbnails.h"

namespace {

using namespace thumbgen;

// Reads every .gal file of the folder and returns the manifests ordered by page. A directory is
// listed in no fixed order, so the paths are sorted first; that also settles which of several
// faulty files is reported.
std::vector<GalleryManifest> ReadGalleries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".gal") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<GalleryManifest> galleries;
  for (const auto& file : files) galleries.push_back(ReadGalleryManifest(file.string()));
  // File names need not follow the page numbers, so the result is sorted again by page, the order
  // in which icons and gallery files are made later.
  std::sort(galleries.begin(), galleries.end(), [](const auto& a, const auto& b) { return a.page < b.page; });
  return galleries;
}

// The item file of each page that is made here; the others come from the scene compiler.
void MakeItemFile(int page, const Item& item) {
  static const std::map<int, std::function<void(const Item&)>> kMakers = {
      {1, WriteProjectItem}, {4, WriteMaterialItem}, {5, WriteStyleItem}, {8, WriteLightItem},
      {7, [](const Item& i) { WritePicture(i.file, i.recipe); }},
  };
  auto it = kMakers.find(page);
  if (it != kMakers.end()) it->second(item);
  else if (!FileExists(item.file)) item.recipe.Fail(item.file + " does not exist");
}

// An item's own sample= wins over the gallery's, which is "Text" when the gallery line gives none.
// The default case is page 8, since ReadGalleryManifest lets only 1 to 8 through.
void MakeIcon(const GalleryManifest& gallery, const Item& item) {
  switch (gallery.page) {
    case 1: return RenderProjectIcon(item.file, item.icon);
    case 2: return RenderObjectIcon(item.file, item.icon);
    case 3: return RenderTextIcon(item.file, item.icon, item.recipe.Text("sample", gallery.sample));
    case 4: return RenderMaterialIcon(item.file, item.icon);
    case 5: return RenderEffectIcon(item.file, item.icon);
    case 6: return RenderAnimationIcon(item.file, item.icon, item.recipe.Text("sample", gallery.sample));
    case 7: return WriteBackgroundIcon(item.file, item.icon);
    default: return RenderLightIcon(item.file, item.icon);
  }
}

// Measured on the steady clock, so a change of the system time during a run cannot distort the
// figures.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

// Returns 2 for wrong arguments, 1 when any step throws and 0 on success. All steps report failure
// by exception, so the first fault ends the run.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: thumbgen <content folder> <program folder>\n");
    return 2;
  }
  try {
    // Both arguments are made absolute before the current folder changes below; a relative one
    // would otherwise point somewhere else afterwards.
    const std::filesystem::path content = std::filesystem::absolute(argv[1]);
    const std::string app = std::filesystem::absolute(argv[2]).string();
    const Pictures pictures = ReadPictures((content / "pictures.txt").string());
    const std::vector<GalleryManifest> galleries = ReadGalleries(content / "galleries");
    // Runs before the first file is written, so content that breaks a rule changes nothing in the
    // program folder.
    CheckContentRules(galleries);
    // From here on, the relative paths of the manifests and the ".\q7l2.ini" of WriteFrameData
    // resolve against the program folder.
    if (!SetCurrentDirectory(app.c_str())) throw std::runtime_error(app + ": cannot be entered");
    imaging::Initialize();
    // Not fatal: the run goes on with a warning.
    if (!Pictor2Initialize()) std::fprintf(stderr, "thumbgen: the engine started without all of its plug-ins\n");

    const auto start = std::chrono::steady_clock::now();
    // Pictures come before all items because WriteMaterialItem refuses a texture or bump map that
    // does not exist yet.
    for (const PictureSource& picture : pictures.pictures) WritePicture(picture.file, picture.recipe);
    for (const SketchSource& sketch : pictures.sketches) WriteSketchSet(sketch.set, sketch.recipe);
    // Records first: projects name materials, lights and backgrounds.
    for (int page : {4, 8, 5, 7, 2, 3, 6, 1})
      for (const GalleryManifest& gallery : galleries)
        if (gallery.page == page)
          for (const Group& group : gallery.groups)
            for (const Item& item : group.items) MakeItemFile(page, item);
    const double madeAt = Seconds(start);

    int icons = 0;
    // A second pass, started only when all item files exist, since each icon is drawn from its
    // finished item.
    for (const GalleryManifest& gallery : galleries)
      for (const Group& group : gallery.groups)
        for (const Item& item : group.items) {
          MakeIcon(gallery, item);
          ++icons;
        }
    std::vector<std::string> frameIcons;
    for (const FrameSource& frame : pictures.frames) {
      // The icon sits beside its model: "frames\oak.scx" gives "frames\oak.gif".
      std::string icon = frame.model.substr(0, frame.model.rfind('.')) + ".gif";
      RenderFrameIcon(frame.model, frame.picture, icon);
      // One entry per frame in the same order, which WriteFrameData relies on when it pairs the
      // two lists by index.
      frameIcons.push_back(icon);
    }
    const double renderedAt = Seconds(start);

    // The index files come after all items and icons, so a run that fails earlier does not list
    // content that was never made.
    WriteFrameData(pictures.frames, frameIcons);
    for (const GalleryManifest& gallery : galleries) WriteGallery(app, gallery);
    std::printf("thumbgen: %zu pictures, %zu sketch sets, items in %.2f s; %d icons and %zu frame icons in %.2f s\n",
                pictures.pictures.size(), pictures.sketches.size(), madeAt, icons, frameIcons.size(),
                renderedAt - madeAt);
    Pictor2Shutdown();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "thumbgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
