#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/system.h"

namespace {

const bool kHeadless = [] {
  setenv("LUMORA_DISPLAY", "headless", 1);
  return true;
}();

HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(mem), bytes, size);
  GlobalUnlock(mem);
  return mem;
}

TEST(Clipboard, TextAndDibRoundTripWhileOpen) {
  (void)kHeadless;
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_NE(SetClipboardData(CF_TEXT, Block("hello", 6)), nullptr);
  BITMAPINFOHEADER dib{sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 4, 0, 0, 0, 0};
  unsigned char packed[sizeof dib + 4];
  std::memcpy(packed, &dib, sizeof dib);
  std::memcpy(packed + sizeof dib, "\x10\x20\x30\x00", 4);
  EXPECT_NE(SetClipboardData(CF_DIB, Block(packed, sizeof packed)), nullptr);
  // Setting a format again replaces (and frees) the old block.
  EXPECT_NE(SetClipboardData(CF_TEXT, Block("hello again", 12)), nullptr);
  EXPECT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "hello again");
  HANDLE dibData = GetClipboardData(CF_DIB);
  ASSERT_NE(dibData, nullptr);
  EXPECT_EQ(GlobalSize(dibData), sizeof packed);
  EXPECT_EQ(std::memcmp(GlobalLock(dibData), packed, sizeof packed), 0);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, CallsNeedTheClipboardOpen) {
  EXPECT_FALSE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());
  HGLOBAL mem = Block("x", 2);
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), nullptr);
  GlobalFree(mem);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // no delayed rendering
  EXPECT_TRUE(CloseClipboard());
  UINT a = RegisterClipboardFormat("Lumora Style");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("lumora style"), a);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);
}

}  // namespace
