// Numeric edit boxes: every commit rule, the key filter, focus moves and the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/number_edit.h"
#include "platform/controls.h"
#include "support/panel_fixture.h"

namespace {

// Drives number edit boxes with window messages and checks the values they commit and the text
// they end up showing. Box creates an edit under the accepting panel and registers it with a
// command number; a commit reaches the panel's Proc as WM_COMMAND, is recorded there, and is
// answered with the clamped value that the box then displays. Typed characters and keys are
// injected into the platform's queue and pumped before results are read. The registry is shared by
// all boxes and outlives a single test, so the fixture frees it when a test ends.
constexpr int kCommand = 105;

// A panel window that accepts values into [-100, 100] and records what it was sent.
class AcceptingPanel {
 public:
  // The static lambda registers the window class on the first construction only, since a second
  // registration under the same name would fail. The window keeps this object's address in its
  // user data, so the object must stay where it was built.
  AcceptingPanel(HWND parent) {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &AcceptingPanel::Proc;
      wc.lpszClassName = "PanelsAcceptingPanel";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    hwnd = CreateWindowEx(0, "PanelsAcceptingPanel", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100, parent, nullptr,
                          nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<AcceptingPanel*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // Ordinary edit notifications such as EN_CHANGE also arrive as WM_COMMAND, but with their code
    // in the high word, so the range check keeps them out of the record. The null check covers
    // messages sent during CreateWindowEx, before the user data is set.
    if (msg == WM_COMMAND && self && wParam <= 0xFFFF) {
      self->received.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
      // The record keeps the raw value while the reply carries the accepted one: 500 is stored as
      // 500 and answered with 100.
      return lParam > 100 ? 100 : lParam < -100 ? -100 : lParam;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  HWND hwnd;
  std::vector<std::pair<int, int>> received;
};

class NumberEditTest : public PanelFixture {
 protected:
  NumberEditTest() : panel(main->hwnd()) {}
  // This body runs before the panel member and the base are destroyed. Once the registry is free
  // the boxes send no more commits, so none can reach a panel object that is gone.
  ~NumberEditTest() override { FreeNumberEditRegistry(); }

  HWND Box(BOOL signedValues, int command = kCommand, int x = 10) {
    HWND box = CreateNumberEdit(x, 10, 50, 20, panel.hwnd, nullptr, signedValues);
    // The last argument is the text limit, read back with EM_GETLIMITTEXT below. Boxes are 50
    // wide, so callers placing several step x by 60.
    SubclassNumberEdit(&box, command, 4);
    return box;
  }
  static std::string Text(HWND box) {
    char text[32] = {};
    GetWindowText(box, text, sizeof text);
    return text;
  }
  // Focuses the box and types as the keyboard does.
  static void Type(HWND box, const char* chars) {
    // Moving the focus here also takes it from the box that had it, which makes that box commit.
    SetFocus(box);
    PlatformInjectChars(chars);
    Pump();
  }
  std::vector<int> Values() const {
    std::vector<int> values;
    for (auto& r : panel.received) values.push_back(r.second);
    return values;
  }

  AcceptingPanel panel;
};

TEST_F(NumberEditTest, CreatedWithTheStyleFontAndTextZero) {
  HWND plain = Box(FALSE);
  HWND withSign = Box(TRUE, 106, 70);
  // The mask keeps the window style bits and drops most edit-specific ones. The two results differ
  // only in 0x2000, ES_NUMBER, which a signed box can't have because it would refuse the minus
  // sign.
  EXPECT_EQ(GetWindowLong(plain, GWL_STYLE) & 0xFFFF3000u, 0x50012000u);
  EXPECT_EQ(GetWindowLong(withSign, GWL_STYLE) & 0xFFFF3000u, 0x50010000u);
  // The boxes carry no control id, so the command number they send comes from their registry
  // entry.
  EXPECT_EQ(GetWindowLongPtr(plain, GWLP_ID), 0);
  EXPECT_EQ(Text(plain), "0");
  EXPECT_EQ(SendMessage(plain, EM_GETLIMITTEXT, 0, 0), 4);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(plain, GWLP_WNDPROC)), &NumberEditProc);
  ASSERT_NE(FindNumberEdit(withSign), nullptr);
  EXPECT_EQ(FindNumberEdit(withSign)->commandId, 106);
  EXPECT_EQ(FindNumberEdit(withSign)->prev, FindNumberEdit(plain));
  EXPECT_EQ(FindNumberEdit(plain)->next, FindNumberEdit(withSign));
}

TEST_F(NumberEditTest, EnterCommitsTheNormalisedNumberTwice) {
  // A second minus sign ends the number, so "12-3" gives 12 and "--5" gives 0. Out-of-range values
  // are sent unchanged, and the panel's reply decides what is shown.
  struct Case { const char* typed; int sent; const char* shown; } cases[] = {
      {"007", 7, "7"},       {"-0", 0, "0"},      {"-", 0, "0"},       {"-000", 0, "0"},
      {"-012", -12, "-12"},  {"-050", -50, "-50"}, {"-102", -102, "-100"}, {"12-3", 12, "12"},
      {"--5", 0, "0"},       {"500", 500, "100"},   {"", 0, "0"}};
  HWND box = Box(TRUE);
  for (const Case& c : cases) {
    panel.received.clear();
    // Setting the text directly avoids the key filter and the typing limit, so the commit rules
    // see exactly this string.
    SetWindowText(box, c.typed);
    SetFocus(box);
    // Enter commits and then gives up the focus. For "500" the panel gets 500 and answers 100, the
    // box shows "100", and losing the focus sends 100.
    SendMessage(box, WM_CHAR, 13, 0);
    Pump();
    // The second commit comes from the loss of focus, with the accepted text.
    int accepted = c.sent > 100 ? 100 : c.sent < -100 ? -100 : c.sent;
    EXPECT_EQ(Values(), (std::vector<int>{c.sent, accepted})) << c.typed;
    EXPECT_EQ(panel.received[0].first, kCommand);
    EXPECT_EQ(Text(box), c.shown) << c.typed;
    EXPECT_NE(GetFocus(), box);
  }
}

TEST_F(NumberEditTest, TheKeyFilterDropsLettersAndDigitsBoxesRefuseTheSign) {
  HWND withSign = Box(TRUE);
  // A new box holds "0", which would otherwise mix with the typed characters.
  SetWindowText(withSign, "");
  // The filter judges single characters, not their position, so a minus in the middle stays in the
  // text until the commit cuts "1-2" down to 1.
  Type(withSign, "1a-x2");
  EXPECT_EQ(Text(withSign), "1-2");
  HWND digits = Box(FALSE, 106, 70);
  SetWindowText(digits, "");
  Type(digits, "-4b5");
  EXPECT_EQ(Text(digits), "45");
  PlatformInjectKey(VK_BACK, TRUE);
  PlatformInjectKey(VK_BACK, FALSE);
  Pump();
  EXPECT_EQ(Text(digits), "4");
  // Only the first box's loss of focus committed.
  EXPECT_EQ(panel.received, (std::vector<std::pair<int, int>>{{kCommand, 1}}));
}

TEST_F(NumberEditTest, TabMovesToTheNextEnabledBoxAndTheLossOfFocusCommits) {
  HWND first = Box(TRUE, 105, 10);
  HWND disabled = Box(TRUE, 106, 70);
  HWND third = Box(TRUE, 107, 130);
  EnableWindow(disabled, FALSE);
  SetWindowText(first, "33");
  SetFocus(first);
  PlatformInjectKey(VK_TAB, TRUE);
  PlatformInjectKey(VK_TAB, FALSE);
  Pump();
  EXPECT_EQ(GetFocus(), third);
  // Exactly one command shows that Tab does not commit by itself in addition to the focus loss.
  ASSERT_EQ(panel.received.size(), 1u);
  EXPECT_EQ(panel.received[0], std::make_pair(105, 33));
}

TEST_F(NumberEditTest, TheContextMenuIsSwallowed) {
  HWND box = Box(TRUE);
  EXPECT_EQ(SendMessage(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(5, 5)), 1);
  EXPECT_TRUE(panel.received.empty());
}

TEST_F(NumberEditTest, ADestroyedBoxLeavesTheRegistry) {
  HWND a = Box(TRUE, 105, 10);
  HWND b = Box(TRUE, 106, 70);
  HWND c = Box(TRUE, 107, 130);
  EXPECT_EQ(NumberEditCount(), 3);
  // Destroying the middle box must unlink its entry and join both neighbours, in both directions.
  DestroyWindow(b);
  EXPECT_EQ(NumberEditCount(), 2);
  EXPECT_EQ(FindNumberEdit(b), nullptr);
  EXPECT_EQ(FindNumberEdit(a)->next, FindNumberEdit(c));
  EXPECT_EQ(FindNumberEdit(c)->prev, FindNumberEdit(a));
  DestroyWindow(c);
  // The tail moved back: a new box is appended after the first one.
  HWND d = Box(TRUE, 108, 130);
  EXPECT_EQ(FindNumberEdit(a)->next, FindNumberEdit(d));
  EXPECT_EQ(NumberEditCount(), 2);
}

TEST_F(NumberEditTest, AfterTheRegistryIsFreedBoxesArePlainEdits) {
  HWND box = Box(TRUE);
  // The window outlives its registry entry here, so its procedure has to manage without one: no
  // filter, no commit on Enter or focus loss.
  FreeNumberEditRegistry();
  EXPECT_EQ(NumberEditCount(), 0);
  SetWindowText(box, "");
  Type(box, "4x");
  EXPECT_EQ(Text(box), "4x");
  SendMessage(box, WM_CHAR, 13, 0);
  SetFocus(nullptr);
  Pump();
  EXPECT_TRUE(panel.received.empty());
  // Registering again starts a fresh list.
  HWND again = Box(TRUE, 109, 70);
  EXPECT_EQ(NumberEditCount(), 1);
  EXPECT_EQ(FindNumberEdit(again)->prev, nullptr);
  DestroyWindow(box);
}

TEST_F(NumberEditTest, WhileShuttingDownBoxesSendNothing) {
  HWND box = Box(TRUE);
  frame->shutDown = 1;
  SetWindowText(box, "");
  Type(box, "7q");
  SendMessage(box, WM_CHAR, 13, 0);
  SetFocus(nullptr);
  Pump();
  frame->shutDown = 0;
  EXPECT_TRUE(panel.received.empty());
  EXPECT_EQ(Text(box), "7q");
}

TEST_F(NumberEditTest, StripLeadingZeros) {
  // Only zeros at the very front are removed, so "-007" is untouched while "0-5" loses its zero.
  // Text that would become empty turns into "0".
  struct Case { const char* text; const char* result; } cases[] = {
      {"007", "7"}, {"000", "0"}, {"", "0"}, {"120", "120"}, {"-007", "-007"}, {"0-5", "-5"}};
  HWND box = Box(TRUE);
  for (const Case& c : cases) {
    SetWindowText(box, c.text);
    EXPECT_EQ(StripLeadingZeros(box), 1);
    EXPECT_EQ(Text(box), c.result) << c.text;
  }
}

// Works in place on a plain buffer and needs no window. Empty input stays empty here, unlike in a
// box, where the commit shows "0".
TEST(NormalizeTypedNumber, Table) {
  struct Case { const char* in; const char* out; } cases[] = {
      {"-0", "0"}, {"-", "0"}, {"-000", "0"}, {"-012", "-12"}, {"-5-", "-5"}, {"12-3", "12"},
      {"--5", "0"}, {"-0-5", "0"}, {"7", "7"}, {"", ""}};
  for (const Case& c : cases) {
    char text[8];
    std::snprintf(text, sizeof text, "%s", c.in);
    NormalizeTypedNumber(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

}  // namespace
