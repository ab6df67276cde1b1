// The demo skin compiled from its source loads as a content window that shows its face.
#include <gtest/gtest.h>
#include <platform/testing.h>

#include <fstream>
#include <sstream>

#include "skin_compiler.h"
#include "skinframe/content.h"
#include "testsupport/temp_dir.h"

namespace {

class Shown : public CContent {
 public:
  const CCntLink& Child(int i) const { return children[i]; }
};

std::string ReadSource(const char* relative) {
  std::ifstream in(std::string(LUMORA_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoSkin, CompilesLoadsAndShowsItsFace) {
  testsupport::TempDir dir;
  skinc::SkinSpec skin = skinc::ParseSkin(ReadSource("assets/skins/CntData/Demo.skin"), "Demo.skin");
  skinc::CompileSkin(skin, dir.str());
  Shown content;
  HWND wnd = content.Create(nullptr, 40, 40, WS_POPUP, dir.str().c_str(), "Demo.cnt", dir.str().c_str(), ".bmp",
                            CNT_REGION_NONE);
  ASSERT_NE(wnd, nullptr);
  // Eleven own children, then the linked pictures of the three pressable buttons... and the
  // toggle and both radios.
  size_t own = skin.children.size();
  ASSERT_GT(content.GetTotalChild(), static_cast<int>(own));
  for (int i = static_cast<int>(own); i < content.GetTotalChild(); ++i) {
    const CCntLink& linked = content.Child(i);
    EXPECT_EQ(linked.name[0], '_');
    EXPECT_STREQ(content.Child(linked.owner).name, skin.children[linked.owner].name.c_str());
  }
  EXPECT_EQ(content.Child(3).ringNext, 4);  // @1Small and @1Large share a ring
  // Sequences carry their frame counts and one sheet cell per frame; the slider's hit window
  // is its thumb.
  struct Expect {
    const char* name;
    int frames;
  } sequences[] = {{"$Spin", 8}, {"*Glow", 4}, {"~Fade", 5}};
  for (const Expect& e : sequences) {
    int i = content.GetChildByName(e.name);
    ASSERT_GE(i, 0) << e.name;
    EXPECT_EQ(content.Child(i).frames, e.frames) << e.name;
    EXPECT_NE(content.GetChildImageHWND(i), nullptr) << e.name;
  }
  int slider = content.GetChildByName(">Light");
  ASSERT_GE(slider, 0);
  RECT thumb{};
  GetWindowRect(content.GetChildResponseHWND(slider), &thumb);
  EXPECT_EQ(thumb.right - thumb.left, 14);
  content.ShowContent(SW_SHOW);
  UpdateWindow(wnd);
  MSG msg{};
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);

  int width = 0, height = 0;
  ASSERT_TRUE(PlatformGetWindowPixels(wnd, FALSE, nullptr, 0, &width, &height));
  EXPECT_EQ(width, skin.width);
  EXPECT_EQ(height, skin.height);
  // The window's background and the OK button's fill come from the face.
  EXPECT_EQ(PlatformGetWindowPixel(wnd, 5, 200), skin.theme.background);
  EXPECT_EQ(PlatformGetWindowPixel(wnd, 172, 184), skin.theme.surface);
  if (const char* shot = std::getenv("LUMORA_SKIN_SHOT")) PlatformWriteWindowPng(wnd, FALSE, shot);
  content.Close();
}

}  // namespace
