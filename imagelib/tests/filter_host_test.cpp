#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "imagelib/filter_manager.h"
#include "platform/dialogs.h"
#include "testsupport/temp_dir.h"

namespace {

const std::string kFakeFolder = std::string(LUMORA_TEST_DIR) + "/fake_filters";

class FilterHost : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformClearDialogLog();
    manager = std::make_unique<glib::FilterManager>((kFakeFolder + "\\").c_str());
  }
  unsigned Detect(const std::string& name, const std::string& content) {
    const glib::FilterFormatDesc* format = manager->DetectFormat(tmp.write(name, content).c_str());
    return format ? format->formatId : 0;
  }

  testsupport::TempDir tmp;
  std::unique_ptr<glib::FilterManager> manager;
};

TEST_F(FilterHost, RegistersModulesInLoadOrderAndReportsBadOnes) {
  EXPECT_STREQ(manager->GetFolder(), kFakeFolder.c_str());
  ASSERT_EQ(manager->GetFormatCount(), 4u);
  const unsigned ids[] = {100, 101, 0x8005, 102};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(manager->GetFormat(i)->formatId, ids[i]);
  // Only a module's first format carries its handle, so it is freed once.
  EXPECT_NE(manager->GetFormat(0)->module, nullptr);
  EXPECT_EQ(manager->GetFormat(1)->module, nullptr);
  EXPECT_NE(manager->GetFormat(3)->module, nullptr);
  EXPECT_EQ(manager->GetFormat(0)->readOnly, 0);
  EXPECT_EQ(manager->GetFormat(3)->readOnly, 1);
  EXPECT_NE(manager->GetFormat(0)->loadImageThumbnail, nullptr);
  EXPECT_EQ(manager->GetFormat(3)->loadImageThumbnail, nullptr);
  EXPECT_EQ(manager->GetFormat(1)->pattern.Length(), 2u) << "pattern bytes keep their NUL";

  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord record;
  ASSERT_TRUE(PlatformGetDialogLogEntry(0, &record));
  EXPECT_STREQ(record.text, "Bad format for 'vxbmp'");
  EXPECT_EQ(record.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST_F(FilterHost, DetectsByHeaderThenByExtensionForWeakPatterns) {
  const std::string weak("\x00\x01\x00\x09", 4);
  const struct {
    const char* name;
    std::string content;
    unsigned id;
  } cases[] = {
      {"a.bin", "FAKE\x01", 100},
      {"b.bin", "fAke", 100},  // "A" in a pattern is the upper-case class
      {"b2.bin", "fake", 0},
      {"c.bin", "FA", 0},
      {"d.bin", "RDON", 102},
      {"e.WEA", weak, 101},
      {"f.fak", weak, 100},  // the extension names another format
      {"g.xyz", weak, 0},
      {"noext", weak, 0},
      {"h.fak", "none of these", 0},  // detection never falls back to the extension alone
      {"empty.fak", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Detect(c.name, c.content), c.id) << c.name;
  EXPECT_EQ(manager->DetectFormat(nullptr), nullptr);
  EXPECT_EQ(manager->DetectFormat(""), nullptr);
  EXPECT_EQ(manager->DetectFormat((tmp / "missing.fak").c_str()), nullptr);
}

TEST_F(FilterHost, FindsFormatsByExtension) {
  const struct {
    const char* path;
    unsigned id;
  } cases[] = {{"PIC.FK2", 100}, {"x.fak", 100}, {"x.rdo", 102}, {"dir.fak\\noext", 0}, {"x.", 0}, {"x.fa", 0}};
  for (const auto& c : cases) {
    const glib::FilterFormatDesc* format = manager->FormatByExtension(c.path);
    EXPECT_EQ(format ? format->formatId : 0, c.id) << c.path;
  }
}

TEST_F(FilterHost, RefusesSavesAboveTheLastIdReadOnlyOrUnknown) {
  glib::ImageDataExchange x;
  std::string out = (tmp / "out.fak").string();
  for (unsigned id : {0x8005u, 102u, 555u}) {
    glib::BaseFormatDesc options(id);
    EXPECT_FALSE(manager->SaveImage(out.c_str(), &x, &options)) << id;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(FilterHost, DispatchesInformationToTheDetectedModule) {
  std::string file = tmp.write("i.fak", std::string("FAKE\x01\x03\x02\x05", 8)).string();
  glib::IMGInfo* info = nullptr;
  EXPECT_TRUE(manager->GetFileInfo(file.c_str(), &info));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_formatId, 100u);
  EXPECT_EQ(info->m_width, 3);
  EXPECT_EQ(info->m_height, 2);
  delete info;
}

}  // namespace
