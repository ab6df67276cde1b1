// Skins compiled from their sources load as content windows that show their faces and looks.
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

// Pixels of a window in the given colour.
int CountColour(HWND wnd, COLORREF colour) {
  int width = 0, height = 0;
  if (!PlatformGetWindowPixels(wnd, FALSE, nullptr, 0, &width, &height)) return -1;
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += PlatformGetWindowPixel(wnd, x, y) == colour;
  return count;
}

// A link face shows the linked picture for face -1 (the values move together) and the greyed
// one for face 1.
TEST(LinkFaces, FaceMinusOneShowsTheLinkAndFaceOneGreysIt) {
  for (const char* source : {"assets/skins/CntData/custom.skin", "assets/skins/CntData/Advance3.skin"}) {
    SCOPED_TRACE(source);
    testsupport::TempDir dir;
    skinc::SkinSpec skin = skinc::ParseSkin(ReadSource(source), source);
    skinc::CompileSkin(skin, dir.str());
    Shown content;
    HWND wnd = content.Create(nullptr, 40, 40, WS_POPUP, dir.str().c_str(), (skin.name + ".cnt").c_str(),
                              dir.str().c_str(), ".bmp", CNT_REGION_NONE);
    ASSERT_NE(wnd, nullptr);
    int link = content.GetChildByName("#Connect");
    ASSERT_GE(link, 0);
    HWND picture = content.GetChildImageHWND(link);
    ASSERT_NE(picture, nullptr);
    content.ShowContent(SW_SHOW);
    auto shown = [&](int face, COLORREF colour) {
      content.SetChildFace(link, face);
      UpdateWindow(wnd);
      MSG msg{};
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      return CountColour(picture, colour);
    };
    EXPECT_GT(shown(-1, skin.theme.text), 0);
    EXPECT_EQ(shown(-1, skin.theme.muted), 0);
    EXPECT_EQ(shown(1, skin.theme.text), 0);
    EXPECT_GT(shown(1, skin.theme.muted), 0);
    content.Close();
  }
}

}  // namespace
