// Arbitrary bytes as text: every text function takes them without reading past the given
// length, in single- and double-byte code pages.
#include <gtest/gtest.h>

#include <random>

#include "font_test_support.h"

namespace {

TEST(TextInput, RandomBytesInEveryTextFunction) {
  std::mt19937 random(20240611);
  for (UINT codePage : {1252u, 932u, 936u}) {
    fonttest::ScopedCodePage active(codePage);
    fonttest::DibCanvas canvas(64, 32);
    fonttest::SelectedFont font(canvas.dc(), -11, "Droid Sans Fallback");
    for (int round = 0; round < 300; ++round) {
      // Exactly-sized buffers so the sanitizer catches any read past the length.
      const size_t length = random() % 24;
      std::vector<char> text(length);
      for (char& c : text) c = static_cast<char>(random() % 256);
      SIZE size{};
      ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), text.data(), int(length), &size));
      EXPECT_GE(size.cx, 0);
      ASSERT_TRUE(TextOut(canvas.dc(), int(random() % 80) - 8, int(random() % 40) - 8, text.data(), int(length)));
      RECT rect{0, 0, int(random() % 64), 32};
      const UINT formats[] = {DT_WORDBREAK, DT_SINGLELINE | DT_END_ELLIPSIS, DT_CALCRECT | DT_WORDBREAK, DT_CENTER};
      const int height = DrawText(canvas.dc(), text.data(), int(length), &rect, formats[round % 4]);
      EXPECT_GE(height, 0);
      GLYPHMETRICS gm;
      MAT2 identity = fonttest::Identity();
      const UINT code = length >= 2 ? (BYTE(text[0]) << 8 | BYTE(text[1])) : BYTE(length ? text[0] : 0);
      std::vector<uint8_t> outline = fonttest::ReadOutline(canvas.dc(), code, GGO_NATIVE, &gm, &identity);
      fonttest::ParseOutline(outline);
    }
  }
}

}  // namespace
