// The text and animation templates render as their names say, through the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include "content_fixture.h"
#include "engine/pictor2.h"
#include "scene/scene_globals.h"
#include "scene/scene_reset.h"

namespace {

// Rendering, indexing and measuring share these sizes, so a change here keeps them in step, but
// the pixel thresholds in the checks were set for this picture size.
constexpr int kWidth = 208, kHeight = 100;

struct Picture {
  std::vector<uint8_t> bgra;
  std::vector<int32_t> axes;  // the engine's projected axis points: where the object stands
  // c follows the BGRA order: 0 is blue, 1 green, 2 red. The position is not checked, so the
  // picture must hold pixels.
  int At(int x, int y, int c) const { return bgra[(static_cast<size_t>(y) * kWidth + x) * 4 + c]; }
  // Pixels that differ from the background (the top-left corner, which no template reaches).
  bool Ink(int x, int y) const {
    // One colour channel more than 12 away is enough, and alpha is ignored. Against a background
    // of 235, a value of 247 is still background and 248 is ink.
    for (int c = 0; c < 3; ++c)
      if (std::abs(At(x, y, c) - At(0, 0, c)) > 12) return true;
    return false;
  }
};

// The sample text "Text" with the template `model` (or the still text with `animation`
// applied) at engine frame `frame`.
Picture Render(const std::string& model, int frame, const std::string& animation = "") {
  ResetImageDesc(1);
  ImageDesc& d = m_oImageDesc;
  std::memset(&d.oOutputDesc, 0, sizeof d.oOutputDesc);
  SceneDesc& s = d.oSceneDesc;
  std::snprintf(s.szModelPath, sizeof s.szModelPath, ".\\%s", model.c_str());
  std::snprintf(d.oAnmDesc.szAnimPath, sizeof d.oAnmDesc.szAnimPath, "%s", animation.empty() ? "" : (".\\" + animation).c_str());
  std::strcpy(d.oTextMesh.text, "Text");
  d.oTextMesh.textLength = 4;
  // Output and render sizes are set alike, so the buffer holds 208 x 100 x 4 = 83200 bytes, the
  // amount copied below.
  s.iWidth = s.iRenderWidth = kWidth;
  s.iHeight = s.iRenderHeight = kHeight;
  s.iOffsetX = s.iOffsetY = 0;
  d.oAnmDesc.iCurrentFrame = frame;
  Picture p;
  if (!GenerateImage2(&d)) return p;
  const uint8_t* pixels = s.pOutBuffer.get();
  // The pixels are copied because the buffer belongs to the global record, which the next call
  // resets, while the tests compare several pictures at once.
  p.bgra.assign(pixels, pixels + static_cast<size_t>(kWidth) * kHeight * 4);
  p.axes.assign(s.aiAxisPoints, s.aiAxisPoints + 8);
  return p;
}

// The position, colour and height fields hold sums while Measure runs and become means at its end.
// Without ink they all stay 0.
struct Ink {
  int count = 0;
  double energy = 0;  // summed difference of every ink pixel from the background
  double x = 0, z = 0, r = 0, g = 0, b = 0;  // mean position (z up) and colour of the ink
  int left = 0, right = 0;                    // ink in the left and right halves of the ink's span
  double leftZ = 0, rightZ = 0;               // mean height of the ink in the left and right thirds
};

// Takes two passes, because halves and thirds can be told apart only once the horizontal span of
// the ink is known.
Ink Measure(const Picture& p) {
  Ink ink;
  int minX = kWidth, maxX = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (p.Ink(x, y)) minX = std::min(minX, x), maxX = std::max(maxX, x);
  int leftCount = 0, rightCount = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!p.Ink(x, y)) continue;
      ++ink.count;
      for (int c = 0; c < 3; ++c) ink.energy += std::abs(p.At(x, y, c) - p.At(0, 0, c));
      // Turns the row into a height: the top row y = 0 gives 100 and the bottom row y = 99 gives
      // 1.
      ink.x += x, ink.z += kHeight - y;
      ink.r += p.At(x, y, 2), ink.g += p.At(x, y, 1), ink.b += p.At(x, y, 0);
      (x < (minX + maxX) / 2 ? ink.left : ink.right) += 1;
      // For ink from x = 30 to 150 a third is 40 wide: the left one is x < 70, the right one x >
      // 110. Ink between them counts in neither mean.
      if (x < minX + (maxX - minX) / 3) ink.leftZ += kHeight - y, ++leftCount;
      if (x > maxX - (maxX - minX) / 3) ink.rightZ += kHeight - y, ++rightCount;
    }
  if (ink.count) ink.x /= ink.count, ink.z /= ink.count, ink.r /= ink.count, ink.g /= ink.count, ink.b /= ink.count;
  if (leftCount) ink.leftZ /= leftCount;
  if (rightCount) ink.rightZ /= rightCount;
  return ink;
}

using Check = std::function<void(const Ink& first, const Ink& middle, const Ink& last)>;

TEST(TextTemplates, EachRendersAsItsNameSaysAtItsFirstMiddleAndLastFrame) {
  // Keyed by template name. In the checks a, m and z are the first, middle and last frame; a
  // parameter without a name is not examined.
  const std::map<std::string, Check> checks = {
      {"textc_fade_in",
       [](const Ink& a, const Ink& m, const Ink& z) {
         EXPECT_LT(a.energy, m.energy);
         EXPECT_LT(m.energy, z.energy);
         // While only the left characters show, the mean position lies left of that of the whole
         // word; 5 pixels keep small shifts from passing.
         EXPECT_LT(m.x, z.x - 5) << "the characters come in from the left";
       }},
      {"textc_fade_in_out",
       [](const Ink& a, const Ink& m, const Ink& z) {
         EXPECT_GT(m.energy, a.energy);
         EXPECT_GT(m.energy, z.energy);
       }},
      {"textc_color", [](const Ink& a, const Ink& m, const Ink&) { EXPECT_GT(m.g - a.g, 20) << "red turns yellow"; }},
      {"textc_color2", [](const Ink& a, const Ink&, const Ink& z) { EXPECT_GT(z.r - a.r, 40) << "blue turns orange"; EXPECT_LT(z.b, a.b); }},
      {"textc_color3", [](const Ink& a, const Ink& m, const Ink&) { EXPECT_GT(std::abs(m.g - a.g) + std::abs(m.b - a.b), 15); }},
      {"textc_opacity", [](const Ink& a, const Ink& m, const Ink& z) { EXPECT_LT(m.energy, a.energy * 0.8); EXPECT_EQ(z.count, a.count); }},
      {"textw_magiclamp",
       [](const Ink& a, const Ink&, const Ink& z) {
         // Compares the mean heights of the outer thirds: a level line gives about 0, a bent one a
         // clear difference, which must have shrunk by the last frame.
         EXPECT_GT(a.leftZ - a.rightZ, 8) << "the lattice bends the line down to the right";
         EXPECT_LT(std::abs(z.leftZ - z.rightZ), a.leftZ - a.rightZ);
       }},
      {"textw_neon",
       [](const Ink&, const Ink& m, const Ink& z) {
         for (const Ink* i : {&m, &z}) {
           EXPECT_GT(i->b - i->g, 40) << "blue tubes";
           EXPECT_GT(i->r, i->g) << "pink faces";
         }
       }},
      {"textw_stamp",
       [](const Ink& a, const Ink&, const Ink& z) {
         // No pixel may differ from the background at the start, so only the last frame has a
         // colour to test.
         EXPECT_EQ(a.count, 0) << "nothing stamped yet";
         EXPECT_GT(z.r - std::max(z.g, z.b), 40) << "red ink";
       }},
      {"text_wave", [](const Ink& a, const Ink& m, const Ink&) { EXPECT_NE(std::lround(a.z), std::lround(m.z)); }},
      {"text_drop", [](const Ink& a, const Ink&, const Ink& z) { EXPECT_LT(a.count, z.count); }},
      {"text_spin", [](const Ink&, const Ink& m, const Ink& z) { EXPECT_NE(m.count, z.count); }},
      {"text_zoom", [](const Ink& a, const Ink& m, const Ink& z) { EXPECT_LT(a.count, m.count); EXPECT_GT(z.count, 0); }},
  };
  for (const auto& [name, check] : checks) {
    SCOPED_TRACE(name);
    const std::string model = "textanim\\" + name + ".scx";
    const int n = GetFrameCount2((".\\" + model).c_str());
    ASSERT_GT(n, 0);
    // For 90 frames this renders 0, 45 and 89; frames count from 0, so n - 1 is the last.
    const Picture first = Render(model, 0), middle = Render(model, n / 2), last = Render(model, n - 1);
    // Must come before Measure, which reads pixels without checking that there are any.
    ASSERT_FALSE(first.bgra.empty() || middle.bgra.empty() || last.bgra.empty());
    check(Measure(first), Measure(middle), Measure(last));
  }
}

// A light effect changes the light on the text, not the text: the object stays where it is
// (the engine's axis points) and its shading changes.
TEST(AnimationTemplates, LightEffectsRelightTheSceneBetweenFrames) {
  const auto& page = contenttest::Page(6);
  const thumbgen::Group* lights = nullptr;
  for (const auto& group : page.groups)
    if (group.name == "Light effects") lights = &group;
  ASSERT_NE(lights, nullptr);
  for (const auto& item : lights->items) {
    SCOPED_TRACE(item.file);
    const int n = GetFrameCount2((".\\" + item.file).c_str());
    const Picture a = Render("textanim\\textw_still.scx", 0, item.file), b = Render("textanim\\textw_still.scx", n / 2, item.file);
    ASSERT_FALSE(a.bgra.empty() || b.bgra.empty());
    // The axis points must match exactly. A light change leaves them alone, whereas any movement
    // of the object would shift them.
    EXPECT_EQ(a.axes, b.axes) << "the text itself moved";
    int both = 0;
    double shading = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Only pixels that are ink in both pictures count, so a pixel that merely crosses the ink
        // threshold adds nothing to the shading difference.
        if (!a.Ink(x, y) || !b.Ink(x, y)) continue;
        ++both;
        for (int c = 0; c < 3; ++c) shading += std::abs(a.At(x, y, c) - b.At(x, y, c));
      }
    // Requires enough shared pixels for a meaningful mean, and keeps the division below away from
    // zero.
    ASSERT_GT(both, 100);
    // The difference is summed over three channels, so 10 means a little over 3 per channel and
    // pixel.
    EXPECT_GT(shading / both, 10) << "the light did not change";
  }
}

// A motion template moves the object: the ink's place or size changes over the frames.
TEST(AnimationTemplates, MotionsMoveTheObject) {
  for (const auto& group : contenttest::Page(6).groups) {
    if (group.name == "Light effects") continue;
    for (const auto& item : group.items) {
      SCOPED_TRACE(item.file);
      const int n = GetFrameCount2((".\\" + item.file).c_str());
      std::vector<Ink> inks;
      // Picks five frames from first to last: for 90 frames 0, 22, 44, 66 and 89.
      for (int k = 0; k < 5; ++k) inks.push_back(Measure(Render("textanim\\textw_still.scx", k * (n - 1) / 4, item.file)));
      double most = 0;
      // Compares all pairs, not just first and last, because a motion may end where it began. The
      // ink count is divided by 50 to weigh it against pixels of movement: a change of 100 ink
      // pixels counts like a shift of 2.
      for (const Ink& a : inks)
        for (const Ink& b : inks) most = std::max(most, std::abs(a.x - b.x) + std::abs(a.z - b.z) + std::abs(a.count - b.count) / 50.0);
      EXPECT_GT(most, 2.0);
    }
  }
}

}  // namespace
