/*
 * Prepares the process for the content tests and gives them read access to the shipped galleries
 * and pictures. A global test environment moves to the program folder and starts the imaging
 * library and the engine before the first test, then releases them after the last. Galleries are
 * read once, on first use, into a static list that the tests share. Pictures are decoded afresh on
 * each call and copied into plain pixel buffers, so callers own what they get.
 */
#include "content_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/pictor2.h"
#include "gallery/gallery.h"
#include "gallery/gallery_pages.h"
#include "imaging/image.h"
#include "platform/files.h"
#include "scene/scene_reset.h"

namespace contenttest {
namespace {

class ContentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The tests open paths such as ".\q7l2.ini", which resolve only from this folder; a failure
    // here stops the set-up before the engine starts.
    ASSERT_TRUE(SetCurrentDirectory(kApp.c_str()));
    imaging::Initialize();
    Pictor2Initialize();
    ResetImageDesc(1);
  }
  void TearDown() override {
    FreeOutputBuffers();
    Pictor2Shutdown();
  }
};

// Registration happens while static objects are initialised, before the tests run. The test
// framework takes ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

thumbgen::GalleryManifest ReadBack(int page) {
  thumbgen::GalleryManifest manifest;
  CGallery gallery;
  if (!gallery.Read(gallery::GalleryFilePath(kApp, page).c_str())) return manifest;
  manifest.page = page;
  manifest.name = gallery.GetName();
  manifest.desc = gallery.GetDesc();
  int groups = 0;
  gallery.GetGroupCount(&groups);
  // Groups and entries are numbered from 1, unlike the vectors they are copied into.
  for (int g = 1; g <= groups; ++g) {
    char name[256] = "", desc[256] = "";
    int entries = 0;
    thumbgen::Group group;
    gallery.GetGroup(g, name, desc, &entries, &group.kind);
    group.name = name;
    group.desc = desc;
    for (int e = 1; e <= entries; ++e) {
      char text[256] = "", file[256] = "", icon[256] = "", data[256] = "";
      gallery.GetEntry(g, e, text, file, icon, data);
      thumbgen::Item item;
      item.name = text;
      item.file = file;
      item.icon = icon;
      group.items.push_back(item);
    }
    manifest.groups.push_back(group);
  }
  return manifest;
}

}  // namespace

const std::vector<thumbgen::GalleryManifest>& ShippedGalleries() {
  static const std::vector<thumbgen::GalleryManifest> galleries = [] {
    std::vector<thumbgen::GalleryManifest> all;
    for (int page = gallery::kFirstGalleryPage; page <= gallery::kLastGalleryPage; ++page) all.push_back(ReadBack(page));
    return all;
  }();
  return galleries;
}

// Pages count from 1 and the index is not checked.
const thumbgen::GalleryManifest& Page(int page) { return ShippedGalleries()[static_cast<size_t>(page - 1)]; }

std::vector<Frame> ReadFrames(const std::string& path) {
  std::vector<Frame> frames;
  imaging::Image* image = imaging::ReadImage(path.c_str());
  // f walks the list that image owns, so the list is released only after the last frame was
  // copied.
  for (const imaging::Image* f = image; f; f = imaging::NextFrame(f)) {
    Frame frame;
    frame.width = imaging::Columns(f);
    frame.height = imaging::Rows(f);
    frame.bgra.resize(static_cast<size_t>(frame.width) * frame.height * 4);
    imaging::ExportPixels(f, 0, 0, frame.width, frame.height, "BGRA", frame.bgra.data());
    frames.push_back(std::move(frame));
  }
  imaging::DestroyImages(image);
  return frames;
}

bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char can hold for letters outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace contenttest
