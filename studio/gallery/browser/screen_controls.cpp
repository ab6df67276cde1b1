// The controls both browsers page and choose categories with.
#include <utility>

#include "browser_support.h"

namespace gallery {

namespace {

constexpr int kScroll = 0;
constexpr int kUp = 1;
constexpr int kDown = 2;

}  // namespace

void SetScreenScroll(CContent& browser, int screen, int lastScreen) {
  browser.SetChildScrollValue(kScroll, 0);
  browser.SetChildScrollRange(kScroll, 0, lastScreen, 1);
  browser.SetChildScrollValue(kScroll, screen);
  bool several = lastScreen > 0;
  browser.EnableChild(kScroll, several ? 1 : 0);
  browser.PictureChild(kScroll, several ? 1 : 0);
  EnableScreenButtons(browser, screen, lastScreen);
}

void EnableScreenButtons(CContent& browser, int screen, int lastScreen) {
  const std::pair<int, bool> buttons[] = {{kUp, screen > 0}, {kDown, screen < lastScreen}};
  for (auto [button, on] : buttons) {
    browser.SetChildFace(button, on ? -1 : 1);
    browser.EnableChild(button, on ? 1 : 0);
  }
}

void FillGroupNames(HWND list, const CGallery* gallery, int groupCount) {
  if (!list || !gallery) return;
  char name[256];
  char desc[256];
  int entries = 0;
  int kind = 0;
  for (int group = 1; group <= groupCount; ++group)
    if (gallery->GetGroup(group, name, desc, &entries, &kind))
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

}  // namespace gallery
