// The shipped program folder against what the studio needs of its ready-made content.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "content_fixture.h"
#include "content_rules.h"
#include "engine/pictor2.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "records/light_record.h"
#include "records/material_record.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"
#include "shell/startup_checks.h"

namespace {

using contenttest::Exists;
using contenttest::Lower;
using contenttest::Page;
using contenttest::ReadFrames;
using thumbgen::Item;

// A file that cannot be opened gives the same empty result as an empty file, so the callers' size
// checks report both.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = FOpenPath(path.c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

// Copies four bytes in the machine's own byte order; memcpy avoids an unaligned read. An offset
// too near the end gives 0, so a truncated file fails the comparison instead of reading past the
// buffer.
int32_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// The pointers lead into the static list held by ShippedGalleries, so they stay valid for the
// whole run.
std::vector<const Item*> Items(int page) {
  std::vector<const Item*> items;
  for (const auto& group : Page(page).groups)
    for (const Item& item : group.items) items.push_back(&item);
  return items;
}

size_t Count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

TEST(Galleries, EveryPageReadsBackWithItemsInItsFirstGroup) {
  for (int page = 1; page <= 8; ++page) {
    SCOPED_TRACE(page);
    const auto& gallery = Page(page);
    // ReadBack sets the page number only after the file was read, so a mismatch here means a
    // failed read. It has to stop the test before groups[0] is touched.
    ASSERT_EQ(gallery.page, page) << "the gallery file does not read back";
    ASSERT_FALSE(gallery.groups.empty());
    EXPECT_FALSE(gallery.groups[0].items.empty()) << "the page opens on group 1";
    // Saving to the library needs a user group on the pages that store user items.
    bool emptyUserGroup = false;
    for (const auto& group : gallery.groups) emptyUserGroup |= group.kind == 1 && group.items.empty();
    const bool library = page == 1 || page == 2 || page == 4 || page == 7 || page == 8;
    // Equality tests both directions: the five library pages need an empty group of kind 1, and
    // pages 3, 5 and 6 must not have one.
    EXPECT_EQ(emptyUserGroup, library);
  }
}

// The library's Copy puts "\usr" after the first backslash of a file and "usr\" after the
// second of an icon: file "folder\name", icon "system\folder\name", matching the usr folders.
TEST(Galleries, EveryFileAndIconExistsInTheShapeTheCopyNeeds) {
  // Only the five pages that store user items are listed. Items of pages 3, 5 and 6 get the
  // existence and backslash checks but need no usr folders.
  const std::map<int, std::string> iconFolders = {{1, "project"}, {2, "object"}, {4, "material"}, {7, "background"}, {8, "light"}};
  for (int page = 1; page <= 8; ++page) {
    for (const Item* item : Items(page)) {
      SCOPED_TRACE(item->file);
      EXPECT_TRUE(Exists(item->file));
      EXPECT_TRUE(Exists(item->icon)) << item->icon;
      EXPECT_EQ(Count(item->file, '\\'), 1u);
      EXPECT_EQ(Count(item->icon, '\\'), 2u);
      // rfind with position 0 tries only the start of the text, so this is a prefix test.
      EXPECT_EQ(Lower(item->icon).rfind("system\\", 0), 0u) << item->icon;
      auto folder = iconFolders.find(page);
      if (folder != iconFolders.end()) {
        EXPECT_EQ(Lower(item->icon).rfind("system\\" + folder->second + "\\", 0), 0u) << item->icon;
        EXPECT_TRUE(Exists(item->file.substr(0, item->file.find('\\')) + "\\usr")) << "no usr folder beside " << item->file;
        EXPECT_TRUE(Exists("system\\" + folder->second + "\\usr"));
      }
    }
  }
}

TEST(Galleries, TheShippedContentKeepsTheRulesOfTheBrowsersAndTheLibrary) {
  // Each breach is added as a failure of its own that does not stop the test, so one run lists
  // them all.
  for (const std::string& breach : thumbgen::ContentRuleBreaches(contenttest::ShippedGalleries())) ADD_FAILURE() << breach;
}

// The rule check itself: one bad item per rule, each caught.
TEST(Galleries, TheRuleCheckCatchesEachBreach) {
  // Wraps the items in one group of one gallery, because the rule check takes a list of galleries.
  auto gallery = [](int page, std::vector<Item> items) {
    thumbgen::GalleryManifest g;
    g.page = page;
    g.groups.resize(1);
    g.groups[0].items = std::move(items);
    return std::vector<thumbgen::GalleryManifest>{g};
  };
  auto item = [](std::string name, std::string file, std::string icon) {
    Item i;
    i.name = std::move(name), i.file = std::move(file), i.icon = std::move(icon);
    return i;
  };
  // Each case breaks a single rule and is otherwise well formed, so the count must be exactly 1; a
  // count of 2 would mean that two rules report the same fault. The shared file case spells one
  // path as a.mtl and A.MTL, so it also proves that the comparison ignores case. The long path has
  // 9 + 40 + 4 = 53 characters.
  const struct {
    const char* what;
    std::vector<thumbgen::GalleryManifest> content;
  } cases[] = {
      {"#", gallery(2, {item("Ring #2", "scenes\\ring.scx", "system\\object\\ring.gif")})},
      {"usr", gallery(2, {item("Ring", "scenes\\usr\\ring.scx", "system\\object\\ring.gif")})},
      {"=", gallery(4, {item("a=b", "material\\ab.mtl", "system\\material\\ab.gif")})},
      {"long", gallery(4, {item("Long", "material\\" + std::string(40, 'x') + ".mtl", "system\\material\\l.gif")})},
      {"shared file", gallery(4, {item("A", "material\\a.mtl", "system\\material\\a.gif"),
                                  item("B", "material\\A.MTL", "system\\material\\b.gif")})},
      {"shared icon", gallery(4, {item("A", "material\\a.mtl", "system\\material\\a.gif"),
                                  item("B", "material\\b.mtl", "system\\material\\a.gif")})},
  };
  for (const auto& c : cases) EXPECT_EQ(thumbgen::ContentRuleBreaches(c.content).size(), 1u) << c.what;
  std::vector<Item> effects;
  // Names and icons are numbered so that no file or icon is shared; the number of items is then
  // the only thing left to report.
  for (int i = 0; i < 26; ++i) effects.push_back(item("S", "effect\\s" + std::to_string(i) + ".sty", "system\\effect\\s" + std::to_string(i) + ".gif"));
  EXPECT_EQ(thumbgen::ContentRuleBreaches(gallery(5, effects)).size(), 1u) << "26 effects";
  // Dropping one item from the same list must clear the breach, which pins the limit at 25
  // exactly.
  effects.pop_back();
  EXPECT_TRUE(thumbgen::ContentRuleBreaches(gallery(5, effects)).empty()) << "25 effects";
}

// The browsers copy fixed frame sizes: 50 x 50, or 104 x 50 on the Text page; backgrounds are
// 50 on their longer side, in their own format.
TEST(Icons, EveryFrameHasTheSizeTheBrowsersCopy) {
  for (int page = 1; page <= 8; ++page) {
    for (const Item* item : Items(page)) {
      SCOPED_TRACE(item->icon);
      const auto frames = ReadFrames(item->icon);
      ASSERT_FALSE(frames.empty());
      if (page == 7) {
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(std::max(frames[0].width, frames[0].height), 50);
        // Compares the extensions from the last dot on, without case, so a .JPG picture may have a
        // .jpg icon.
        EXPECT_EQ(Lower(item->icon.substr(item->icon.rfind('.'))), Lower(item->file.substr(item->file.rfind('.'))));
        continue;
      }
      const int width = page == 3 ? 104 : 50;
      for (const auto& frame : frames) {
        EXPECT_EQ(frame.width, width);
        EXPECT_EQ(frame.height, 50);
      }
      // Page 6 items must always be animated. On page 3 it depends on the template: one with no
      // engine frames is a still text and needs a single-frame icon.
      const bool animated = page == 6 || (page == 3 && GetFrameCount2((".\\" + item->file).c_str()) > 0);
      if (animated) {
        // The icon holds one frame for every three engine frames, so a template of 90 frames needs
        // an icon of 30.
        EXPECT_EQ(static_cast<int>(frames.size()), GetFrameCount2((".\\" + item->file).c_str()) / 3);
        // It plays: some frame differs from the first.
        bool moves = false;
        // An icon that repeats one picture would have the right frame count and still look frozen;
        // this comparison catches it.
        for (const auto& frame : frames) moves |= frame.bgra != frames[0].bgra;
        EXPECT_TRUE(moves);
      } else {
        EXPECT_EQ(frames.size(), 1u);
      }
    }
  }
}

TEST(Effects, GroupOneHoldsEveryPanelStyleOnceWithTheStartStyle) {
  std::set<EffectCode> expected;
  // The three ranges give 14 + 3 + 7 = 24 codes. 0x1000e and 0x1000f lie between the first two and
  // are left out, so a file carrying either one fails the set comparison.
  for (EffectCode c = 0x10000; c <= 0x1000d; ++c) expected.insert(c);
  for (EffectCode c = 0x10010; c <= 0x10012; ++c) expected.insert(c);
  for (EffectCode c = 0x20001; c <= 0x20007; ++c) expected.insert(c);
  // A multiset keeps repeated codes. The comparison as a set finds missing or extra styles, and
  // the comparison of sizes finds a style listed twice.
  std::multiset<EffectCode> found;
  ASSERT_FALSE(Page(5).groups.empty());
  for (const Item& item : Page(5).groups[0].items) {
    const auto bytes = FileBytes(item.file);
    EXPECT_EQ(bytes.size(), sizeof(StyleRecord)) << item.file;
    // The style code is the first word of the file. A file too short to hold one reads as 0, which
    // is not an expected code.
    const EffectCode code = Word(bytes, 0);
    found.insert(code);
    // The lookup is handed the global record that the other tests also use, so it is reset after
    // each style.
    ImageDesc& d = m_oImageDesc;
    EXPECT_NE(GetStyleInfo2(code, &d, 0), 0) << item.file;
    ResetImageDesc(1);
  }
  EXPECT_EQ(std::set<EffectCode>(found.begin(), found.end()), expected);
  EXPECT_EQ(found.size(), expected.size()) << "a style twice";
  EXPECT_EQ(found.count(EFFECT_BUMP), 1u);
  EXPECT_LE(found.size(), thumbgen::kMaxEffectItems);
}

TEST(Animations, LightEffectsMoveLightsAndEveryTemplateHasFramesInThrees) {
  const thumbgen::Group* lights = nullptr;
  bool startValue = false;
  for (const auto& group : Page(6).groups) {
    if (group.name == "Light effects") lights = &group;
    for (const Item& item : group.items) {
      SCOPED_TRACE(item.file);
      const std::string path = ".\\" + item.file;
      const int frames = GetFrameCount2(path.c_str());
      EXPECT_GT(frames, 0);
      // Icons show every third frame, so a count that is not a multiple of three would leave a
      // remainder no icon frame stands for.
      EXPECT_EQ(frames % 3, 0);
      // Type 2 must be present in the light group and absent from the others; a light track in a
      // motion template fails just as a missing one does.
      EXPECT_EQ(HasAnimationTypeCntFile(path.c_str(), 2) != 0, group.name == "Light effects");
      // Type 1 is asked of the page as a whole: one template that has it is enough.
      startValue |= HasAnimationTypeCntFile(path.c_str(), 1) != 0;
    }
  }
  ASSERT_NE(lights, nullptr) << "no group named \"Light effects\"";
  EXPECT_FALSE(lights->items.empty());
  EXPECT_TRUE(startValue) << "no template lets the start value apply";
}

TEST(Texts, TemplatesAreTextAnimationsAndTheNineTakeNoMaterial) {
  // These nine must contain type 3 and the other templates must not. The loop compares both ways,
  // and the names seen are checked afterwards, because a missing template would otherwise go
  // unnoticed.
  const std::set<std::string> colour = {"textc_fade_in", "textc_fade_in_out", "textc_color", "textc_color2", "textc_color3",
                                        "textc_opacity", "textw_magiclamp", "textw_neon", "textw_stamp"};
  std::set<std::string> seen;
  for (const Item* item : Items(3)) {
    SCOPED_TRACE(item->file);
    const std::string path = ".\\" + item->file;
    EXPECT_NE(Lower(path).find(".\\textanim\\text"), std::string::npos);
    // Takes the part between the first backslash and the last dot in lower case:
    // "textanim\Textw_Still.scx" becomes "textw_still".
    const std::string base = Lower(item->file.substr(item->file.find('\\') + 1, item->file.rfind('.') - item->file.find('\\') - 1));
    seen.insert(base);
    EXPECT_EQ(HasAnimationTypeCntFile(path.c_str(), 3) != 0, colour.count(base) != 0);
    const int frames = GetFrameCount2(path.c_str());
    EXPECT_EQ(frames % 3, 0);
    // Only the still text may have no frames, and it must have none. It passes the line above as
    // well, since 0 % 3 is 0.
    EXPECT_EQ(frames == 0, base == "textw_still");
    EXPECT_EQ(IsValidModel(path.c_str()), 1);
  }
  for (const std::string& name : colour) EXPECT_TRUE(seen.count(name)) << name;
  EXPECT_NE(HasAnimationTypeCntFile(".\\textanim\\textw_magiclamp.scx", 1), 0);
}

// Loads a record file through the engine's load mode into the live record.
int LoadThroughEngine(const std::string& file) {
  ImageDesc& d = m_oImageDesc;
  ResetImageDesc(1);
  std::snprintf(d.oSceneDesc.szModelPath, sizeof d.oSceneDesc.szModelPath, ".\\%s", file.c_str());
  d.oSceneDesc.iRenderFlags = RENDER_LOAD;
  return GenerateImage2(&d);
}

TEST(Records, MaterialAndLightFilesHaveTheirSizesAndHeadersAndLoad) {
  // Pairs each page with the exact size of its record files. The same size must also stand in the
  // file's first word, followed by the record version.
  const struct {
    int page;
    size_t size;
  } kinds[] = {{4, MaterialRecord::kSize}, {8, LightRecord::kSize}};
  for (const auto& kind : kinds) {
    for (const Item* item : Items(kind.page)) {
      SCOPED_TRACE(item->file);
      const auto bytes = FileBytes(item->file);
      EXPECT_EQ(bytes.size(), kind.size);
      EXPECT_EQ(Word(bytes, 0), static_cast<int32_t>(kind.size));
      EXPECT_EQ(Word(bytes, 4), kRecordVersion);
      EXPECT_NE(LoadThroughEngine(item->file), 0);
    }
  }
  ResetImageDesc(1);
}

TEST(Records, ProjectsLoadAndNameOnlyFilesThatExist) {
  for (const Item* item : Items(1)) {
    SCOPED_TRACE(item->file);
    EXPECT_EQ(FileBytes(item->file).size(), static_cast<size_t>(kProjectFileSize));
    ASSERT_NE(LoadThroughEngine(item->file), 0);
    const ImageDesc& d = m_oImageDesc;
    // An empty path means that the project does not use that slot, so only filled ones are looked
    // up. The model path is the exception and must be set.
    for (const char* path : {d.oSceneDesc.szModelPath, d.oSceneDesc.szBgImagePath, d.oSceneDesc.szTexturePath,
                             d.oSceneDesc.szBumpPath, d.oSceneDesc.szOpacityMapPath, d.oSceneDesc.szImagePath,
                             d.oSceneDesc.szMaskPath, d.oAnmDesc.szAnimPath, d.oMaterial.szTexturePath})
      if (path[0]) EXPECT_TRUE(Exists(path)) << path;
    EXPECT_NE(d.oSceneDesc.szModelPath[0], '\0');
  }
  ResetImageDesc(1);
}

TEST(Models, EveryModelTheGalleriesAndTheFrameListNameIsValid) {
  for (int page : {2, 3})
    for (const Item* item : Items(page)) EXPECT_EQ(IsValidModel((".\\" + item->file).c_str()), 1) << item->file;
  bool threeDs = false;
  // The length test has to come first: for a name shorter than four characters, size() - 4 would
  // wrap to a huge position and substr would throw.
  for (const Item* item : Items(2)) threeDs |= Lower(item->file).size() > 4 && Lower(item->file).substr(item->file.size() - 4) == ".3ds";
  EXPECT_TRUE(threeDs) << "no .3ds model on the Object page";
}

// The object image page reads [FrameData]: Frame%d is a path after its first backslash, Model%d
// is opened as ".\" + the text and must name a flat image model.
TEST(Models, FrameDataResolvesToFlatImageFramesWithTheirIcons) {
  const char* ini = ".\\q7l2.ini";
  // The default of 255 marks a missing file or key. The two assertions below reject it together
  // with 0, so the loop never runs on a made-up count.
  const int total = static_cast<int>(GetPrivateProfileInt("FrameData", "TotalFrame", 255, ini));
  ASSERT_GT(total, 0);
  ASSERT_LT(total, 255);
  for (int k = 1; k <= total; ++k) {
    SCOPED_TRACE(k);
    char frame[256] = "", model[256] = "";
    GetPrivateProfileString("FrameData", ("Frame" + std::to_string(k)).c_str(), "", frame, sizeof frame, ini);
    GetPrivateProfileString("FrameData", ("Model" + std::to_string(k)).c_str(), "", model, sizeof model, ini);
    const std::string text = frame;
    // Without a backslash the substr below would take the whole text as the path, so a malformed
    // entry stops here.
    ASSERT_NE(text.find('\\'), std::string::npos);
    const auto frames = ReadFrames(text.substr(text.find('\\') + 1));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].width, 50);
    EXPECT_EQ(frames[0].height, 50);
    const std::string opened = std::string(".\\") + model;
    EXPECT_NE(Lower(opened).find(".\\system\\2d-image"), std::string::npos);
    EXPECT_EQ(IsValidModel(opened.c_str()), 1);
  }
}

TEST(ProgramFolder, TheStudiosRequiredFilesArePresent) {
  // The result is 0 when nothing is missing and otherwise a position counted from 1, hence the - 1
  // when the name is looked up.
  const int missing = CheckSystemFiles(contenttest::kApp.c_str());
  EXPECT_EQ(missing, 0) << (missing ? kRequiredFiles[missing - 1] : "");
}

// Averages the green byte alone, which equals the other two in a grey picture. The frame needs at
// least one pixel, as the sum is divided by the pixel count.
double MeanGrey(const contenttest::Frame& f) {
  double sum = 0;
  for (size_t i = 0; i < f.bgra.size(); i += 4) sum += f.bgra[i + 1];
  return sum / (f.bgra.size() / 4);
}

TEST(Pictures, SketchSetsGetLighterBandByBandOnPowerOfTwoSides) {
  for (char set = 'A'; set <= 'H'; ++set) {
    SCOPED_TRACE(set);
    // Starts below any possible mean, so even a fully black first band, with mean 0, counts as
    // lighter.
    double previous = -1;
    for (int band = 0; band < 4; ++band) {
      const auto frames = ReadFrames(std::string("System\\sketch") + set + std::to_string(band) + ".bmp");
      ASSERT_EQ(frames.size(), 1u);
      // A power of two shares no bit with the number below it: 256 & 255 is 0, while 96 & 95 is
      // 64.
      for (int side : {frames[0].width, frames[0].height}) EXPECT_EQ(side & (side - 1), 0) << side;
      const double grey = MeanGrey(frames[0]);
      EXPECT_GT(grey, previous) << "band " << band << " is not lighter than the one before";
      previous = grey;
    }
    EXPECT_EQ(ReadFrames(std::string("System\\sketch") + set + "I.bmp").size(), 1u);
  }
  EXPECT_EQ(ReadFrames("System\\CHRMWARP.gif").size(), 1u);
}

TEST(Icons, MaterialIconsDifferFromOneAnother) {
  const auto items = Items(4);
  std::vector<std::vector<uint8_t>> pictures;
  for (const Item* item : items) {
    const auto frames = ReadFrames(item->icon);
    ASSERT_EQ(frames.size(), 1u) << item->icon;
    pictures.push_back(frames[0].bgra);
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) {
      double difference = 0;
      // Both pictures are indexed by the length of the first, so they need equal sizes; the frame
      // size test above holds them to 50 x 50.
      for (size_t i = 0; i < pictures[a].size(); ++i) difference += std::abs(int(pictures[a][i]) - int(pictures[b][i]));
      // The mean runs over all four channels. For 50 x 50 icons that is 10000 bytes, so the summed
      // difference must exceed 20000; equal alpha bytes add nothing and pull the mean down.
      EXPECT_GT(difference / pictures[a].size(), 2.0) << items[a]->icon << " and " << items[b]->icon;
    }
}

}  // namespace
