// Tessel through its four exports: compositions of cuts and dissolves written as GIF and
// read back by ImageMagick and giflib, the dissolve formula on the played frames, probes,
// one-frame results, a break from the callback, each error and a failed write.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composer/tessel.h"
#include "frame_plan.h"
#include "imaging/gif.h"
#include "imaging/image.h"
#include "platform/ptr32.h"
#include "testsupport/temp_dir.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSide = 24;

testsupport::TempDir& Dir() {
  static testsupport::TempDir dir;
  return dir;
}

// Frame k of a clip: a flat colour of its own and a square that moves (optimised GIFs then
// store sub-frames).
imaging::GifFrame ClipFrame(int side, uint8_t r, uint8_t g, uint8_t b, int k) {
  imaging::GifFrame f{side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4), 10};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      uint8_t* p = &f.bgra[(static_cast<size_t>(y) * side + x) * 4];
      const bool square = x >= 2 + k * 3 && x < 6 + k * 3 && y >= 4 && y < 8;
      p[0] = square ? 255 : b;
      p[1] = square ? 255 : g;
      p[2] = square ? 255 : static_cast<uint8_t>(r + 20 * k);
      p[3] = 255;
    }
  }
  return f;
}

std::string MakeClip(const char* name, int frames, uint8_t r, uint8_t g, uint8_t b, int side = kSide) {
  std::vector<imaging::GifFrame> list;
  for (int k = 0; k < frames; ++k) list.push_back(ClipFrame(side, r, g, b, k));
  imaging::GifOptions options;
  options.optimise = true;
  const std::string path = (Dir().path() / name).string();
  EXPECT_TRUE(imaging::WriteGif(path.c_str(), list, options));
  return path;
}

const std::string& ClipA() {
  static const std::string path = MakeClip("a.gif", 5, 20, 40, 60);
  return path;
}
const std::string& ClipB() {
  static const std::string path = MakeClip("b.gif", 4, 100, 200, 10);
  return path;
}

// A composer record with its own path slots, as the studio keeps them.
struct Table {
  std::unique_ptr<ComposerDesc> desc = std::make_unique<ComposerDesc>();
  std::vector<std::array<char, 256>> slots = std::vector<std::array<char, 256>>(ComposerDesc::kMaxClips);

  Table() { std::memset(static_cast<void*>(desc.get()), 0, sizeof(ComposerDesc)); }
  ~Table() {
    for (auto& slot : desc->pszClipFile) slot.reset();
  }
  // Appends a clip with frames first..last (1-based), its delay, and the transition after it.
  void Add(const std::string& path, int first, int last, int delay, int kind = 2, int dissolve = 0, int transDelay = 0) {
    const int k = desc->iClipCount++;
    std::snprintf(slots[k].data(), slots[k].size(), "%s", path.c_str());
    desc->pszClipFile[k].set(slots[k].data(), slots[k].size());
    desc->iClipRange[k] = first | last << 16;
    desc->iClipDelay[k] = delay;
    desc->iTransKind[k] = kind;
    desc->iDissolveLen[k] = dissolve;
    desc->iTransDelay[k] = transDelay;
  }
  imaging::Image* Run(int32_t mode) {
    desc->iFlags |= mode;
    IPComposerBreak(0);
    imaging::Image* result = IPComposer(desc.get());
    desc->iFlags &= ~mode;
    return result;
  }
};

struct Deleter {
  void operator()(imaging::Image* image) const { imaging::DestroyImages(image); }
};
using ImageList = std::unique_ptr<imaging::Image, Deleter>;

std::vector<uint8_t> Pixels(const imaging::Image* frame) {
  std::vector<uint8_t> bgra(static_cast<size_t>(imaging::Columns(frame)) * imaging::Rows(frame) * 4);
  EXPECT_TRUE(imaging::ExportPixels(frame, 0, 0, imaging::Columns(frame), imaging::Rows(frame), "BGRA", bgra.data()));
  return bgra;
}

// Whole frames of a clip file (1-based index), as the composition must take them.
std::vector<uint8_t> ClipPixels(const std::string& path, int number) {
  ImageList read(imaging::ReadImage(path.c_str()));
  ImageList whole(imaging::CoalesceFrames(read.get()));
  const imaging::Image* f = whole.get();
  for (int i = 1; i < number; ++i) f = imaging::NextFrame(f);
  return Pixels(f);
}

struct GifFacts {
  int frames = 0;
  std::vector<int> delays;
  bool loop = false;
  int loopCount = -1;
};

GifFacts ByGiflib(const std::string& path) {
  GifFacts facts;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_TRUE(gif) << path;
  if (!gif) return facts;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  facts.frames = gif->ImageCount;
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) facts.delays.push_back(gcb.DelayTime);
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = image.ExtensionBlocks[e];
      if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0) {
        facts.loop = true;
        const ExtensionBlock& sub = image.ExtensionBlocks[e + 1];
        if (sub.ByteCount >= 3) facts.loopCount = sub.Bytes[1] | sub.Bytes[2] << 8;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return facts;
}

GifFacts ByImageMagick(const std::string& path) {
  GifFacts facts;
  ImageList read(imaging::ReadImage(path.c_str()));
  EXPECT_TRUE(read) << path;
  for (const imaging::Image* f = read.get(); f; f = imaging::NextFrame(f)) {
    ++facts.frames;
    facts.delays.push_back(imaging::Delay(f));
  }
  return facts;
}

TEST(Tessel, CutsAndDissolvesGiveTheirFramesDelaysAndLoop) {
  struct Case {
    const char* name;
    int dissolve;  // 0: a cut
    std::array<int, 2> rangeA, rangeB;
    bool loop;
    std::vector<int> delays;  // expected, frame by frame
  } const cases[] = {
      {"cut", 0, {1, 5}, {1, 4}, true, {7, 7, 7, 7, 7, 9, 9, 9, 9}},
      {"cut of ranges", 0, {2, 3}, {4, 4}, false, {7, 7, 9}},
      {"dissolve 1", 1, {1, 5}, {1, 4}, true, {7, 7, 7, 7, 30, 9, 9, 9}},
      {"dissolve 2", 2, {1, 5}, {1, 4}, false, {7, 7, 7, 30, 30, 9, 9}},
      {"dissolve 3 of ranges", 3, {2, 5}, {1, 3}, true, {7, 30, 30, 30}},
      {"dissolve capped by the shorter clip", 3, {1, 5}, {2, 3}, false, {7, 7, 7, 30, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    t.Add(ClipA(), c.rangeA[0], c.rangeA[1], 7, c.dissolve ? 1 : 2, c.dissolve, 30);
    t.Add(ClipB(), c.rangeB[0], c.rangeB[1], 9);
    const std::string out = (Dir().path() / "result.png").string();  // GIF whatever the name
    std::snprintf(t.desc->szOutPath, sizeof t.desc->szOutPath, "%s", out.c_str());
    if (c.loop) t.desc->iFlags |= COMPOSER_LOOP;
    EXPECT_EQ(t.Run(COMPOSER_WRITE), nullptr);
    ASSERT_EQ(IPComposerGetLastError(), 0);
    const GifFacts giflib = ByGiflib(out), magick = ByImageMagick(out);
    EXPECT_EQ(giflib.frames, static_cast<int>(c.delays.size()));
    EXPECT_EQ(giflib.delays, c.delays);
    EXPECT_EQ(magick.frames, static_cast<int>(c.delays.size()));
    EXPECT_EQ(magick.delays, c.delays);
    EXPECT_EQ(giflib.loop, c.loop);
    if (c.loop) {
      EXPECT_EQ(giflib.loopCount, 0);
    }
    // The played list holds the same frames in the same order.
    ImageList played(t.Run(COMPOSER_PLAY));
    ASSERT_TRUE(played);
    EXPECT_EQ(imaging::FrameCount(played.get()), c.delays.size());
  }
}

TEST(Tessel, DissolveFramesBlendByTheirWeightAndOthersAreTheClipFrames) {
  for (int d = 1; d <= 3; ++d) {
    SCOPED_TRACE(d);
    Table t;
    t.Add(ClipA(), 1, 5, 5, 1, d, 20);
    t.Add(ClipB(), 1, 4, 5);
    ImageList list(t.Run(COMPOSER_PLAY));
    ASSERT_TRUE(list);
    ASSERT_EQ(imaging::FrameCount(list.get()), static_cast<size_t>(9 - d));
    int index = 0;
    for (const imaging::Image* f = list.get(); f; f = imaging::NextFrame(f), ++index) {
      SCOPED_TRACE(index);
      const std::vector<uint8_t> got = Pixels(f);
      if (index < 5 - d) {
        ASSERT_EQ(got, ClipPixels(ClipA(), index + 1));
      } else if (index < 5) {
        const int j = index - (5 - d);
        const double w = (j + 1.0) / (d + 1);
        const std::vector<uint8_t> a = ClipPixels(ClipA(), 5 - d + j + 1), b = ClipPixels(ClipB(), j + 1);
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], (1 - w) * a[i] + w * b[i], 2.0) << i;
      } else {
        ASSERT_EQ(got, ClipPixels(ClipB(), index - 5 + d + 1));
      }
    }
  }
}

TEST(Tessel, DissolvesNeverUseAClipFrameTwice) {
  using tessel::ClipSpec;
  // A middle clip of three frames between two dissolves of 2 and 3.
  const std::vector<ClipSpec> clips = {{4, 1, true, 2, 5}, {3, 1, true, 3, 5}, {4, 1, false, 0, 0}};
  const std::vector<int> d = tessel::CappedDissolves(clips);
  EXPECT_EQ(d, (std::vector<int>{2, 1, 0}));
  const std::vector<tessel::PlannedFrame> plan = tessel::PlanFrames(clips);
  EXPECT_EQ(plan.size(), 4u + 3u + 4u - 3u);
  std::vector<std::vector<int>> used(3, std::vector<int>(4, 0));
  for (const auto& p : plan) {
    ++used[p.clipA][p.frameA];
    if (p.clipB >= 0) ++used[p.clipB][p.frameB];
  }
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < clips[k].length; ++i) EXPECT_EQ(used[k][i], 1) << k << "," << i;
  }
}

TEST(Tessel, ProbeCountsTheFramesOfGifBmpAndJpg) {
  std::vector<uint8_t> rgb(16 * 8 * 3, 90);
  ImageList still(imaging::CreateImage(16, 8, "RGB", rgb.data()));
  const std::string bmp = (Dir().path() / "still.bmp").string(), jpg = (Dir().path() / "still.jpg").string();
  ASSERT_TRUE(imaging::WriteImage(still.get(), bmp.c_str()));
  ASSERT_TRUE(imaging::WriteImage(still.get(), jpg.c_str()));
  struct Case {
    std::string path;
    int frames;
  } const cases[] = {{ClipA(), 5}, {ClipB(), 4}, {bmp, 1}, {jpg, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Table t;
    t.Add(ClipA(), 1, 1, 1);
    t.Add(c.path, 0, 0, 10);
    EXPECT_EQ(t.Run(COMPOSER_PROBE), nullptr);
    EXPECT_EQ(IPComposerGetLastError(), 0);
    EXPECT_EQ(t.desc->iClipFrames[1], c.frames);
    EXPECT_EQ(t.desc->iClipFrames[0], 0);  // only the clip just added
  }
}

TEST(Tessel, OneFrameResultsEqualTheListsFrames) {
  Table t;
  t.Add(ClipA(), 2, 5, 4, 1, 2, 8);
  t.Add(ClipB(), 1, 4, 6);
  ImageList list(t.Run(COMPOSER_PLAY));
  ASSERT_TRUE(list);
  const size_t count = imaging::FrameCount(list.get());
  ASSERT_EQ(count, 6u);
  int number = 1;
  for (const imaging::Image* f = list.get(); f; f = imaging::NextFrame(f), ++number) {
    t.desc->iFrame = number;
    ImageList one(t.Run(COMPOSER_ONE_FRAME));
    ASSERT_TRUE(one) << number;
    EXPECT_EQ(imaging::FrameCount(one.get()), 1u);
    EXPECT_EQ(Pixels(one.get()), Pixels(f)) << number;
    EXPECT_EQ(imaging::Delay(one.get()), imaging::Delay(f)) << number;
  }
  for (const int past : {0, 7, -3}) {
    t.desc->iFrame = past;
    EXPECT_EQ(t.Run(COMPOSER_ONE_FRAME), nullptr) << past;
    EXPECT_EQ(IPComposerGetLastError(), 0);
  }
}

std::vector<imaging::Image*> g_seen;
int g_nulls = 0;
int g_stopAt = 0;

int Progress(imaging::Image* frame) {
  if (!frame) {
    ++g_nulls;
    return 1;
  }
  g_seen.push_back(frame);
  if (static_cast<int>(g_seen.size()) == g_stopAt) IPComposerBreak(1);
  return static_cast<int>(g_seen.size());
}

TEST(Tessel, TheCallbackSeesEveryFrameThenNullUnlessABreakEndsIt) {
  for (const int stopAt : {0, 3}) {
    SCOPED_TRACE(stopAt);
    Table t;
    t.Add(ClipA(), 1, 5, 4);
    t.Add(ClipB(), 1, 4, 6);
    g_seen.clear();
    g_nulls = 0;
    g_stopAt = stopAt;
    IPComposerSetProgressCallback(Progress);
    ImageList list(t.Run(COMPOSER_PLAY));
    IPComposerSetProgressCallback(nullptr);
    ASSERT_TRUE(list);
    const size_t expected = stopAt ? 3u : 9u;
    EXPECT_EQ(imaging::FrameCount(list.get()), expected);
    EXPECT_EQ(g_seen.size(), expected);
    EXPECT_EQ(g_nulls, stopAt ? 0 : 1);
    // The callback was handed the list's own frames, in order.
    const imaging::Image* f = list.get();
    for (imaging::Image* seen : g_seen) {
      EXPECT_EQ(seen, f);
      f = imaging::NextFrame(f);
    }
  }
  // A new composition starts unbroken after IPComposerBreak(0).
  Table t;
  t.Add(ClipA(), 1, 2, 4);
  ImageList again(t.Run(COMPOSER_PLAY));
  EXPECT_EQ(imaging::FrameCount(again.get()), 2u);
}

TEST(Tessel, EachErrorComesFromItsCraftedTable) {
  const std::string bad = (Dir().path() / "garbage.gif").string();
  FILE* file = std::fopen(bad.c_str(), "wb");
  std::fputs("not a picture", file);
  std::fclose(file);
  const std::string wide = MakeClip("wide.gif", 2, 1, 2, 3, kSide + 8);
  const std::string large = MakeClip("large.gif", 1, 1, 2, 3, 2048);
  struct Case {
    const char* name;
    void (*build)(Table&, const std::string& bad, const std::string& wide, const std::string& large);
    int32_t mode;
    int error;
  } const cases[] = {
      {"no clips", [](Table&, const std::string&, const std::string&, const std::string&) {}, COMPOSER_PLAY, 1},
      {"more than 256 clips",
       [](Table& t, const std::string&, const std::string&, const std::string&) {
         t.Add(ClipA(), 1, 1, 1);
         t.desc->iClipCount = 257;
       },
       COMPOSER_PLAY, 1},
      {"a clip without a path",
       [](Table& t, const std::string&, const std::string&, const std::string&) {
         t.Add(ClipA(), 1, 1, 1);
         t.Add(ClipB(), 1, 1, 1);
         t.desc->pszClipFile[1].reset();
       },
       COMPOSER_PLAY, 1},
      {"an unreadable clip",
       [](Table& t, const std::string& bad, const std::string&, const std::string&) {
         t.Add(ClipA(), 1, 1, 1);
         t.Add(bad, 1, 1, 1);
       },
       COMPOSER_PLAY, 2},
      {"a missing clip",
       [](Table& t, const std::string&, const std::string&, const std::string&) { t.Add("nowhere.gif", 1, 1, 1); },
       COMPOSER_ONE_FRAME, 2},
      {"probing garbage",
       [](Table& t, const std::string& bad, const std::string&, const std::string&) { t.Add(bad, 0, 0, 1); },
       COMPOSER_PROBE, 2},
      {"clips of two sizes",
       [](Table& t, const std::string&, const std::string& wide, const std::string&) {
         t.Add(ClipA(), 1, 2, 1);
         t.Add(wide, 1, 2, 1);
       },
       COMPOSER_PLAY, 3},
      {"a range past the clip",
       [](Table& t, const std::string&, const std::string&, const std::string&) { t.Add(ClipA(), 2, 6, 1); },
       COMPOSER_PLAY, 4},
      {"an empty range",
       [](Table& t, const std::string&, const std::string&, const std::string&) { t.Add(ClipA(), 0, 0, 1); },
       COMPOSER_WRITE, 4},
      {"an inverted range",
       [](Table& t, const std::string&, const std::string&, const std::string&) { t.Add(ClipA(), 3, 2, 1); },
       COMPOSER_PLAY, 4},
      {"beyond the bound",
       [](Table& t, const std::string&, const std::string&, const std::string& large) {
         for (int k = 0; k < 17; ++k) t.Add(large, 1, 1, 1);  // 17 x 16 MiB
       },
       COMPOSER_PLAY, 5},
      {"an unwritable result",
       [](Table& t, const std::string&, const std::string&, const std::string&) {
         t.Add(ClipA(), 1, 2, 1);
         std::snprintf(t.desc->szOutPath, sizeof t.desc->szOutPath, "%s", "/nonexistent-folder/out.gif");
       },
       COMPOSER_WRITE, 6},
      {"no result path",
       [](Table& t, const std::string&, const std::string&, const std::string&) { t.Add(ClipA(), 1, 2, 1); },
       COMPOSER_WRITE, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t;
    c.build(t, bad, wide, large);
    EXPECT_EQ(t.Run(c.mode), nullptr);
    EXPECT_EQ(IPComposerGetLastError(), c.error);
  }
  EXPECT_EQ(IPComposer(nullptr), nullptr);
  EXPECT_EQ(IPComposerGetLastError(), 1);
}

TEST(Tessel, AFailedWriteLeavesTheOldResult) {
  Table t;
  t.Add(ClipA(), 1, 3, 5);
  const std::string out = (Dir().path() / "kept.gif").string();
  std::snprintf(t.desc->szOutPath, sizeof t.desc->szOutPath, "%s", out.c_str());
  t.Run(COMPOSER_WRITE);
  ASSERT_EQ(IPComposerGetLastError(), 0);
  const auto size = fs::file_size(out);
  // The same result path, a clip that can no longer be composed: nothing is written.
  t.desc->iClipRange[0] = 1 | 9 << 16;
  t.Run(COMPOSER_WRITE);
  EXPECT_EQ(IPComposerGetLastError(), 4);
  EXPECT_EQ(fs::file_size(out), size);
  // A write that fails part-way (the target is a folder) leaves no temporary file behind.
  t.desc->iClipRange[0] = 1 | 3 << 16;
  const fs::path folder = Dir().path() / "folder.gif";
  fs::create_directories(folder);
  std::snprintf(t.desc->szOutPath, sizeof t.desc->szOutPath, "%s", folder.string().c_str());
  t.Run(COMPOSER_WRITE);
  EXPECT_EQ(IPComposerGetLastError(), 6);
  EXPECT_TRUE(fs::is_directory(folder));
  for (const auto& entry : fs::directory_iterator(Dir().path())) {
    EXPECT_EQ(entry.path().string().find("~composing"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(GifFacts{ByGiflib(out)}.frames, 3);
}

}  // namespace
