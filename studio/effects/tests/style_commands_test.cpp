// Effect commands on the current style, checked against the fake engine's ranges.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "doubles.h"
#include "effects/style_commands.h"
#include "platform/ptr32.h"
#include "scene/scene_globals.h"
#include "scene/studio_state.h"

namespace {

// Entries hold 32-bit handles, not pointers. Comparing the result with a global buffer's address,
// as several tests do, proves that the entry refers to that buffer and not to a copy of its text.
const char* Referenced(int32_t handle) { return static_cast<const char*>(Ptr32Get(static_cast<uint32_t>(handle))); }

// A style of `code` with the fake engine's ranges and defaults in every value.
void StartStyle(EffectCode code) {
  // Tests compare whole records with memcmp, so what is not set below must be zero and not left
  // from an earlier test.
  std::memset(&g_currentStyle, 0, sizeof g_currentStyle);
  g_currentStyle.effectCode = code;
  g_currentStyle.parameterCount = fx::kEntries;
  for (int k = 0; k < fx::kEntries; ++k) {
    ParameterEntry& e = g_currentStyle.entries[k];
    e.minimum = std::bit_cast<int32_t>(fx::Low(k));
    e.maximum = std::bit_cast<int32_t>(fx::High(k));
    // The values 7000 + k differ from entry to entry and from what the tested commands store, so a
    // write to the wrong entry shows up.
    e.value = e.defaultValue = fx::Default(k);
  }
}

class StyleCommands : public testing::Test {
 protected:
  void SetUp() override {
    fx::ResetHost();
    std::memset(g_styleTable, 0, sizeof g_styleTable);
    StartStyle(EFFECT_GOLD);
  }
};

struct PercentCase {
  int id;
  int entry;
};
constexpr PercentCase kPercentCommands[] = {
    {0x10000485, 0}, {0x100004bc, 0}, {0x100004c2, 0}, {0x100004c4, 0}, {0x100004c8, 0}, {0x10000484, 1},
    {0x1000048a, 1}, {0x100004bd, 1}, {0x100004c5, 1}, {0x1000048c, 2}, {0x1000049b, 2}, {0x100004a1, 2},
    {0x100004a4, 2}, {0x100004a7, 2}, {0x100004af, 2}, {0x100004b2, 2}, {0x100004b5, 2}, {0x100004c6, 2},
    {0x100004cc, 2}, {0x100004ce, 2}, {0x10000486, 3}, {0x100004be, 3}, {0x10000493, 4}, {0x100004aa, 4},
    {0x100004b7, 4}, {0x100004b9, 4}, {0x100004a9, 5}, {0x10000494, 6},
};

TEST_F(StyleCommands, PercentagesScaleIntoTheEntryRangeWithExactEnds) {
  for (const PercentCase& c : kPercentCommands) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    const ParameterEntry& e = g_currentStyle.entries[c.entry];
    ApplyStyleCommand(c.id, 0);
    // The ends are compared bit for bit, since 0 and 100 must give the exact limits and not a
    // rounded sum. For entry 0, 37 gives 0.1 + 2.6 * 0.37 = 1.062, where a small tolerance is
    // allowed.
    EXPECT_EQ(e.value, e.minimum);
    ApplyStyleCommand(c.id, 100);
    EXPECT_EQ(e.value, e.maximum);
    ApplyStyleCommand(c.id, 37);
    const float expected = fx::Low(c.entry) + (fx::High(c.entry) - fx::Low(c.entry)) * 0.37f;
    EXPECT_NEAR(std::bit_cast<float>(e.value), expected, 1e-5f);
    // The page sync's way back shows the percentage that was sent.
    for (int percent = 0; percent <= 100; ++percent) {
      // All 101 percentages have to come back unchanged; otherwise a slider would creep when the
      // page sync shows the stored value.
      ApplyStyleCommand(c.id, percent);
      ASSERT_EQ(PercentOfParameterRange(e), percent) << percent;
    }
    // Only that entry changed.
    for (int k = 0; k < fx::kEntries; ++k) {
      if (k != c.entry) {
        EXPECT_EQ(g_currentStyle.entries[k].value, fx::Default(k)) << k;
      }
    }
    // The reference e stays valid because the style is refilled in place. Without the refill, this
    // entry would fail the untouched check of a following command that writes another entry.
    StartStyle(EFFECT_GOLD);
  }
}

struct ValueCase {
  int id;
  int entry;
  int sent;
  int stored;
};
// For a colour the outer bytes change places: 0x00123456 is stored as 0x00563412, and pure green
// stays as it is. The switches reduce 5 and 9 to 1.
constexpr ValueCase kValueCommands[] = {
    // colours: the panel's COLORREF with red and blue exchanged
    {0x1000048d, 1, 0x00123456, 0x00563412}, {0x10000490, 1, 0x000000ff, 0x00ff0000},
    {0x10000497, 1, 0x00ff0000, 0x000000ff}, {0x1000049a, 1, 0x0000ff00, 0x0000ff00},
    {0x1000049d, 1, 0x00010203, 0x00030201}, {0x100004a0, 1, 0x00abcdef, 0x00efcdab},
    {0x100004a3, 1, 0x00102030, 0x00302010}, {0x100004a6, 1, 0x00405060, 0x00605040},
    {0x100004ca, 1, 0x00708090, 0x00908070}, {0x100004d0, 1, 0x00a0b0c0, 0x00c0b0a0},
    {0x100004d1, 1, 0x00d0e0f0, 0x00f0e0d0}, {0x1000048f, 2, 0x00112233, 0x00332211},
    {0x10000491, 2, 0x00445566, 0x00665544}, {0x100004c0, 2, 0x00778899, 0x00998877},
    {0x10000495, 3, 0x00aabbcc, 0x00ccbbaa}, {0x1000048e, 4, 0x00ddeeff, 0x00ffeedd},
    {0x100004bb, 5, 0x00010000, 0x00000001},
    // ranged ints and the realistic panel's %Abs as sent
    {0x10000498, 2, 7, 7}, {0x1000049e, 2, 3, 3}, {0x10000488, 7, 1, 1},
    // switches
    {0x100004c7, 1, 5, 1}, {0x100004c7, 1, 0, 0}, {0x100004c9, 4, 9, 1}, {0x100004c9, 4, 0, 0},
};

TEST_F(StyleCommands, ColoursIntsAndSwitchesGoIntoTheirEntry) {
  for (const ValueCase& c : kValueCommands) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.sent);
    StartStyle(EFFECT_GOLD);
    ApplyStyleCommand(c.id, c.sent);
    EXPECT_EQ(g_currentStyle.entries[c.entry].value, c.stored);
    for (int k = 0; k < fx::kEntries; ++k) {
      if (k != c.entry) {
        EXPECT_EQ(g_currentStyle.entries[k].value, fx::Default(k)) << k;
      }
    }
  }
}

TEST_F(StyleCommands, LineWidthRowRIsWidthRPlusOne) {
  // Twelve ids share this rule. Rows count from 0 and widths from 1, so rows 0 to 7 give widths 1
  // to 8.
  for (int id = 0x100004d2; id <= 0x100004dd; ++id) {
    for (int row = 0; row < 8; ++row) {
      ApplyStyleCommand(id, row);
      EXPECT_EQ(g_currentStyle.entries[0].value, row + 1) << std::hex << id;
    }
  }
}

TEST_F(StyleCommands, ReflectionSwitchFillsOrEmptiesTheMapKeepingTheReference) {
  for (int id : {0x100004ae, 0x100004b1, 0x100004b4}) {
    ApplyStyleCommand(id, 1);
    EXPECT_EQ(g_currentStyle.entries[4].value, 1);
    EXPECT_STREQ(Referenced(g_currentStyle.entries[7].value), ".\\system\\CHRMWARP.gif");
    // Switching off empties the path buffer but leaves entry 7 referring to it, so switching on
    // again just has to fill the same buffer.
    ApplyStyleCommand(id, 0);
    EXPECT_EQ(g_currentStyle.entries[4].value, 0);
    EXPECT_EQ(Referenced(g_currentStyle.entries[7].value), g_reflectionMapPath);
    EXPECT_STREQ(g_reflectionMapPath, "");
  }
}

TEST_F(StyleCommands, BumpSwitchAndIdsOutsideTheRangeChangeNothing) {
  fx::host().selectedEntry = 2;
  StyleRecord before = g_currentStyle;
  // The ids include the neighbours of the accepted range, 0x10000483 and 0x100004df, and two whose
  // low digits match real commands, 0x00000484 and 0x20000485, which a test of the low word alone
  // would let through.
  for (int id : {0x100004ac, 0x10000483, 0x100004df, 0x00000484, 0x20000485, -1, 0}) {
    ApplyStyleCommand(id, 55);
    EXPECT_EQ(std::memcmp(&g_currentStyle, &before, sizeof before), 0) << std::hex << id;
    EXPECT_EQ(g_styleTable[2].effectCode, 0) << std::hex << id;
  }
  EXPECT_TRUE(fx::host().pageSyncs.empty());
}

TEST_F(StyleCommands, EveryCommandStoresTheStyleInTheSelectedSlotOnlyInsideTheTable) {
  for (int selected : {0, 1, 25}) {
    fx::host().selectedEntry = selected;
    ApplyStyleCommand(0x10000485, 50);
    EXPECT_EQ(std::memcmp(&g_styleTable[selected], &g_currentStyle, sizeof g_currentStyle), 0) << selected;
  }
  // Numbers outside the table are never indexes: the style stays current only.
  std::memset(g_styleTable, 0, sizeof g_styleTable);
  // Slot 25 is the last one, so 26 is the first number past the table.
  for (int selected : {26, 27, 1000, -1}) {
    fx::host().selectedEntry = selected;
    ApplyStyleCommand(0x10000485, 60);
    // All slots are looked at, because a number forced into range could land in some other one.
    for (const StyleRecord& slot : g_styleTable) EXPECT_EQ(slot.effectCode, 0) << selected;
  }
}

constexpr int kResetCommands[] = {0x10000487, 0x10000489, 0x1000048b, 0x10000492, 0x10000496, 0x10000499,
                                  0x1000049c, 0x1000049f, 0x100004a2, 0x100004a5, 0x100004ad, 0x100004b0,
                                  0x100004b3, 0x100004b6, 0x100004b8, 0x100004ba, 0x100004bf, 0x100004c1,
                                  0x100004c3, 0x100004cb, 0x100004cd, 0x100004cf, 0x100004a8};

// The list includes 0x10000487, the realistic panel's reset. With the silver style it must leave
// the bump path alone, so the effect code decides and not the command id.
TEST_F(StyleCommands, ResetsGiveTheEnginesDefaultsAndTouchNoPathOutsideTheRealisticStyle) {
  for (int id : kResetCommands) {
    SCOPED_TRACE(testing::Message() << std::hex << id);
    fx::ResetHost();
    StartStyle(EFFECT_SILVER);
    // No entry has -5 as its default, so an entry the reset skipped would keep it and fail.
    for (int k = 0; k < fx::kEntries; ++k) g_currentStyle.entries[k].value = -5;
    std::strcpy(g_bumpMapPath, "kept.bmp");
    std::strcpy(g_bumpChosenPath, "chosen.bmp");
    g_bumpEnabled = 1;
    ApplyStyleCommand(id, 0);
    for (int k = 0; k < fx::kEntries; ++k) EXPECT_EQ(g_currentStyle.entries[k].value, fx::Default(k)) << k;
    EXPECT_STREQ(g_bumpMapPath, "kept.bmp");
    EXPECT_STREQ(g_bumpChosenPath, "chosen.bmp");
    EXPECT_EQ(g_bumpEnabled, 1);
    EXPECT_EQ(fx::host().styleInfoCodes, std::vector<int>{EFFECT_SILVER});
    EXPECT_EQ(fx::host().pageSyncs, (std::vector<std::pair<int, int>>{{5, 0}}));
  }
}

TEST_F(StyleCommands, RealisticResetTurnsTheBumpOffWithTheDefaultImage) {
  StartStyle(EFFECT_BUMP);
  std::strcpy(g_bumpMapPath, ".\\map\\mine.bmp");
  g_bumpEnabled = 1;
  ApplyStyleCommand(0x10000487, 0);
  EXPECT_EQ(g_bumpEnabled, 0);
  EXPECT_STREQ(g_bumpChosenPath, ".\\map\\bump01.bmp");
  EXPECT_STREQ(g_bumpMapPath, ".\\map\\bump01.bmp");
  // Entry 6 now holds the handle of g_bumpMapPath instead of the engine's number, so the loop
  // below leaves it out.
  EXPECT_EQ(Referenced(g_currentStyle.entries[6].value), g_bumpMapPath);
  for (int k = 0; k < fx::kEntries; ++k) {
    if (k != 6) {
      EXPECT_EQ(g_currentStyle.entries[k].value, fx::Default(k)) << k;
    }
  }
}

TEST_F(StyleCommands, ChoosingABumpImageShowsItAndTurnsTheBumpOn) {
  StartStyle(EFFECT_BUMP);
  std::strcpy(g_bumpMapPath, "old.bmp");
  g_bumpEnabled = 0;
  // chosenFile is empty after SetUp, so the chooser returns 0 and nothing may change, not even the
  // switch.
  ApplyStyleCommand(0x100004ab, 0);  // cancelled
  EXPECT_STREQ(g_bumpMapPath, "old.bmp");
  EXPECT_EQ(g_bumpEnabled, 0);
  EXPECT_TRUE(fx::host().bumpImages.empty());

  fx::host().chosenFile = ".\\map\\stone.bmp";
  ApplyStyleCommand(0x100004ab, 0);
  EXPECT_STREQ(g_bumpMapPath, ".\\map\\stone.bmp");
  EXPECT_STREQ(g_bumpChosenPath, ".\\map\\stone.bmp");
  EXPECT_STREQ(m_oImageDesc.oSceneDesc.szBumpPath, ".\\map\\stone.bmp");
  EXPECT_EQ(g_bumpEnabled, 1);
  EXPECT_EQ(Referenced(g_currentStyle.entries[6].value), g_bumpMapPath);
  EXPECT_EQ(fx::host().bumpImages, std::vector<std::string>{".\\map\\stone.bmp"});

  // A path that does not fit its 128-byte buffer is refused by the dialog side, never cut.
  fx::host().chosenFile = std::string(200, 'x');
  ApplyStyleCommand(0x100004ab, 0);
  EXPECT_STREQ(g_bumpMapPath, ".\\map\\stone.bmp");
}

struct SketchCase {
  int sent;
  char letter;
  int kept;
};
// Sets run from 1 to 8 as letters A to H. Numbers outside, here 0, 9 and 28, fall back to set 1,
// and kept shows that the corrected number is stored.
constexpr SketchCase kSketchSets[] = {{1, 'A', 1}, {3, 'C', 3}, {8, 'H', 8}, {0, 'A', 1}, {9, 'A', 1}, {28, 'A', 1}};

TEST_F(StyleCommands, SketchSetsPointTheTexturesAtTheirFilesAndKeepTheSet) {
  for (const SketchCase& c : kSketchSets) {
    SCOPED_TRACE(c.sent);
    fx::ResetHost();
    // This has to follow ResetHost, which sets selectedEntry back to 0.
    fx::host().selectedEntry = 4;
    StartStyle(EFFECT_SKETCH_TOON);
    ApplyStyleCommand(0x100004de, c.sent);
    for (int k = 0; k < 4; ++k) {
      const std::string expected = std::string(".\\system\\sketch") + c.letter + std::to_string(k) + ".bmp";
      EXPECT_STREQ(g_sketchTexturePaths[k], expected.c_str());
      // Texture k belongs to entry 3 + k: set 3 with k = 2 puts .\system\sketchC2.bmp behind entry
      // 5.
      EXPECT_EQ(Referenced(g_currentStyle.entries[3 + k].value), g_sketchTexturePaths[k]);
    }
    const std::string preview = std::string(".\\system\\sketch") + c.letter + "I.bmp";
    EXPECT_STREQ(g_sketchPreviewPath, preview.c_str());
    EXPECT_EQ(fx::host().previews, std::vector<std::string>{preview});
    EXPECT_EQ(SketchSetOf(g_currentStyle), c.kept);
    // The set number lies inside the record itself, so it goes along when the style is copied to
    // slot 4.
    EXPECT_EQ(reinterpret_cast<const int32_t*>(&g_currentStyle)[kSketchSetInt], c.kept);
    EXPECT_EQ(std::memcmp(&g_styleTable[4], &g_currentStyle, sizeof g_currentStyle), 0);
  }
}

TEST_F(StyleCommands, ModifiedFlagsFollowTheGalleryAndNeverIndexPastTheirEnd) {
  fx::host().galleryItems = 3;
  ASSERT_NE(AllocStyleModifiedFlags(), nullptr);
  // Three gallery items give four flags, because the numbers 0 to 3 are all valid.
  EXPECT_EQ(g_styleModifiedCount, 4);
  for (int n : {0, 1, 2, 3}) EXPECT_EQ(IsStyleModified(n), 0);
  fx::host().selectedEntry = 3;
  StoreCurrentStyle();
  EXPECT_EQ(IsStyleModified(3), 1);
  // The number 4 is a valid table slot but has no flag: the style is still stored there, and the
  // query for its flag answers 0.
  fx::host().selectedEntry = 4;  // past the flags
  StoreCurrentStyle();
  EXPECT_EQ(IsStyleModified(4), 0);
  EXPECT_EQ(std::memcmp(&g_styleTable[4], &g_currentStyle, sizeof g_currentStyle), 0);
  FreeStyleModifiedFlags();
  EXPECT_EQ(IsStyleModified(3), 0);
}

}  // namespace
