// A skin with one or more children of every kind, a content subclass that records the child
// operations it receives, and helpers that drive the mouse over the children.
#pragma once

#include <gtest/gtest.h>
#include <platform/testing.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "skin_fixture.h"
#include "skinframe/content.h"
#include "testsupport/wait_until.h"
#include "tracking.h"

namespace child_test {

using skin_test::Child;

// Cells of the sheet are 8 x 8 pixels, each in its own colour.
constexpr int kCell = 8;
constexpr int kSheetColumns = 12;
constexpr int kSheetRows = 8;

inline COLORREF CellColour(int column, int row) {
  return RGB(column * 20 + 10, row * 30 + 10, 77);
}
// Cell n of a child whose cell 0 is at (srcX, srcY), with one column per child.
inline COLORREF ChildCell(short srcX, short srcY, int n) { return CellColour(srcX / kCell, srcY / kCell + n); }

constexpr COLORREF kFaceColour = RGB(20, 40, 200);

enum Index {
  kOk, kOkState, kRadioA, kRadioB, kRadioC, kRadioAState, kRadioBState, kRadioCState, kToggle, kToggleState,
  kHScroll, kSlider, kLoop, kHoverSeq, kLeaveSeq, kFace, kData, kVScroll, kCount
};

inline std::vector<Child> AllKinds() {
  return {
      {"OK", {4, 4, 8, 8}, {4, 4, 8, 8}, 0, 0, 0},
      {"_00", {0, 0, 0, 0}, {4, 4, 8, 8}, 8, 0, 0},
      {"@1a", {20, 4, 8, 8}, {20, 4, 8, 8}, 16, 0, 0},
      {"@1b", {30, 4, 8, 8}, {30, 4, 8, 8}, 16, 0, 0},
      {"@1c", {40, 4, 8, 8}, {40, 4, 8, 8}, 16, 0, 0},
      {"_@02", {0, 0, 0, 0}, {20, 4, 8, 8}, 24, 0, 0},
      {"_@03", {0, 0, 0, 0}, {30, 4, 8, 8}, 24, 0, 0},
      {"_@04", {0, 0, 0, 0}, {40, 4, 8, 8}, 24, 0, 0},
      {"%tog", {50, 4, 8, 8}, {50, 4, 8, 8}, 32, 0, 0},
      {"_%08", {0, 0, 0, 0}, {50, 4, 8, 8}, 40, 0, 0},
      {"|hs", {4, 20, 100, 8}, {34, 20, 10, 8}, 48, 0, 0},
      {">sl", {4, 40, 100, 8}, {4, 40, 8, 8}, 48, 16, 0},
      {"$loop", {120, 4, 8, 8}, {120, 4, 8, 8}, 56, 0, 4},
      {"*hov", {120, 20, 8, 8}, {120, 20, 8, 8}, 64, 0, 4},
      {"~lv", {120, 36, 8, 8}, {120, 36, 8, 8}, 72, 0, 5},
      {"#face", {140, 4, 8, 8}, {140, 4, 8, 8}, 80, 0, 0},
      {"!data", {1, 1, 2, 2}, {1, 1, 2, 2}, 0, 0, 0},
      {"|vs", {140, 20, 8, 60}, {140, 20, 8, 10}, 88, 0, 0},
  };
}

inline testsupport::PixelModel Face() {
  return {std::vector<std::string>(100, std::string(160, 'b')), {{'b', kFaceColour}}};
}

inline testsupport::PixelModel Sheet() {
  testsupport::PixelModel model;
  model.rows.assign(kSheetRows * kCell, std::string(kSheetColumns * kCell, ' '));
  for (int row = 0; row < kSheetRows; ++row) {
    for (int column = 0; column < kSheetColumns; ++column) {
      char key = static_cast<char>(40 + row * kSheetColumns + column);
      model.colours[key] = CellColour(column, row);
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) model.rows[row * kCell + y][column * kCell + x] = key;
    }
  }
  return model;
}

class ChildContent : public CContent {
 public:
  std::vector<std::string> log;
  int refuseMouseDown = -1;  // ChildMouseDown answers 0 for this child
  int refuseMoveIn = -1;

  const CCntLink& Child(int i) const { return children[i]; }
  CCntLink& Child(int i) { return children[i]; }
  int Column() const { return column; }
  static HANDLE Thread() { return hTracking; }
  static HWND Tracked() { return hWndTrack; }
  static int Objects() { return nTrackRef; }
  HWND Tooltip() const { return tooltip; }

  int ChildClick(int i, const char*) override { return Note("Click", i); }
  int ChildDblClick(int i, const char*) override { return Note("DblClick", i); }
  int ChildDrop(int i, HDROP drop) override {
    char file[MAX_PATH] = {};
    DragQueryFile(drop, 0, file, sizeof(file));
    const char* base = strrchr(file, '/');
    return Note("Drop " + std::to_string(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0)) + " " + (base ? base + 1 : file),
                i);
  }
  int ChildMouseDown(int i, const char*, short button, short, short) override {
    Note("MouseDown" + std::to_string(button), i);
    return i != refuseMouseDown;
  }
  int ChildMouseUp(int i, const char*, short button, short, short) override {
    return Note("MouseUp" + std::to_string(button), i);
  }
  int ChildMoveIn(int i, const char*) override {
    Note("MoveIn", i);
    return i != refuseMoveIn;
  }
  int ChildMoveOut(int i, const char*) override { return Note("MoveOut", i); }
  int ChildKeyDown(int i, const char*, int vk, LONG) override { return Note("Key " + std::to_string(vk), i); }
  std::map<int, int> paints;  // AfterChildPaint calls by child
  int AfterChildPaint(int i, const char*, HDC) override {
    ++paints[i];
    return 1;
  }
  int ChildScroll(int i, const char*, int value) override { return Note("Scroll " + std::to_string(value), i); }
  int ChildChange(int i, const char*, int value) override { return Note("Change " + std::to_string(value), i); }

  bool Logged(const std::string& entry) const {
    for (const std::string& e : log)
      if (e == entry) return true;
    return false;
  }

 private:
  int Note(const std::string& op, int i) {
    log.push_back(op + " " + std::to_string(i));
    return 1;
  }
};

class ChildTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("LUMORA_DISPLAY", "headless", 0); }
  // Timers, message times, double clicks and the tracking thread's polls follow the test clock.
  void SetUp() override { PlatformUseTestClock(TRUE); }
  void TearDown() override { PlatformUseTestClock(FALSE); }

  // Loads the skin at the screen's origin and shows it painted.
  void Load(ChildContent& content, const std::vector<Child>& children = AllKinds()) {
    dir_.write("Test.cnt", skin_test::CntBytes(children));
    testsupport::WriteBmp((dir_ / "FACE.bmp").string(), Face());
    testsupport::WriteBmp((dir_ / "SHEET.bmp").string(), Sheet());
    content.Create(nullptr, 0, 0, WS_POPUP, dir_.str().c_str(), "Test.cnt", dir_.str().c_str(), ".bmp",
                   CNT_REGION_NONE);
    content.ShowContent(SW_SHOW);
    Pump();
    content.log.clear();
  }

  static void Pump() {
    MSG msg{};
    for (int i = 0; i < 500 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    for (int i = 0; i < 50 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&msg);
  }

  // Screen point of a child's hit window, offset from its top-left corner.
  static POINT At(const ChildContent& content, int i, int dx = 2, int dy = 2) {
    RECT rect{};
    GetWindowRect(content.Child(i).hitWnd, &rect);
    return {rect.left + dx, rect.top + dy};
  }
  static void MoveTo(POINT p) {
    PlatformInjectMouseMove(p.x, p.y);
    Pump();
  }
  static void Button(bool down) {
    PlatformInjectMouseButton(1, down ? TRUE : FALSE);
    Pump();
  }
  // Moves the test clock, then waits until the tracking thread has run the poll that came due,
  // so that it looks at the pointer where it is now, not at a moment of the test's choosing.
  static void AdvanceClock(DWORD milliseconds) {
    PlatformAdvanceTestClock(milliseconds);
    testsupport::WaitUntil([] { return !skinframe::TrackingPollDue(); }, testsupport::kWaitBound,
                           "the tracking thread's poll");
  }
  // A click well apart from the previous one, so that no double click is made.
  static void ClickAt(POINT p) {
    AdvanceClock(2000);
    MoveTo(p);
    Button(true);
    Button(false);
  }

  // The colour a child's picture shows, or CLR_INVALID while it is hidden.
  static COLORREF Shown(HWND picture) {
    Pump();
    if (!picture || !IsWindowVisible(picture)) return CLR_INVALID;
    return PlatformGetWindowPixel(picture, 1, 1);
  }
  static COLORREF Look(const ChildContent& content, int i) { return Shown(content.Child(i).imgWnd); }
  static COLORREF CellOf(const ChildContent& content, int i, int n) {
    return ChildCell(content.Child(i).srcX, content.Child(i).srcY, n);
  }
  static int ThumbX(const ChildContent& content, int i) {
    RECT rect{};
    GetWindowRect(content.Child(i).imgWnd, &rect);
    return rect.left;
  }
  static int ThumbY(const ChildContent& content, int i) {
    RECT rect{};
    GetWindowRect(content.Child(i).imgWnd, &rect);
    return rect.top;
  }

  testsupport::TempDir dir_;
};

}  // namespace child_test
