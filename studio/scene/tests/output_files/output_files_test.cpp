// What the output writes, read back independently: stills with ImageMagick against the
// engine's pixels, the animated GIF of a range with giflib, and estimates against the size of
// the real export.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "imaging/image.h"
#include "scene/export_choices.h"
#include "scene/frame_cache.h"
#include "scene/output.h"
#include "scene/playback.h"
#include "scene/render_preview.h"
#include "scene/save_output.h"
#include "scene/scene_globals.h"
#include "scene/scene_transfer.h"
#include "support/studio_window.h"

namespace {

namespace fs = std::filesystem;

// The defaults double as the failure result: a file that cannot be opened yields 0 frames, no
// delays and no loop, so the frame-count checks fail instead of the reader crashing.
struct GifFacts {
  int frames = 0;
  std::vector<int> delays;
  bool loop = false;
  int colours = 0;
};

// Reads the whole file into memory with DGifSlurp and then walks the saved images. If the slurp
// fails, the facts keep their defaults but the handle is still closed.
GifFacts ReadGif(const std::string& path) {
  GifFacts facts;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return facts;
  if (DGifSlurp(gif) == GIF_OK) {
    facts.frames = gif->ImageCount;
    // A GIF may carry no global colour table, in which case SColorMap is null and the count stays
    // 0.
    facts.colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      for (int e = 0; e < image.ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = image.ExtensionBlocks[e];
        // Looping is stored as an application extension whose identifier is exactly 11 bytes with
        // no terminator, hence the length test before memcmp. The sub-block with the repeat count
        // is not looked at.
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && !std::memcmp(b.Bytes, "NETSCAPE2.0", 11))
          facts.loop = true;
      }
      // Preset with a delay of 0 so that an image without a graphics control extension still adds
      // one entry, keeping delays the same length as the image list. Delays are in hundredths of a
      // second.
      GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
      DGifSavedExtensionToGCB(gif, i, &gcb);
      facts.delays.push_back(gcb.DelayTime);
    }
  }
  DGifCloseFile(gif, &error);
  return facts;
}

class OutputFiles : public StudioWindow {
 protected:
  // Sets up a 128 x 128 canvas with a 96 x 64 content area centred in it: (128 - 96) / 2 = 16 and
  // (128 - 64) / 2 = 32. Canvas and content differ on purpose, so an output that wrote the full
  // canvas or ignored the offsets would show up. Six output frames over 18 player frames make
  // three player frames per output frame.
  void SetUp() override {
    StudioWindow::SetUp();
    UseStyle(EFFECT_QUICK_PREVIEW);
    SceneDesc& scene = m_oImageDesc.oSceneDesc;
    std::snprintf(scene.szModelPath, sizeof scene.szModelPath, "%s\\System\\sphere.scx", g_appFolder);
    SetModelKindFromDesc(&m_oImageDesc);
    scene.iWidth = scene.iHeight = 128;
    scene.iRenderWidth = 96;
    scene.iRenderHeight = 64;
    scene.iOffsetX = 16;
    scene.iOffsetY = 32;
    m_oImageDesc.oAnmDesc.iFrameCount = 6;
    m_oImageDesc.oAnmDesc.iFrameRate = 8;
    m_oImageDesc.oAnmDesc.iCurrentFrame = 0;
    m_oImageDesc.oOutputDesc.iGifOptions = GIF_LOOP;
    m_oImageDesc.oOutputDesc.iGifColors = 256;
    m_oImageDesc.oOutputDesc.iJpgQuality = 75;
    g_playerFrameCount = 18;
    g_playerActive = 1;
    g_exportFrameChoice = FRAMES_ALL;
    frame->cropBand = {};
    // Comes last because it draws with the settings above; the stills test compares its files with
    // the buffer filled here.
    RenderAndShow(0);
  }
  // The cache and the output scratch outlive a single fixture, so they are released before the
  // window underneath is torn down.
  void TearDown() override {
    FreeFrameCache();
    FreeOutputScratch();
    StudioWindow::TearDown();
  }
  std::string Out(const char* name) const { return (out.path() / name).string(); }

  testsupport::TempDir out;
};

TEST_F(OutputFiles, StillsHoldTheContentPixelsOfTheRender) {
  // Both formats are lossless, which is what makes an exact pixel comparison possible.
  for (const char* name : {"still.bmp", "still.png"}) {
    SaveStillImage(Out(name).c_str(), 0);
    imaging::Image* image = imaging::ReadImage(Out(name).c_str());
    ASSERT_TRUE(image) << name;
    // These two stop the test on a wrong size, because the export below reads a fixed 96 x 64
    // block.
    ASSERT_EQ(imaging::Columns(image), 96);
    ASSERT_EQ(imaging::Rows(image), 64);
    std::vector<uint8_t> written(96 * 64 * 4);
    ASSERT_TRUE(imaging::ExportPixels(image, 0, 0, 96, 64, "BGRA", written.data()));
    imaging::DestroyImages(image);
    const SceneDesc& scene = m_oImageDesc.oSceneDesc;
    const uint8_t* buffer = scene.pOutBuffer.get();
    // Content pixel (0, 0) sits at canvas pixel (16, 32), so its first byte in the buffer is (32 x
    // 128 + 16) x 4 = 16448. The fourth byte of a pixel is left out of the comparison.
    int differing = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x)
        for (int c = 0; c < 3; ++c)
          differing += written[(y * 96 + x) * 4 + c] != buffer[((y + 32) * 128 + x + 16) * 4 + c];
    EXPECT_EQ(differing, 0) << name;
    // A blank render would match a blank file, so the number of distinct colours shows that
    // something was drawn at all.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < written.size(); i += 4) colours.insert(written[i] | written[i + 1] << 8 | written[i + 2] << 16);
    EXPECT_GT(colours.size(), 8u) << name << ": the sphere is drawn";
  }
  // Leaves a copy outside the temporary folder. Without overwrite_existing, copy_file would throw
  // on a second run.
  fs::copy_file(Out("still.png"), std::string(LUMORA_APP_DIR) + "/../tests/output_still.png",
                fs::copy_options::overwrite_existing);
}

// JPG is lossy and GIF reduces to a palette, so size and readability are checked here rather than
// exact pixels.
TEST_F(OutputFiles, JpgAndGifStillsAreReadable) {
  SaveStillImage(Out("still.jpg").c_str(), 0);
  SaveStillImage(Out("still.gif").c_str(), 0);
  for (const char* name : {"still.jpg", "still.gif"}) {
    imaging::Image* image = imaging::ReadImage(Out(name).c_str());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(imaging::Columns(image), 96);
    EXPECT_EQ(imaging::Rows(image), 64);
    imaging::DestroyImages(image);
  }
  GifFacts gif = ReadGif(Out("still.gif"));
  EXPECT_EQ(gif.frames, 1);
  EXPECT_LE(gif.colours, 256);
}

TEST_F(OutputFiles, AGifRangeHasTheBarsFramesDelayAndLoop) {
  // The first frame is in the low 16 bits and the last in the high 16, both zero-based and
  // inclusive: 0 to 5 is six frames.
  m_oImageDesc.oOutputDesc.iFrameRange = 0 | 5 << 16;
  SaveFrames(Out("anim.gif").c_str(), 0);
  GifFacts gif = ReadGif(Out("anim.gif"));
  EXPECT_EQ(gif.frames, 6);
  EXPECT_EQ(gif.delays, std::vector<int>(6, 12));  // trunc(100 / 8)
  EXPECT_TRUE(gif.loop);
  // 18 player frames over 6 output frames is a step of 3, so 0, 3, 6, 9, 12 and 15 end up in the
  // cache and the frames between them do not.
  for (int e = 0; e < 18; ++e) EXPECT_EQ(IsFrameCached(e), e % 3 == 0) << e;
}

TEST_F(OutputFiles, ABmpRangeWritesANumberedSeries) {
  // Zero-based frames 1 to 3 become files 002 to 004, since the number in the name counts from
  // one.
  m_oImageDesc.oOutputDesc.iFrameRange = 1 | 3 << 16;
  SaveFrames(Out("frame.bmp").c_str(), 0);
  for (const char* name : {"frame002.bmp", "frame003.bmp", "frame004.bmp"}) {
    imaging::Image* image = imaging::ReadImage(Out(name).c_str());
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(imaging::Columns(image), 96);
    imaging::DestroyImages(image);
  }
  // The neighbours on both sides must be absent, which catches a range that is one too long at
  // either end.
  EXPECT_FALSE(fs::exists(out.path() / "frame001.bmp"));
  EXPECT_FALSE(fs::exists(out.path() / "frame005.bmp"));
}

TEST_F(OutputFiles, EstimatesEqualTheSizeOfTheRealExport) {
  m_oImageDesc.oOutputDesc.iFrameRange = 0 | 5 << 16;
  // The estimate runs before the export with identical settings, and the match has to be exact to
  // the byte.
  int gifEstimate = RenderEstimate(ESTIMATE_GIF);
  SaveFrames(Out("anim.gif").c_str(), 0);
  EXPECT_EQ(gifEstimate, static_cast<int>(fs::file_size(out.path() / "anim.gif")));

  // First equal to last is a single frame, and its file keeps the plain name without a number.
  m_oImageDesc.oOutputDesc.iFrameRange = 2 | 2 << 16;
  int bmpEstimate = RenderEstimate(ESTIMATE_BMP);
  SaveFrames(Out("one.bmp").c_str(), 0);
  EXPECT_EQ(bmpEstimate, static_cast<int>(fs::file_size(out.path() / "one.bmp")));
  // 96 x 64 x 3 = 18432 bytes is the pixel data alone at 24 bits; the headers must push the
  // estimate above it.
  EXPECT_GT(bmpEstimate, 96 * 64 * 3);

  // For a series the estimate is the sum over its files, here two.
  m_oImageDesc.oOutputDesc.iFrameRange = 0 | 1 << 16;
  int jpgEstimate = RenderEstimate(ESTIMATE_JPG);
  SaveFrames(Out("two.jpg").c_str(), 0);
  EXPECT_EQ(jpgEstimate, static_cast<int>(fs::file_size(out.path() / "two001.jpg") +
                                          fs::file_size(out.path() / "two002.jpg")));
  // Estimating must leave no trace: the flag is off again, so later saves are real ones, and its
  // working folder is empty.
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iOutputFlags & OUTPUT_ESTIMATE, 0);
  EXPECT_TRUE(fs::is_empty(app->path() / "System" / "estimate"));
}

}  // namespace
