// The settings file's values with their defaults and ranges, and the product values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/profile.h"
#include "scene/scene_globals.h"
#include "shell/settings.h"
#include "shell/shell_globals.h"
#include "testsupport/temp_dir.h"

namespace {

// Feeds small settings files and stored product values to the shell's readers and compares what
// comes back. Each settings case writes its text to a temporary folder, runs LoadSettings on it
// and checks the globals it fills, while the folder tests do the same through ReadSavedFolders.
// The product tests point the configuration folder at a temporary one, build the keys from three
// texts, and then read and write values under those keys.
struct SettingsCase {
  const char* text;  // the settings file
  int gifColors;
  int imageType, projectType, modelType;
  int placement;
  // BkTileM in the low 16 bits and BkTileN in the high 16, so 20 and 1 give 20 | 1 << 16 = 65556.
  int tiles;
};

class LoadSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(LoadSettingsTest, ReadsValuesWithinTheirRanges) {
  const SettingsCase& c = GetParam();
  testsupport::TempDir dir;
  std::string ini = dir.write("q7l2.ini", c.text).string();
  // The global outlives a case, so it starts at 0, a value no case expects: the placement checked
  // below must have come from this load.
  m_oImageDesc.oSceneDesc.iBgPlacement = 0;
  LoadSettings(ini.c_str());
  EXPECT_EQ(m_oImageDesc.oOutputDesc.iGifColors, c.gifColors) << c.text;
  EXPECT_EQ(g_imageFileType, c.imageType) << c.text;
  EXPECT_EQ(g_projectFileType, c.projectType) << c.text;
  EXPECT_EQ(g_modelFileType, c.modelType) << c.text;
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iBgPlacement, c.placement) << c.text;
  EXPECT_EQ(m_oImageDesc.oSceneDesc.iBgTiles, c.tiles) << c.text;
}

// A value out of range falls back alone: Image=7 gives 1 while Project=2 beside it is kept.
// BackgroundPlace is judged by its halves: 65538 is 0x10002 and stays, 131072 is 0x20000 and
// becomes 0x20001.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSettingsTest,
    testing::Values(
        SettingsCase{"", 256, 1, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Settings]\nImage=7\nProject=2\nModel=3\n", 256, 1, 2, 3, 1, 2 | 2 << 16},
        SettingsCase{"[Settings]\nImage=0\nProject=3\nModel=0\n", 256, 1, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Settings]\nImage=4\nBkTileM=0\nBkTileN=25\n", 256, 4, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Settings]\nBkTileM=20\nBkTileN=1\n", 256, 1, 1, 1, 1, 20 | 1 << 16},
        SettingsCase{"[Settings]\nBackgroundPlace=8\n", 256, 1, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Settings]\nBackgroundPlace=65538\n", 256, 1, 1, 1, 0x10002, 2 | 2 << 16},
        SettingsCase{"[Settings]\nBackgroundPlace=131072\n", 256, 1, 1, 1, 0x20001, 2 | 2 << 16},
        SettingsCase{"[Parameter]\nGIFColor=64\n", 64, 1, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Parameter]\nGIFColor=100\n", 256, 1, 1, 1, 1, 2 | 2 << 16},
        SettingsCase{"[Parameter]\nGIFColor=-4\n", 256, 1, 1, 1, 1, 2 | 2 << 16}));

// An empty Path takes the program folder itself, whereas the absent Project key takes its Project
// subfolder; a filled Model is kept.
TEST(SavedFolders, EmptyValuesTakeTheProgramFolder) {
  testsupport::TempDir dir;
  std::string ini = dir.write("q7l2.ini", "[SavePath]\nPath=\nModel=D:\\Models\n").string();
  ReadSavedFolders(ini.c_str(), "C:\\Studio");
  EXPECT_STREQ(g_imageFolder, "C:\\Studio");
  EXPECT_STREQ(g_modelFolder, "D:\\Models");
  EXPECT_STREQ(g_projectFolder, "C:\\Studio\\Project");
}

// The path is 203 characters long; the program folder replaces it, since a shortened path would
// name some other folder.
TEST(SavedFolders, AFolderTooLongForItsBufferIsNotCut) {
  testsupport::TempDir dir;
  std::string ini = dir.write("q7l2.ini", "[SavePath]\nPath=C:\\" + std::string(200, 'p') + "\n").string();
  ReadSavedFolders(ini.c_str(), "C:\\Studio");
  EXPECT_STREQ(g_imageFolder, "C:\\Studio");
}

class ProductValues : public testing::Test {
 protected:
  // Members are built in declaration order, so `dir` must stay declared before `config`, which
  // takes its path.
  ProductValues() : config("XDG_CONFIG_HOME", dir.str()) {
    std::strcpy(g_companyText, "Maker");
    std::strcpy(g_productText, "Studio");
    std::strcpy(g_versionText, "2.0");
    // Has to come after the three copies, as the keys are put together from those texts.
    BuildProductKeys();
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv config;
};

TEST_F(ProductValues, KeysAreBuiltFromTheThreeTexts) {
  EXPECT_STREQ(g_productKey, "Software\\Maker\\Studio\\2.0");
  EXPECT_STREQ(g_sharedKey, "Software\\Maker\\shared\\Studio\\PackageID");
}

// With nothing stored the flag reads 1 and that "1" is written back. Afterwards "2" counts as off
// just like "0", unlike the update check, where "3" is on.
TEST_F(ProductValues, TipsFlagIsWrittenOnOnFirstRead) {
  EXPECT_EQ(ReadOnOffFlag("SHOWTIPS"), 1);
  char value[64];
  ReadProductRegValue("SHOWTIPS", value, sizeof value);
  EXPECT_STREQ(value, "1");
  for (const char* off : {"0", "2"}) {
    WriteProductRegValue("SHOWTIPS", off);
    EXPECT_EQ(ReadOnOffFlag("SHOWTIPS"), 0) << off;
  }
}

TEST_F(ProductValues, UpdateCheckIsOnUnlessZero) {
  EXPECT_EQ(IsUpdateCheckOn(), 1);
  WriteProductRegValue("Check Update", "0");
  EXPECT_EQ(IsUpdateCheckOn(), 0);
  WriteProductRegValue("Check Update", "3");
  EXPECT_EQ(IsUpdateCheckOn(), 1);
}

TEST_F(ProductValues, AMissingValueReadsEmpty) {
  // The old content shows that a missing value empties the buffer and does not leave it untouched.
  char value[16] = "stale";
  ReadProductRegValue("Product Build", value, sizeof value);
  EXPECT_STREQ(value, "");
  ReadProductRegValue("Product Build", nullptr, 0);
}

}  // namespace
