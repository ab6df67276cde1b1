#include <gtest/gtest.h>

#include <cstring>

#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "runtime/brisk.h"

TEST(MsgBox, FormatsTextAndPassesFlagsAndAnswer) {
  PlatformClearDialogLog();
  PlatformClearDialogAnswers();
  PlatformPushDialogAnswer(nullptr, IDOK);
  EXPECT_EQ(MsgBox(MB_ICONSTOP, nullptr, "Bad format for '%s'", "vxbmp"), IDOK);
  ASSERT_EQ(PlatformGetDialogLogCount(), 1u);
  PlatformDialogRecord record;
  ASSERT_TRUE(PlatformGetDialogLogEntry(0, &record));
  EXPECT_STREQ(record.text, "Bad format for 'vxbmp'");
  EXPECT_EQ(record.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST(EMF2RGB, RefusesMetafilesWithNotSupported) {
  int width = 5, height = 5;
  SetLastError(0);
  EXPECT_EQ(glib::EMF2RGB(reinterpret_cast<HENHMETAFILE>(0x10), 96.0, 96.0, &width, &height, 0, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}
