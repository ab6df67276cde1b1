#include <functional>

#include "content_test_base.h"

namespace {

using namespace skin_test;

class ContentLoad : public ContentTest {};

TEST_F(ContentLoad, SampleSkinBuildsItsChildren) {
  WriteSkin(dir_, CntBytes(SampleChildren()));
  TestContent content;
  ASSERT_EQ(LoadCode(content), -1);
  ASSERT_EQ(content.GetTotalChild(), 10);
  char title[64] = "";
  GetWindowText(content.GetHWND(), title, sizeof(title));
  EXPECT_STREQ(title, "Test");
  RECT rect{};
  GetWindowRect(content.GetHWND(), &rect);
  EXPECT_EQ(rect.right - rect.left, 64);
  EXPECT_EQ(rect.bottom - rect.top, 40);

  // Radio rings in file order @1a(1) @1b(3) @2c(4) @1c(5): a -> c -> b -> a, c alone.
  EXPECT_EQ(content.Child(1).ringNext, 5);
  EXPECT_EQ(content.Child(5).ringNext, 3);
  EXPECT_EQ(content.Child(3).ringNext, 1);
  EXPECT_EQ(content.Child(4).ringNext, 4);
  // Linked pictures of child 3, one before and one after it, chained newest first.
  EXPECT_EQ(content.Child(3).link, 6);
  EXPECT_EQ(content.Child(6).link, 2);
  EXPECT_EQ(content.Child(2).link, 0);
  EXPECT_EQ(content.Child(2).owner, 3);
  EXPECT_STREQ(content.Child(3).name, "@1b");

  const CCntLink& scroll = content.Child(7);
  EXPECT_EQ(scroll.min, 0);
  EXPECT_EQ(scroll.max, 100);
  EXPECT_EQ(scroll.page, 1);
  EXPECT_EQ(scroll.value, 30);

  struct Windows {
    int index;
    bool hit, img;
    short face;
  } windows[] = {{0, true, false, -1}, {2, false, true, 0}, {8, false, false, 0}, {9, true, true, -1}};
  for (const Windows& w : windows) {
    const CCntLink& child = content.Child(w.index);
    EXPECT_EQ(child.hitWnd != nullptr, w.hit) << child.name;
    EXPECT_EQ(child.imgWnd != nullptr, w.img) << child.name;
    EXPECT_EQ(child.face, w.face) << child.name;
  }
  char hitTitle[16] = "";
  GetWindowText(content.Child(9).hitWnd, hitTitle, sizeof(hitTitle));
  EXPECT_STREQ(hitTitle, "OK");
  ASSERT_EQ(content.log.size(), 10u);
  EXPECT_EQ(content.log[0], "Load 0 #Title");
  EXPECT_EQ(content.log[9], "Load 9 OK");
  content.Close();
}

struct BadSkin {
  const char* what;
  std::function<void(std::string& cnt, const testsupport::TempDir& dir)> damage;
  int code;
  DWORD regionMode = CNT_REGION_NONE;
  const char* ext = ".bmp";
};

void SetChunkSize(std::string& cnt, DWORD size) { memcpy(&cnt[32], &size, 4); }

TEST_F(ContentLoad, EveryBadSkinIsRefusedWithItsCode) {
  const BadSkin cases[] = {
      {"missing skin file", [](std::string&, const testsupport::TempDir& d) {
         std::filesystem::remove(d / "Test.cnt");
       }, CNTERR_OPEN},
      {"short header", [](std::string& c, auto&) { c.resize(20); }, CNTERR_HEADER},
      {"wrong magic", [](std::string& c, auto&) { c[0] = 'X'; }, CNTERR_HEADER},
      {"wrong checksum", [](std::string& c, auto&) { c[30] ^= 1; }, CNTERR_HEADER},
      {"short chunk", [](std::string& c, auto&) { c.resize(40); }, CNTERR_CHUNK},
      {"wrong chunk tag", [](std::string& c, auto&) { c[36] = 'X'; }, CNTERR_CHUNK},
      {"chunk size below 24", [](std::string& c, auto&) { SetChunkSize(c, 23); }, CNTERR_CHUNK},
      {"missing face", [](std::string&, const testsupport::TempDir& d) {
         std::filesystem::remove(d / "FACE.bmp");
       }, CNTERR_FACE},
      {"face is no bitmap", [](std::string&, const testsupport::TempDir& d) { d.write("FACE.bmp", "GIF89a"); },
       CNTERR_FACE},
      {"other extension", [](std::string&, auto&) {}, CNTERR_FACE, CNT_REGION_NONE, ".gif"},
      {"short face name", [](std::string& c, auto&) { c.resize(55); }, CNTERR_FACE},
      {"missing sheet", [](std::string&, const testsupport::TempDir& d) {
         std::filesystem::remove(d / "SHEET.bmp");
       }, CNTERR_SHEET},
      {"face without any region", [](std::string&, const testsupport::TempDir& d) {
         testsupport::WriteBmp((d / "FACE.bmp").string(), {{"mm", "mm"}, {{'m', RGB(1, 2, 3)}}});
       }, CNTERR_REGION, 0},
      {"records missing", [](std::string& c, auto&) { c.resize(c.size() - 40); }, CNTERR_CHILDREN},
      {"chunk promises more records", [](std::string& c, auto&) { SetChunkSize(c, 0xFFFFFFF0u); }, CNTERR_CHILDREN},
      {"linked owner outside the skin", [](std::string& c, auto&) { memcpy(&c[72 + 32 * 2], "_42", 3); },
       CNTERR_CHILDREN},
  };
  for (const BadSkin& bad : cases) {
    std::string cnt = CntBytes(SampleChildren());
    WriteSkin(dir_, cnt);
    bad.damage(cnt, dir_);
    if (std::filesystem::exists(dir_ / "Test.cnt")) dir_.write("Test.cnt", cnt);
    TestContent content;
    EXPECT_EQ(LoadCode(content, bad.regionMode, bad.ext), bad.code) << bad.what;
    // The half-made window stays with the object until it is closed.
    if (bad.code != CNTERR_OPEN) {
      EXPECT_NE(content.GetHWND(), nullptr) << bad.what;
    }
    content.Close();
  }
}

TEST_F(ContentLoad, ChildWindowThatCannotBeCreatedIsRefusedAndTheRegionFreed) {
  struct Capture : TestContent {
    HRGN seen = nullptr;
    int ContentLoadCallBack(int index, const char* name) override {
      seen = Region();
      return TestContent::ContentLoadCallBack(index, name);
    }
  } content;
  WriteSkin(dir_, CntBytes(SampleChildren()));
  content.destroyAtChild = 3;
  EXPECT_EQ(LoadCode(content, 0), CNTERR_WINDOW);
  ASSERT_NE(content.seen, nullptr);
  EXPECT_EQ(GetObjectType(content.seen), 0u);
  content.Close();
}

TEST_F(ContentLoad, RegionModeShapesTheWindowAndKeepsACache) {
  WriteSkin(dir_, CntBytes({}));
  TestContent content;
  ASSERT_EQ(LoadCode(content, 0), -1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "FACE.rgn"));
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(content.GetHWND(), shape), ERROR);
  EXPECT_FALSE(PtInRegion(shape, 0, 0));
  EXPECT_TRUE(PtInRegion(shape, 5, 5));
  DeleteObject(shape);
  EXPECT_EQ(content.GetTotalChild(), 0);
  content.Close();
}

TEST_F(ContentLoad, LifecycleAndSettings) {
  WriteSkin(dir_, CntBytes(SampleChildren()));
  TestContent content;
  EXPECT_EQ(content.Close(), 0);
  ASSERT_EQ(LoadCode(content), -1);
  HWND first = content.GetHWND();
  ASSERT_EQ(LoadCode(content), -1);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(content.SetTimeBase(50), 100);
  EXPECT_EQ(content.SetTimeBase(250), 100);
  EXPECT_EQ(content.SetColumn(0), -1);
  EXPECT_EQ(content.SetColumn(4), 4);
  content.log.clear();
  content.ShowContent(SW_HIDE);
  EXPECT_TRUE(content.log.empty());
  content.ShowContent(SW_SHOW);
  EXPECT_EQ(content.log, std::vector<std::string>{"AdditionalDrawing"});
  EXPECT_TRUE(IsWindowVisible(content.GetHWND()));
  EXPECT_EQ(content.Close(), 1);
  EXPECT_EQ(content.GetTotalChild(), 0);
  EXPECT_EQ(content.GetHWND(), nullptr);
}

TEST_F(ContentLoad, TitleIsTheFileNameBeforeItsFirstDotCutToTheBuffer) {
  const std::string longName(200, 'L');
  struct Case {
    std::string file;
    std::string title;
  } cases[] = {{"Effect2.cnt", "Effect2"}, {"NoDot", "NoDot"}, {"a.b.cnt", "a"}, {longName, longName.substr(0, 127)}};
  for (const Case& c : cases) {
    WriteSkin(dir_, CntBytes({}), c.file);
    TestContent content;
    HWND wnd = content.Create(nullptr, 0, 0, WS_POPUP, dir_.str().c_str(), c.file.c_str(), dir_.str().c_str(),
                              "BMP", CNT_REGION_NONE);
    ASSERT_NE(wnd, nullptr) << c.file;
    char title[256] = "";
    GetWindowText(wnd, title, sizeof(title));
    EXPECT_EQ(title, c.title);
    content.Close();
  }
}

TEST_F(ContentLoad, ObjectDestroyedBeforeItsWindowLeavesTheWindowHarmless) {
  WriteSkin(dir_, CntBytes(SampleChildren()));
  HWND wnd = nullptr;
  {
    TestContent content;
    ASSERT_EQ(LoadCode(content), -1);
    wnd = content.GetHWND();
  }
  ASSERT_TRUE(IsWindow(wnd));
  SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessage(wnd, WM_PAINT, 0, 0);
  DestroyWindow(wnd);
}

}  // namespace
