// Shows the main window skin with the frame player bar at "#MPP" and the gallery browser at
// "#Gallery", their captions drawn as the studio draws them, until asked to quit.
//   main_window_view <CntData folder> <ready file> <quit file>
#include <platform/win32.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "skinframe/content.h"

namespace {

struct Caption {
  const char* text;
  COLORREF colour;
  UINT format;
};

// A content window whose caption children get their texts drawn over their cells.
class Captioned : public CContent {
 public:
  explicit Captioned(std::map<std::string, Caption> captions) : captions_(std::move(captions)) {}
  int AfterChildPaint(int, const char* name, HDC hdc) override {
    auto found = captions_.find(name);
    if (found == captions_.end()) return 1;
    RECT r{};
    GetClientRect(WindowFromDC(hdc), &r);
    r.left += 3;
    r.right -= 3;
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, found->second.colour);
    DrawText(hdc, found->second.text, -1, &r, found->second.format | DT_SINGLELINE | DT_VCENTER);
    SelectObject(hdc, old);
    DeleteObject(font);
    return 1;
  }

 private:
  std::map<std::string, Caption> captions_;
};

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(0xC8, 0xC8, 0xC8);

HWND MakeChild(CContent& content, HWND parent, CContent& host, const char* place, const std::string& folder,
               const char* skin, int columns) {
  RECT r{};
  host.GetChildRect(host.GetChildByName(place), &r);
  HWND wnd = content.Create(parent, r.left, r.top, WS_CHILD, folder.c_str(), skin, folder.c_str(), ".bmp", CNT_REGION_NONE);
  if (wnd && columns > 1) content.SetColumn(columns);
  return wnd;
}

// The bar draws its own thumb into the track: the sheet's (3, 83) 16 x 11 at (93, 9).
void DrawThumb(HWND bar, const std::string& folder) {
  HBITMAP sheet = static_cast<HBITMAP>(
      LoadImage(nullptr, (folder + "/Mpp_r.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!sheet) return;
  HDC dc = GetDC(bar), memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, sheet);
  BitBlt(dc, 93, 9, 16, 11, memory, 3, 83, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(bar, dc);
  DeleteObject(sheet);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: main_window_view <CntData folder> <ready file> <quit file>\n");
    return 2;
  }
  std::string folder = argv[1];
  Captioned main({{"#ViewCom", {"Free view", kBlack, DT_LEFT}}, {"#SizeCom", {"256X256", kBlack, DT_LEFT}},
                  {"#ZoomCom", {"100%", kBlack, DT_LEFT}},       {"#Spin", {"60", kBlack, DT_LEFT}},
                  {"#Anti1", {"Draft", kBlack, DT_LEFT}},        {"#FrameN", {"1", kBlack, DT_RIGHT}}});
  Captioned bar({{"#CText", {"1", kBlack, DT_CENTER}}, {"#TText", {"24", kBlack, DT_CENTER}}});
  Captioned gallery({{"#Title", {"Projects", kWhite, DT_CENTER}}, {"#Combox1", {"My items", kGrey, DT_LEFT}},
                     {"#PageNum", {"1/1", kWhite, DT_LEFT}}, {"#StaticT", {"", kWhite, DT_CENTER}}});
  HWND wnd = main.Create(nullptr, 0, 0, WS_POPUP, folder.c_str(), "Effect2.cnt", folder.c_str(), ".bmp", CNT_REGION_NONE);
  if (!wnd) return 1;
  main.SetColumn(255);
  HWND barWnd = MakeChild(bar, wnd, main, "#MPP", folder, "Mpp.cnt", 255);
  HWND galleryWnd = MakeChild(gallery, wnd, main, "#Gallery", folder, "Gallery.cnt", 1);
  if (!barWnd || !galleryWnd) return 1;
  main.ShowContent(SW_SHOW);
  bar.ShowContent(SW_SHOW);
  gallery.ShowContent(SW_SHOW);
  UpdateWindow(wnd);
  bool ready = false;
  for (MSG msg{}; access(argv[3], F_OK) != 0;) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    if (!ready) {
      // As the studio starts: the project tab pressed, full rendering on. Set once the window
      // has painted: a first paint of the main window after the state change covers the
      // pressed looks (the owner's own picture hides itself and exposes the face).
      for (const char* name : {"@1Project", "%ApplyAll"}) main.SetChildButtonState(main.GetChildByName(name), 1);
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      DrawThumb(barWnd, folder);
      FILE* out = fopen(argv[2], "w");
      if (out) fclose(out);
      ready = true;
    }
    // Wakes for input or to look for the quit file again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  gallery.Close();
  bar.Close();
  main.Close();
  return 0;
}
