// The compiled main window, player bar and browser skins load as content windows with their
// children where the studio looks for them, and every state the studio sets looks different.
#include <gtest/gtest.h>
#include <platform/testing.h>
#include <platform/win32.h>

#include <set>
#include <string>
#include <vector>

#include "skinframe/content.h"
#include "testsupport/headless_session.h"

namespace {

const bool kHeadless = testsupport::UseHeadlessSession();
const std::string kCntData = std::string(LUMORA_APP_DIR) + "/CntData";

class Skin : public CContent {
 public:
  // The main window and the bar lay their sheets out in one row; the browsers keep one column.
  explicit Skin(const char* file) {
    wnd_ = Create(nullptr, 0, 0, WS_POPUP, kCntData.c_str(), file, kCntData.c_str(), ".bmp", CNT_REGION_NONE);
    std::string name = file;
    if (name == "Effect2.cnt" || name == "Mpp.cnt") SetColumn(255);
    if (wnd_) ShowContent(SW_SHOW);
  }
  ~Skin() override { Close(); }
  HWND wnd() const { return wnd_; }
  const CCntLink& Child(int i) const { return children[i]; }
  // The window's pixels over a child's hit rectangle, after every pending paint.
  std::vector<COLORREF> Pixels(int i) {
    Pump();
    RECT r{};
    GetChildRect(i, &r);
    std::vector<COLORREF> out;
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x) out.push_back(PlatformGetWindowPixel(wnd_, x, y));
    return out;
  }
  static void Pump() {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

 private:
  HWND wnd_ = nullptr;
};

const char* const kMainChildren[] = {
    "@1Project", "@1Object", "@1Text", "@1Materia", "@1Effect", "@1Back", "@1Light", "@1ImPro", "@1Animat",
    "@1Export", "@1Web", "@1Comp", "#Display", "|VScroll", "|HScroll", "Home", "@2Sur", "@2Roll", "@2Move",
    "@2Dolly", "%Drag", "view", "Undo", "Redo", "#Anti1", "Anti2", "Copy", "Save", "%1coord", "%crop", "#MPP",
    "Exit", "Mini", "#ViewCom", "ViewBut", "#SizeCom", "more", "SizeBut", "#ZoomCom", "ZoomBut", "#Spin",
    "SpinBut", "#Gallery", "#Oper", "#FrameN", "Help", "NProj", "getpic", "%ApplyAll", "#SysMenu", "py"};
// Tabs in page order: project, object, text, material, effect, animation, background, light,
// image processing, export, web, composer.
const char* const kTabsInPageOrder[] = {"@1Project", "@1Object", "@1Text",  "@1Materia", "@1Effect", "@1Animat",
                                        "@1Back",    "@1Light",  "@1ImPro", "@1Export",  "@1Web",    "@1Comp"};

TEST(AppSkins, MainWindowHasEveryChildAndTabsTwoApartInPageOrder) {
  Skin main("Effect2.cnt");
  ASSERT_NE(main.wnd(), nullptr);
  RECT frame{};
  GetWindowRect(main.wnd(), &frame);
  EXPECT_LE(frame.right - frame.left, 800);
  EXPECT_LE(frame.bottom - frame.top, 600);
  for (const char* name : kMainChildren) EXPECT_GE(main.GetChildByName(name), 0) << name;
  int first = main.GetChildByName("@1Project");
  for (int p = 1; p <= 12; ++p) {
    int tab = first + 2 * (p - 1);
    EXPECT_STREQ(main.Child(tab).name, kTabsInPageOrder[p - 1]) << "page " << p;
    EXPECT_EQ(main.Child(tab + 1).name[0], '_');
    EXPECT_EQ(main.GetChildResponse(tab + 1), tab) << "the slot after a tab is its own pressed look";
  }
  int display = main.GetChildByName("#Display");
  EXPECT_EQ(main.GetChildImageHWND(display), nullptr) << "the view is a custom picture";
  EXPECT_EQ(main.CreateCustomImage(display), 1);
  RECT view{};
  main.GetChildRect(display, &view);
  EXPECT_EQ(view.right - view.left + 1, 256);
  EXPECT_EQ(view.bottom - view.top + 1, 256);
}

TEST(AppSkins, BrowsersKeepTheirFixedOrder) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
  };
  std::vector<std::string> gallery{"|Scr", "UpBut", "DownBut", "edit"}, text{"|Scr", "UpBut", "DownBut"};
  for (int i = 1; i <= 18; ++i) gallery.push_back("#TP" + std::to_string(i));
  for (const char* n : {"#Combox1", "Combox2", "#StaticT", "#PageNum", "#Title"}) gallery.push_back(n);
  for (int i = 1; i <= 9; ++i) text.push_back("#TP" + std::to_string(i));
  for (const char* n : {"#PageNum", "#Title", "#Combox1", "Combox2"}) text.push_back(n);
  for (const Case& c : {Case{"Gallery.cnt", gallery}, Case{"TG.cnt", text}}) {
    Skin skin(c.file);
    ASSERT_NE(skin.wnd(), nullptr) << c.file;
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_STREQ(skin.Child(static_cast<int>(i)).name, c.names[i].c_str());
    for (int i = static_cast<int>(c.names.size()); i < skin.GetTotalChild(); ++i)
      EXPECT_EQ(skin.Child(i).name[0], '_') << c.file << " child " << i;
    int slot = skin.GetChildByName("#TP1");
    EXPECT_EQ(skin.GetChildImageHWND(slot), nullptr) << "slots are drawn by the browser";
  }
}

// Every radio, toggle and pressable button looks different on or pressed; every child the
// studio greys looks different with face 1 than with face -1.
TEST(AppSkins, EveryStateTheStudioSetsLooksDifferent) {
  for (const char* file : {"Effect2.cnt", "Mpp.cnt", "Gallery.cnt", "TG.cnt"}) {
    Skin skin(file);
    ASSERT_NE(skin.wnd(), nullptr) << file;
    int checked = 0;
    for (int i = 0; i < skin.GetTotalChild(); ++i) {
      const CCntLink& c = skin.Child(i);
      char kind = c.name[0];
      bool hasLook = c.link != 0;
      SCOPED_TRACE(std::string(file) + " " + c.name);
      if (kind == '@' || kind == '%') {
        ASSERT_TRUE(hasLook) << "no on look";
        std::vector<COLORREF> off = skin.Pixels(i);
        skin.SetChildButtonState(i, 1);
        EXPECT_NE(skin.Pixels(i), off) << "on looks like off";
        skin.SetChildButtonState(i, 0);
        skin.RefreshChild(i);
        ++checked;
      } else if (hasLook) {
        std::vector<COLORREF> idle = skin.Pixels(i);
        skin.ClickChild(i, 1);
        EXPECT_NE(skin.Pixels(i), idle) << "pressed looks like idle";
        skin.ClickChild(i, 0);
        ++checked;
      }
      if (kind != '_' && kind != '|' && skin.GetChildImageHWND(i) && !(kind == '#' && c.srcX < 0)) {
        skin.SetChildFace(i, -1);
        std::vector<COLORREF> normal = skin.Pixels(i);
        skin.SetChildFace(i, 1);
        EXPECT_NE(skin.Pixels(i), normal) << "face 1 looks like face -1";
        skin.SetChildFace(i, -1);
      }
    }
    EXPECT_GT(checked, 0) << file;
  }
}

// The studio presses the project tab before the main window first paints: the pressed look must
// survive that first paint, in which the tab's own picture hides itself.
TEST(AppSkins, TabPressedBeforeTheFirstPaintShowsPressed) {
  Skin idle("Effect2.cnt"), pressed("Effect2.cnt");
  ASSERT_NE(idle.wnd(), nullptr);
  ASSERT_NE(pressed.wnd(), nullptr);
  int tab = pressed.GetChildByName("@1Project");
  ASSERT_GE(tab, 0);
  pressed.SetChildButtonState(tab, 1);
  UpdateWindow(idle.wnd());
  UpdateWindow(pressed.wnd());
  EXPECT_NE(pressed.Pixels(tab), idle.Pixels(tab)) << "the pressed tab looks idle";
}

TEST(AppSkins, RenderIndicatorHasEightDifferentFaces) {
  Skin bar("Mpp.cnt");
  ASSERT_NE(bar.wnd(), nullptr);
  int render = bar.GetChildByName("#render");
  ASSERT_EQ(render, 8);
  std::set<std::vector<COLORREF>> faces;
  for (int face = 0; face < 8; ++face) {
    bar.SetChildFace(render, face);
    faces.insert(bar.Pixels(render));
  }
  EXPECT_EQ(faces.size(), 8u);
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// The bar reads these pixels itself: the track from Mpp.bmp at (78, 9) 253 x 15, the thumb from
// Mpp_r.bmp at (3, 83) 16 x 11.
TEST(AppSkins, TrackAndThumbLieWhereTheBarCutsThem) {
  auto load = [](const char* name) {
    return static_cast<HBITMAP>(
        LoadImage(nullptr, (kCntData + "/" + name).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  };
  HBITMAP face = load("Mpp.bmp"), sheet = load("Mpp_r.bmp");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(sheet, nullptr);
  // The groove runs the whole track at its middle row and differs from the bar around it.
  COLORREF around = BitmapPixel(face, 78 + 126, 9 - 2);
  COLORREF groove = BitmapPixel(face, 78 + 126, 9 + 7);
  EXPECT_NE(groove, around);
  for (int x : {78 + 3, 78 + 126, 78 + 249}) EXPECT_EQ(BitmapPixel(face, x, 16), groove) << x;
  // The thumb fills its cell and nothing else of the sheet's cells lies on it.
  COLORREF thumb = BitmapPixel(sheet, 3 + 8, 83 + 5);
  EXPECT_NE(thumb, BitmapPixel(sheet, 1, 83 + 5));
  EXPECT_EQ(BitmapPixel(sheet, 3 + 2, 83 + 8), thumb);
  DeleteObject(face);
  DeleteObject(sheet);
}

}  // namespace
