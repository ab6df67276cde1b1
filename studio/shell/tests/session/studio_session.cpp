// The whole studio run by its own StudioMain and walked through by a script on a thread timer:
// every step page, the popups by their triggers, an animation played, then Exit confirmed.
// It prints what it did ("session: ..." lines) and, after the studio has ended, what the
// shutdown left of the drag and drop registrations; the exit code is the studio's.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "gallery/gallery_browser.h"
#include "panels/page_objects.h"
#include "platform/dialogs.h"
#include "platform/modules.h"
#include "platform/testing.h"
#include "platform/windowing.h"
#include "scene/playback.h"
#include "scene/scene_globals.h"
#include "shell/main_frame.h"
#include "shell/messages.h"
#include "shell/shell_globals.h"
#include "shell/studio_main.h"

namespace {

constexpr UINT kTick = 40;
// Ticks an animation plays before it is stopped.
constexpr int kPlayTicks = 12;

void Say(const char* format, const std::string& what) {
  std::printf(format, what.c_str());
  std::printf("\n");
  std::fflush(stdout);
}

// A click where the display would put it: at the centre of the child's response window.
bool ClickWindow(HWND window) {
  if (!window || !IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
  RECT r = {};
  GetWindowRect(window, &r);
  PlatformInjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
  return true;
}

bool ClickFrame(FrameChild row) { return ClickWindow(g_pMainFrame->GetChildResponseHWND(g_pMainFrame->Child(row))); }

// Clicks the tab of `page` until the page is the current one: a click that only closed a menu
// left open is made again.
bool ShowPage(FrameChild tab, int page) {
  if (g_pMainFrame->currentPage == page) return true;
  ClickFrame(tab);
  return false;
}

bool ClickPanel(CContent* panel, const char* child) {
  if (!panel) return false;
  int index = panel->GetChildByName(child);
  return index >= 0 && ClickWindow(panel->GetChildResponseHWND(index));
}

// The accelerator command that switches to a page (40014 + its place in the key order).
int AcceleratorOf(int page) {
  const int order[12] = {1, 7, 2, 3, 5, 4, 6, 8, 9, 10, 11, 12};
  for (int k = 0; k < 12; ++k)
    if (order[k] == page) return 40014 + k;
  return 0;
}

struct Step {
  std::string name;
  std::function<bool()> run;  // false: the step could not be taken (reported, the walk goes on)
  // Whether `run` acts only once its window is there: it is tried again on later ticks, as a
  // loaded machine may not have finished the step before.
  bool whenReady = false;
};

Step WhenReady(std::string name, std::function<bool()> run) { return {std::move(name), std::move(run), true}; }

std::vector<Step> Script() {
  std::vector<Step> steps;
  // A project opened from the Project gallery: the pages that need a scene open after it.
  steps.push_back({"project applied", [] {
                     CGalleryBrowser* browser = g_pMainFrame->browsers[1];
                     if (!browser || browser->GetSelectionCode() < 4) return false;
                     browser->ChildDblClick(BC_FIRST_SLOT, "#TP1");
                     return g_pMainFrame->sceneLoaded != 0;
                   }});
  const std::pair<FrameChild, int> tabs[] = {
      {FC_TAB_PROJECT, 1}, {FC_TAB_OBJECT, 2}, {FC_TAB_TEXT, 3},  {FC_TAB_MATERIAL, 4},
      {FC_TAB_EFFECT, 5},  {FC_TAB_BACK, 7},   {FC_TAB_LIGHT, 8}, {FC_TAB_IMPRO, 9},
      {FC_TAB_ANIMAT, 6},  {FC_TAB_EXPORT, 10}, {FC_TAB_WEB, 11}, {FC_TAB_COMP, 12}};
  for (auto [tab, page] : tabs) {
    // A step whose tab is greyed (the Material tab under a style without materials) is
    // reached by its key, as the accelerator table offers it.
    steps.push_back({"tab " + std::to_string(page), [tab, page] {
                       if (ClickFrame(tab)) return true;
                       SendMessage(g_pMainFrame->GetHWND(), WM_COMMAND, MAKEWPARAM(AcceleratorOf(page), 1), 0);
                       return true;
                     }});
    steps.push_back(
        WhenReady("page " + std::to_string(page), [page] { return g_pMainFrame->currentPage == page || page > 10; }));
  }
  // The Text page: its animated gallery, an item applied by a double click.
  steps.push_back(WhenReady("text page", [] { return ShowPage(FC_TAB_TEXT, 3); }));
  steps.push_back(WhenReady("text item applied", [] {
                     CTextGalleryBrowser* text = g_pMainFrame->textBrowser;
                     if (!text || text->GetSlotsShown() == 0 || !text->IsAnimationTimerOn()) return false;
                     text->ChildClick(TC_FIRST_SLOT, "#TP1");
                     text->ChildDblClick(TC_FIRST_SLOT, "#TP1");
                     return true;
                   }));
  // Popups by their triggers; a headless run closes each when nobody answers.
  steps.push_back(WhenReady("project page", [] { return ShowPage(FC_TAB_PROJECT, 1); }));
  steps.push_back(WhenReady("save to gallery", [] { return ClickPanel(g_pOpProject, "Collect"); }));
  steps.push_back({"new category", [] {
                     CGalleryBrowser* browser = g_pMainFrame->browsers[1];
                     return browser && SendMessage(browser->GetHWND(), WM_COMMAND, BM_NEW_CATEGORY, 0) != 0;
                   }});
  steps.push_back(WhenReady("custom size", [] { return ClickFrame(FC_MORE); }));
  steps.push_back(WhenReady("full-size view", [] { return ClickFrame(FC_VIEW); }));
  steps.push_back(WhenReady("help menu", [] { return ClickFrame(FC_HELP); }));
  for (int id : {1025, 1027, 1034, 1032})
    steps.push_back({"help item " + std::to_string(id), [id] {
                       SendMessage(g_pMainFrame->GetHWND(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
                       return true;
                     }});
  steps.push_back(WhenReady("object page", [] { return ShowPage(FC_TAB_OBJECT, 2); }));
  steps.push_back(WhenReady("flat image object", [] { return ClickPanel(g_pOpObject, "ImpImg"); }));
  steps.push_back(WhenReady("background page", [] { return ShowPage(FC_TAB_BACK, 7); }));
  steps.push_back(WhenReady("background picture", [] { return ClickPanel(g_pOpBackground, "IPImage"); }));
  // An animation opened from its gallery and played for a while.
  steps.push_back(WhenReady("animation page", [] { return ShowPage(FC_TAB_ANIMAT, 6); }));
  steps.push_back(WhenReady("animation applied", [] {
                     CGalleryBrowser* browser = g_pMainFrame->browsers[6];
                     if (!browser || browser->GetSelectionCode() < 4) return false;
                     browser->ChildDblClick(BC_FIRST_SLOT, "#TP1");
                     return true;
                   }));
  steps.push_back({"play", [] {
                     ClickPlayerButton("Play");
                     return g_playing != 0;
                   }});
  for (int tick = 0; tick < kPlayTicks; ++tick) steps.push_back({"", [] { return true; }});
  steps.push_back({"stop", [] {
                     bool played = g_playing != 0;
                     ClickPlayerButton("Stop");
                     return played;
                   }});
  steps.push_back({"exit", [] {
                     PlatformClearDialogAnswers();
                     std::string quit = GetResString(5260);
                     std::string save = GetResString(5158);
                     PlatformPushDialogAnswer(quit.c_str(), IDOK);
                     PlatformPushDialogAnswer(save.c_str(), IDNO);
                     return ClickFrame(FC_EXIT);
                   }});
  return steps;
}

std::vector<Step>* g_steps = nullptr;
size_t g_next = 0;
int g_quietTicks = 0;
int g_ticksAfterWalk = 0;
// Ticks the studio gets to close after the last step before the session gives up on it.
constexpr int kExitTicks = 250;
// Ticks a modal box may keep the main window disabled before the session says so.
constexpr int kModalTicks = 250;
int g_modalTicks = 0;
// Ticks a step taken when ready is tried before the session says it was not done.
constexpr int kReadyTicks = 250;
int g_readyTicks = 0;

// One step per tick once the studio's window stands; the tick that starts the walk waits for
// the start-up to settle (the tips of the day closed).
void CALLBACK Walk(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_pMainFrame || !g_pMainFrame->GetHWND() || !IsWindowVisible(g_pMainFrame->GetHWND())) return;
  if (g_quietTicks++ < 3) return;
  // A box the last step opened (a tip, a message) takes the input until it closes: the next
  // step waits for it instead of clicking a disabled window.
  if (!IsWindowEnabled(g_pMainFrame->GetHWND()) && g_next < g_steps->size()) {
    if (++g_modalTicks == kModalTicks) Say("session: %s", "a modal box stayed open");
    return;
  }
  g_modalTicks = 0;
  if (g_next >= g_steps->size()) {
    if (++g_ticksAfterWalk == kExitTicks) {
      Say("session: %s", "still running after Exit");
      PostQuitMessage(3);
    }
    return;
  }
  const Step& step = (*g_steps)[g_next];
  bool done = step.run();
  if (!done && step.whenReady && ++g_readyTicks < kReadyTicks) return;
  g_readyTicks = 0;
  ++g_next;
  if (!step.name.empty()) Say(done ? "session: %s" : "session: %s NOT DONE", step.name);
}

}  // namespace

int main(int argc, char** argv) {
  char cwd[4096];
  std::string start = getcwd(cwd, sizeof cwd) ? cwd : "";
  std::string line = BuildCommandLine(argc, argv, start);
  std::vector<Step> steps = Script();
  g_steps = &steps;
  UINT_PTR timer = SetTimer(nullptr, 0, kTick, &Walk);
  int code = StudioMain(GetModuleHandle(nullptr), line.c_str(), SW_SHOWNORMAL);
  KillTimer(nullptr, timer);
  std::printf("session: steps %zu of %zu\n", g_next, steps.size());
  std::printf("session: drop targets %u, external locks %u\n", PlatformDropTargetCount(), PlatformExternalLockCount());
  std::fflush(stdout);
  return code;
}
