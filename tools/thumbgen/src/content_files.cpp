/*
 * Writes the index files that make finished items known to the program. WriteGallery replays one
 * manifest into a CGallery, group by group and item by item, and then saves it as that page's
 * file. WriteFrameData rewrites one section of the settings file in the current folder. Both turn
 * a failed call into a std::runtime_error.
 */
#include "content_files.h"

#include <stdexcept>

#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"
#include "platform/profile.h"

namespace thumbgen {

void WriteGallery(const std::string& app, const GalleryManifest& manifest) {
  CGallery gallery;
  // Takes LastError at the moment of failure and throws, so no later call runs on a gallery that
  // already refused something.
  auto check = [&](int ok, const std::string& what) {
    if (!ok) throw std::runtime_error("gallery page " + std::to_string(manifest.page) + ": " + what + ": " + gallery.LastError().message);
  };
  check(gallery.SetInfo(manifest.name.c_str(), manifest.desc.c_str()), "name");
  for (size_t g = 0; g < manifest.groups.size(); ++g) {
    const Group& group = manifest.groups[g];
    check(gallery.AddGroup(group.name.c_str(), group.desc.c_str(), group.kind), "group " + group.name);
    for (const Item& item : group.items)
      check(gallery.AddEntry(static_cast<int>(g + 1), item.name.c_str(), item.file.c_str(), item.icon.c_str(), ""),
            "item " + item.name);
  }
  const std::string path = gallery::GalleryFilePath(app, manifest.page);
  check(gallery.Write(path.c_str()), path);
}

void WriteFrameData(const std::vector<FrameSource>& frames, const std::vector<std::string>& icons) {
  // The leading ".\" matters: the profile functions look for a bare file name in the Windows
  // folder, not the current one.
  const char* ini = ".\\q7l2.ini";
  // The section starts empty so that no frame of an older list is left behind.
  WritePrivateProfileString("FrameData", nullptr, nullptr, ini);
  bool ok = WritePrivateProfileString("FrameData", "TotalFrame", std::to_string(frames.size()).c_str(), ini);
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // `icons` runs parallel to `frames` and must be at least as long. Index 0 gives Frame1 and
    // Model1. Once one write fails, `ok &&` skips those that follow.
    ok = ok && WritePrivateProfileString("FrameData", ("Frame" + n).c_str(), (".\\" + icons[i]).c_str(), ini);
    ok = ok && WritePrivateProfileString("FrameData", ("Model" + n).c_str(), frames[i].model.c_str(), ini);
  }
  if (!ok) throw std::runtime_error("q7l2.ini: [FrameData] cannot be written");
}

}  // namespace thumbgen
