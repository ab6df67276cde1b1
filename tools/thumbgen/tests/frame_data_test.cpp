/*
 * Checks that writing the frame list rewrites its ini section without disturbing others. The test
 * works in a temporary folder with a prepared ini file and reads the result back through the
 * profile calls.
 */
#include <gtest/gtest.h>

#include "content_files.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "testsupport/temp_dir.h"

namespace {

// The frame list replaces an older one whole and leaves the studio's own sections alone.
TEST(FrameData, ReplacesTheListAndKeepsOtherSections) {
  testsupport::TempDir dir;
  dir.write("q7l2.ini", "[Name]\r\nClassName=Studio\r\n[FrameData]\r\nTotalFrame=9\r\nFrame9=.\\old.gif\r\nModel9=old.scx\r\n");
  // The ini file is addressed relative to the current folder, so this must come before the write.
  ASSERT_TRUE(SetCurrentDirectory(dir.str().c_str()));
  thumbgen::WriteFrameData({{"system\\2d-image01.scx", "map\\a.jpg"}, {"system\\2d-image02.scx", "map\\a.jpg"}},
                           {"system\\2d-image01.gif", "system\\2d-image02.gif"});
  char text[256] = "";
  // The default 255 differs from the old 9 and the new 2, so a missing key cannot pass.
  EXPECT_EQ(GetPrivateProfileInt("FrameData", "TotalFrame", 255, ".\\q7l2.ini"), 2u);
  GetPrivateProfileString("FrameData", "Frame2", "", text, sizeof text, ".\\q7l2.ini");
  EXPECT_STREQ(text, ".\\system\\2d-image02.gif");
  GetPrivateProfileString("FrameData", "Model1", "", text, sizeof text, ".\\q7l2.ini");
  EXPECT_STREQ(text, "system\\2d-image01.scx");
  GetPrivateProfileString("FrameData", "Frame9", "gone", text, sizeof text, ".\\q7l2.ini");
  // Getting the default back proves the old entry was removed.
  EXPECT_STREQ(text, "gone");
  GetPrivateProfileString("Name", "ClassName", "", text, sizeof text, ".\\q7l2.ini");
  EXPECT_STREQ(text, "Studio");
}

}  // namespace
